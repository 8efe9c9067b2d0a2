# SPDX-License-Identifier: GPL-2.0-or-later
# Thin wrapper over CMake. `make run` and `make test` install what is
# missing, build, and then run Quillday on the samples or the whole suite.
#
# A new build folder is configured without the tests and benchmarks, so
# `make run`, `make install` and `make deb` compile only the programs;
# `make test` switches them on in the same folder and reuses what is built,
# and `make install` and `make deb` switch them off again, so that what is
# installed carries no test hooks.
# SANITIZE=1: build in build-san with AddressSanitizer and UndefinedBehaviorSanitizer,
# and run the whole suite, end-to-end tests included, under them.
ifeq ($(SANITIZE),1)
BUILD ?= build-san
SANITIZE_FLAGS := -DQD_SANITIZE=ON
endif
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
CMAKE_FLAGS ?=
SHIP_FLAGS = -DQD_TESTS=OFF -DQD_BENCH=OFF
LEAN_FLAGS = $(if $(wildcard $(BUILD)/CMakeCache.txt),,$(SHIP_FLAGS))
CONFIGURE = cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: setup setup-test setup-deb configure build run test install deb clean format format-check tidy

setup:
	@./scripts/setup

setup-test:
	@./scripts/setup --test

setup-deb:
	@./scripts/setup --deb

configure: setup
	@$(CONFIGURE) $(LEAN_FLAGS) $(SANITIZE_FLAGS) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only the program and the package tool, which prints the day's readings
# when there is no display.
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target quillday qdp
	@./scripts/run-samples $(BUILD)

test: setup-test
	@$(CONFIGURE) -DQD_TESTS=ON -DQD_BENCH=ON $(SANITIZE_FLAGS) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@./scripts/run-tests $(BUILD)

# make install [PREFIX=/usr/local] [DESTDIR=staging folder]
# Installed programs are built without the tests, and so without the test
# hooks (pm/CMakeLists.txt); `make test` switches them on again.
install: configure
	@cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(SHIP_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --strip

# The Debian package, copied here: apt install ./quillday_*.deb
deb: setup-deb configure
	@cmake -S . -B $(BUILD) $(SHIP_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@cd $(BUILD) && cpack -G DEB >/dev/null
	@cp $(BUILD)/quillday_*.deb .
	@ls quillday_*.deb

# The C++ layout of .clang-format (docs/style.md): `make format` rewrites
# the files in place, `make format-check` lists those that differ.
format:
	@./scripts/format

format-check:
	@./scripts/check-format

# clang-tidy's checks of .clang-tidy over the build's compile commands.
tidy: build
	@./scripts/check-tidy $(BUILD)

clean:
	rm -rf $(BUILD)
