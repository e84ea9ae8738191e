# SPDX-License-Identifier: GPL-3.0-or-later
# Wrappers around CMake: `make run` sets up, builds and opens the main window; `make test` sets
# up, builds and runs every test. Each target first installs the Debian packages of its own
# purposes only (scripts/install-deps.sh; as root, or names what is missing).
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
# Warnings are errors in CI (CI set) and for a developer who sets KADORO_WERROR=ON; anyone else's
# build does not stop on a warning that a newer compiler brings.
KADORO_WERROR ?= $(if $(CI),ON,OFF)
CMAKE_FLAGS ?= -DKADORO_WERROR=$(KADORO_WERROR)

PREFIX ?= /usr/local

DEPS = bash scripts/install-deps.sh
CONFIGURE = cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

.PHONY: deps configure build run test test-asan release bench bench-build fuzz format format-check clean \
	install uninstall package windows

# Everything that any target below installs.
deps:
	$(DEPS) all

configure:
	$(DEPS) build
	$(CONFIGURE)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Installs what building and running need (as root), builds, and opens the main window.
run: build
	$(BUILD_DIR)/bin/kadoro

# Installs what the test suite needs besides (as root), builds the programs and the tests, and
# runs every test.
test:
	$(DEPS) build test
	$(CONFIGURE) -DKADORO_BUILD_TESTS=ON
	cmake --build $(BUILD_DIR) -j $(JOBS)
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Installs the programs, menu entries, icons, metadata and manual pages below PREFIX (as root);
# DESTDIR puts the tree below a staging folder instead.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# Removes what make install put in place (as listed in $(BUILD_DIR)/install_manifest.txt).
uninstall:
	DESTDIR="$(DESTDIR)" cmake -DMANIFEST=$(BUILD_DIR)/install_manifest.txt -P cmake/uninstall.cmake

# The Debian source package and binary package, built from debian/ the Debian way into the
# folder above this one (../kadoro_<version>.tar.xz, ../kadoro_<version>_<arch>.deb, ...), without
# running the test suite again (make test runs it; DEB_BUILD_OPTIONS= without nocheck runs it).
DEB_BUILD_OPTIONS ?= nocheck
package:
	$(DEPS) build package
	DEB_BUILD_OPTIONS="$(DEB_BUILD_OPTIONS)" KADORO_WERROR=$(KADORO_WERROR) \
	  dpkg-buildpackage -us -uc $(if $(filter nocheck,$(DEB_BUILD_OPTIONS)),-Pnocheck)

RELEASE_BUILD_DIR ?= build-release

# The programs as a packager builds them: the Release type, without the tests.
release:
	$(DEPS) build
	cmake -S . -B $(RELEASE_BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DKADORO_BUILD_TESTS=OFF \
	  $(CMAKE_FLAGS)
	cmake --build $(RELEASE_BUILD_DIR) -j $(JOBS)

# The whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer (CMakePresets.json,
# into build-asan/); the sanitizer options come from the preset's environment.
test-asan:
	$(DEPS) build test
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# Builds every benchmark program without running one (CI does, after the tests' build).
bench-build:
	$(DEPS) build bench
	$(CONFIGURE)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target kadoro_benchmarks

bench: build
	$(DEPS) bench
	bash bench/window_start.sh
	cmake --build $(BUILD_DIR) --target kadoro_folder_panel_bench
	$(BUILD_DIR)/bin/kadoro_folder_panel_bench
	bash bench/gui_run.sh
	bash bench/lumo_bench.sh
	bash bench/viewer_step.sh
	bash bench/viewer_stopped.sh
	bash bench/run.sh

clean:
	rm -rf $(BUILD_DIR)

# The C++ sources that .clang-format governs.
FORMAT_FILES = $(shell find src tests bench fuzz tools -name '*.cpp' -o -name '*.h' | LC_ALL=C sort)

# Rewrites every source file in the code style.
format:
	$(DEPS) format
	@bash scripts/licence-lines.sh --add
	@clang-format-14 -i $(FORMAT_FILES)
	@echo "format: $(words $(FORMAT_FILES)) files in the code style of .clang-format"

# Fails, naming each place, when a source file is not in the code style or has no SPDX licence
# line at its top.
format-check:
	$(DEPS) format
	@clang-format-14 --dry-run -Werror $(FORMAT_FILES) || \
	  { echo "format-check: the places above differ from .clang-format; make format fixes them" >&2; \
	    exit 1; }
	@echo "format-check: all $(words $(FORMAT_FILES)) files in the code style of .clang-format"
	@bash scripts/licence-lines.sh
	@echo "format-check: every source file names its licence"

FUZZ_BUILD_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60

# Builds the libFuzzer targets with clang and runs each for FUZZ_SECONDS.
fuzz:
	$(DEPS) fuzz
	CXX=clang++-14 cmake -S . -B $(FUZZ_BUILD_DIR) -DKADORO_BUILD_FUZZERS=ON \
	  -DKADORO_BUILD_TESTS=OFF -DKADORO_BUILD_WINDOW=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_BUILD_DIR) -j $(JOBS)
	bash fuzz/run.sh $(FUZZ_BUILD_DIR) $(FUZZ_SECONDS)

WINDOWS_BUILD_DIR ?= build-windows
WINDOWS_TOOLCHAIN = $(CURDIR)/cmake/toolchains/mingw-w64-x86_64.cmake

# The Qt-free core, kadoro-cli.exe, lumo-dde.exe and their tests cross-built for Windows with
# mingw-w64 into build-windows/, then every test run under Wine. The Linux kadoro-cli is built
# too: a test compares the two on the same files.
windows:
	$(DEPS) build windows
	bash scripts/build-windows-googletest.sh $(WINDOWS_BUILD_DIR)/googletest
	$(CONFIGURE)
	cmake --build $(BUILD_DIR) --target kadoro-cli -j $(JOBS)
	cmake -S . -B $(WINDOWS_BUILD_DIR) -DCMAKE_TOOLCHAIN_FILE=$(WINDOWS_TOOLCHAIN) \
	  -DCMAKE_BUILD_TYPE=Release -DKADORO_BUILD_WINDOW=OFF -DKADORO_BUILD_TESTS=ON $(CMAKE_FLAGS) \
	  -DGTest_DIR=$(CURDIR)/$(WINDOWS_BUILD_DIR)/googletest/lib/cmake/GTest \
	  -DKADORO_LINUX_CLI=$(CURDIR)/$(BUILD_DIR)/bin/kadoro-cli \
	  "-DCMAKE_CROSSCOMPILING_EMULATOR=$(CURDIR)/scripts/wine-run.sh;$(CURDIR)/$(WINDOWS_BUILD_DIR)/wine-prefix"
	cmake --build $(WINDOWS_BUILD_DIR) -j $(JOBS)
	bash scripts/windows-test.sh $(WINDOWS_BUILD_DIR) -j $(JOBS) --timeout 120
