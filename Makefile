# Set-up, build, run, test and benchmark Lexoria on Debian 12.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
# The GUI and test targets use precompiled headers, which ccache caches only with this sloppiness.
export CCACHE_SLOPPINESS := pch_defines,time_macros

.PHONY: all deps configure build run test bench package package-test clean asan-build test-asan fuzz fuzz-short format format-check lint

all: build

deps:
	@scripts/install-deps

configure: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then \
	  cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE); fi

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/bin/lexoria

test: build
	mkdir -p /tmp/lexoria-xdg && chmod 700 /tmp/lexoria-xdg
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=/tmp/lexoria-xdg ctest --output-on-failure -j $(JOBS)

bench: build
	bench/run $(BUILD_DIR)

# The Debian package (build/lexoria_<version>_<arch>.deb), and a check of it installed into a scratch folder.
package: build
	cd $(BUILD_DIR) && cpack -G DEB
package-test: package
	tests/package/check-installed $(BUILD_DIR)

# Sanitizer build (clang, ASan + UBSan, no GUI): the core, the CLI, their tests and the fuzz targets.
ASAN_DIR ?= build-asan
SANITIZER_ENV := ASAN_OPTIONS=halt_on_error=1:abort_on_error=0:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/fuzz/lsan.supp:print_suppressions=0

asan-build: deps
	@if [ ! -f $(ASAN_DIR)/build.ninja ]; then \
	  CC=clang CXX=clang++ cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLEXORIA_SANITIZE=ON; fi
	$(SANITIZER_ENV) cmake --build $(ASAN_DIR) -j $(JOBS)

test-asan: asan-build
	mkdir -p /tmp/lexoria-xdg && chmod 700 /tmp/lexoria-xdg
	cd $(ASAN_DIR) && $(SANITIZER_ENV) QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=/tmp/lexoria-xdg \
	  ctest --output-on-failure -j $(JOBS)

# Each fuzz target on its seeds and what earlier runs found (FUZZ_SECONDS per target, one at a time).
FUZZ_SECONDS ?= 300
fuzz: asan-build
	$(SANITIZER_ENV) nice -n 10 tests/fuzz/run $(ASAN_DIR) $(FUZZ_SECONDS)

fuzz-short: asan-build
	$(SANITIZER_ENV) FUZZ_SEED=1 tests/fuzz/run $(ASAN_DIR) 15

# Formatting and static checks of the project's own sources.
FORMAT_FILES = $(shell git ls-files '*.cpp' '*.h')
format:
	clang-format -i $(FORMAT_FILES)

format-check:
	clang-format --dry-run --Werror $(FORMAT_FILES)

# LINT_JOBS=N caps the clang-tidy processes (default: one per core); any finding fails the target.
lint: format-check configure
	scripts/run-clang-tidy $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR)
