# Set-up, build, run, test and benchmark Lexoria on Debian 12.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: all deps configure build run test bench clean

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

clean:
	rm -rf $(BUILD_DIR)
