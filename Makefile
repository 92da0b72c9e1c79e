# Convenience front end over CMake. `make demo` and `make test` set everything up.
JOBS ?= $(shell nproc)
BUILD ?= build
BUILD_SAN ?= build-asan

.PHONY: deps demo test build build-asan bench install clean format

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

demo: build
	@scripts/demo $(BUILD)

# The whole suite, under AddressSanitizer and UndefinedBehaviorSanitizer.
$(BUILD_SAN)/CMakeCache.txt:
	cmake -S . -B $(BUILD_SAN) -DCMAKE_BUILD_TYPE=Debug -DPIVAREL_SANITIZE=ON -DPIVAREL_BUILD_BENCH=OFF

test: deps $(BUILD_SAN)/CMakeCache.txt
	cmake --build $(BUILD_SAN) -j $(JOBS)
	cd $(BUILD_SAN) && ctest --output-on-failure -j $(JOBS)

bench: build
	@bench/run $(BUILD)

install: build
	cmake --install $(BUILD)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(BUILD_SAN) out
