# Convenience front end over CMake. `make demo` and `make test` set everything up.
JOBS ?= $(shell nproc)
BUILD ?= build
BUILD_SAN ?= build-asan

.PHONY: deps demo test test-asan test-tsan build build-asan bench install clean format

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

test: test-asan test-tsan

test-asan: deps $(BUILD_SAN)/CMakeCache.txt
	cmake --build $(BUILD_SAN) -j $(JOBS)
	cd $(BUILD_SAN) && ctest --output-on-failure -j $(JOBS)

# The threaded rendering paths (render thread, frames and text on several threads) under
# ThreadSanitizer.
BUILD_TSAN ?= build-tsan
TSAN_TESTS = core_tests effects_tests primitives_tests
$(BUILD_TSAN)/CMakeCache.txt:
	cmake -S . -B $(BUILD_TSAN) -DCMAKE_BUILD_TYPE=Debug -DPIVAREL_TSAN=ON -DPIVAREL_BUILD_BENCH=OFF

test-tsan: deps $(BUILD_TSAN)/CMakeCache.txt
	cmake --build $(BUILD_TSAN) -j $(JOBS) --target $(TSAN_TESTS)
	cd $(BUILD_TSAN) && TSAN_OPTIONS="halt_on_error=1 suppressions=$(CURDIR)/tests/tsan.supp" ctest --output-on-failure -j $(JOBS) \
	  -R '^(RenderThread|QueuedMessages|ParallelFor|ParallelRender|RenderAllFrames|RendererTest|TextPrimitive|SampleTexture|ShippedTextures|DrawImagePrimitive|ParallelRows|DocFixture\.RenderingLayersTogether|Designs/BenchDesign)'

bench: build
	@bench/run $(BUILD)

install: build
	cmake --install $(BUILD)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(BUILD_SAN) $(BUILD_TSAN) out
