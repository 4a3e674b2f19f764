# Entry points. On a fresh Debian or Ubuntu machine:
#   make examples        install what is missing, build, compile the examples
#   make test            install what is missing, build, run every test
#   make test-sanitize   the tests again under AddressSanitizer and UBSan
#   make test-thread     the tests again under ThreadSanitizer
#   make check-install   install into a temporary prefix and build the host example against it
#   make fuzz            build the libFuzzer targets (clang) and run each for FUZZ_SECONDS
#   make wasm            build the WebAssembly npm package into $(WASM_DIR)/npm (Emscripten)
#   make wasm-test       pack that package, install it offline into a temporary folder
#                        and run its tests with Node against the native build
#   make playground      build the browser playground into $(WASM_DIR)/playground
#   make playground-test drive the playground in headless Chromium
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
TSAN_DIR ?= build-tsan
FUZZ_DIR ?= build-fuzz
WASM_DIR ?= build-wasm
FUZZ_SECONDS ?= 60
PLAYGROUND_DIR ?= $(WASM_DIR)/playground
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

SANITIZER_ENV = ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
TSAN_ENV = TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
SHADERS = $(sort $(wildcard examples/*.vert examples/*.frag))

# Debian's Emscripten runs its JavaScript optimiser with Node, which needs the
# system's acorn module.
EMSCRIPTEN_ENV = NODE_PATH=/usr/share/nodejs

.PHONY: all prerequisites configure build examples test test-sanitize test-thread check-install fuzz wasm wasm-test \
  playground playground-test clean

all: build

prerequisites:
	@bash tools/install-prerequisites.sh

configure: prerequisites
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# A shader the compiler rejects is reported, not a failure of the target.
examples: build
	@for shader in $(SHADERS); do \
	  echo "== $$shader"; \
	  $(BUILD_DIR)/tools/esslc -o "$$shader" || echo "(esslc rejected $$shader)"; \
	done

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

test-sanitize: prerequisites
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DESSLC_SANITIZE=ON -DESSLC_BUILD_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

# The driver test is left out: the GL driver's own threads are not
# instrumented, so the sanitizer could not tell their races from esslc's.
test-thread: prerequisites
	cmake -S . -B $(TSAN_DIR) -G Ninja -DESSLC_SANITIZE_THREAD=ON -DESSLC_BUILD_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(TSAN_DIR) -j $(JOBS)
	cd $(TSAN_DIR) && $(TSAN_ENV) ctest --output-on-failure -j $(JOBS) -E '^driver$$'

check-install: build
	bash tools/check-install.sh $(BUILD_DIR)

# Each target starts from the committed corpus and fails on its first finding;
# findings land in $(FUZZ_DIR)/findings.
fuzz:
	@bash tools/install-prerequisites.sh --fuzz
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DESSLC_BUILD_FUZZERS=ON -DESSLC_BUILD_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_compile fuzz_resources
	@for target in fuzz_compile fuzz_resources; do \
	  mkdir -p $(FUZZ_DIR)/corpus/$$target $(FUZZ_DIR)/findings; \
	  echo "== $$target for $(FUZZ_SECONDS) s"; \
	  $(FUZZ_DIR)/tests/fuzz/$$target -max_total_time=$(FUZZ_SECONDS) \
	    -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_DIR)/findings/ $(FUZZ_DIR)/corpus/$$target tests/fuzz/corpus/seed \
	    tests/fuzz/corpus/regression || exit 1; \
	done

wasm:
	@bash tools/install-prerequisites.sh --wasm
	$(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WASM_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	$(EMSCRIPTEN_ENV) cmake --build $(WASM_DIR) -j $(JOBS) --target esslc_npm

wasm-test: wasm build
	bash wasm/run-tests.sh $(WASM_DIR)/npm $(BUILD_DIR)/tools/esslc

# The page, its scripts, the examples and the WebAssembly package: a static
# folder that any file server can serve.
playground: wasm
	node tools/build-playground.js $(WASM_DIR)/npm $(PLAYGROUND_DIR)

# Serves the folder on 127.0.0.1 and drives Debian's Chromium through
# playwright-core, at the version the lock file pins.
playground-test: playground
	@bash tools/install-prerequisites.sh --playground
	cd playground/test && npm ci --no-audit --no-fund
	cd playground/test && PLAYGROUND_DIR="$(abspath $(PLAYGROUND_DIR))" node --test playground.test.js

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(TSAN_DIR) $(FUZZ_DIR) $(WASM_DIR)
