# Convenience front end over CMake. `make demo` and `make test` set everything up.
JOBS ?= $(shell nproc)
BUILD ?= build
BUILD_SAN ?= build-asan

.PHONY: deps demo test test-asan test-tsan fuzz-smoke build build-asan bench install uninstall deb clean format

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

# The threaded rendering paths (render thread, frames and text on several threads, outputs
# encoded on the workers that finish their frames) and the
# editor's window beside its render thread and its export and save workers, under
# ThreadSanitizer. (Tests that start other processes are left out: ThreadSanitizer cannot
# follow a fork of a process with threads.)
BUILD_TSAN ?= build-tsan
TSAN_TESTS = core_tests effects_tests primitives_tests export_tests app_tests
$(BUILD_TSAN)/CMakeCache.txt:
	cmake -S . -B $(BUILD_TSAN) -DCMAKE_BUILD_TYPE=Debug -DPIVAREL_TSAN=ON -DPIVAREL_BUILD_BENCH=OFF

test-tsan: deps $(BUILD_TSAN)/CMakeCache.txt
	@# Configure again first: a tree configured before a test program existed has no rule for it.
	cmake $(BUILD_TSAN) >/dev/null
	cmake --build $(BUILD_TSAN) -j $(JOBS) --target $(TSAN_TESTS)
	cd $(BUILD_TSAN) && TSAN_OPTIONS="halt_on_error=1 suppressions=$(CURDIR)/tests/tsan.supp" ctest --output-on-failure -j $(JOBS) \
	  -R '^(RenderThread|QueuedMessages|ParallelFor|ParallelRender|RenderAllFrames|RendererTest|TextPrimitive|SampleTexture|ShippedTextures|DrawImagePrimitive|ParallelRows|DocFixture\.RenderingLayersTogether|Designs/BenchDesign|BandExport|StreamedOutput|EditorTest\.(StripAt|SaveRuns|TitleFollows|LayerListClicks|ClosingAsks|CancelledExport|RequestsWait|ControlRequests)|JobRunner\.|PanelsTest\.(AnEditDuringALongPass|TheLayerPreview|TheDragHandle)|StyleTabsTest\.|TestModeTest\.|TemplateDialogTest\.|RecoveryTest\.|FrameViewTest\.)'

# The fuzzing harnesses (clang's libFuzzer with ASan and UBSan, in build-fuzz/), each run for
# a fixed number of inputs over the seeds in fuzz/seeds.
BUILD_FUZZ ?= build-fuzz
fuzz-smoke: deps
	JOBS=$(JOBS) scripts/fuzz-smoke $(BUILD_FUZZ)

bench: build
	@bench/run $(BUILD)

# `make install` installs under /usr/local (as root); `make install PREFIX=~/.local` for
# this user only. `make uninstall` removes what the last install from $(BUILD) put in place.
PREFIX ?=
install: build
	cmake --install $(BUILD) $(if $(PREFIX),--prefix $(PREFIX))

uninstall:
	cmake --build $(BUILD) --target uninstall

# The Debian package, from a Release tree of its own without tests and benchmarks:
# $(BUILD_DEB)/pivarel_<version>_amd64.deb. The compiler flags are Debian's own
# (dpkg-buildflags, with every hardening feature).
BUILD_DEB ?= build-deb
$(BUILD_DEB)/CMakeCache.txt:
	export DEB_BUILD_MAINT_OPTIONS=hardening=+all; \
	CFLAGS="$$(dpkg-buildflags --get CFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	  CXXFLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	  LDFLAGS="$$(dpkg-buildflags --get LDFLAGS)" \
	  cmake -S . -B $(BUILD_DEB) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DPIVAREL_BUILD_TESTS=OFF \
	  -DPIVAREL_BUILD_BENCH=OFF -DPIVAREL_PACKAGE_DEB=ON

deb: deps $(BUILD_DEB)/CMakeCache.txt
	cmake --build $(BUILD_DEB) -j $(JOBS)
	cd $(BUILD_DEB) && cpack -G DEB

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(BUILD_SAN) $(BUILD_TSAN) $(BUILD_FUZZ) $(BUILD_DEB) out
