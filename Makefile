# Thin wrapper over CMake. `make run` and `make test` install what is
# missing, build, and then run Quillday on the samples or the whole suite.
# SANITIZE=1: build in build-san with AddressSanitizer and UndefinedBehaviorSanitizer,
# and run the whole suite, end-to-end tests included, under them.
ifeq ($(SANITIZE),1)
BUILD ?= build-san
SANITIZE_FLAGS := -DQD_SANITIZE=ON
endif
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: setup setup-test configure build run test clean

setup:
	@./scripts/setup

setup-test:
	@./scripts/setup --test

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(SANITIZE_FLAGS) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@./scripts/run-samples $(BUILD)

test: setup-test build
	@./scripts/run-tests $(BUILD)

clean:
	rm -rf $(BUILD)
