# Entry points. On a fresh Debian or Ubuntu machine:
#   make examples        install what is missing, build, compile the examples
#   make test            install what is missing, build, run every test
#   make test-sanitize   the tests again under AddressSanitizer and UBSan
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

SANITIZER_ENV = ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
SHADERS = $(sort $(wildcard examples/*.vert examples/*.frag))

.PHONY: all prerequisites configure build examples test test-sanitize clean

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

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)
