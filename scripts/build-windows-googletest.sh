#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds GoogleTest and GoogleMock for Windows once, from the sources of Debian's googletest
# package, with the mingw-w64 toolchain, into INSTALL_FOLDER. Does nothing when it is there.
# Usage: build-windows-googletest.sh INSTALL_FOLDER
set -euo pipefail
cd "$(dirname "$0")/.."
install_folder="$(realpath -m "$1")"
if [ -f "$install_folder/lib/cmake/GTest/GTestConfig.cmake" ]; then
  exit 0
fi
build_folder="$install_folder-build"
rm -rf "$build_folder"
mkdir -p "$build_folder"
cmake -S /usr/src/googletest -B "$build_folder" \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$install_folder" \
  -Dgtest_disable_pthreads=OFF > "$build_folder.log"
cmake --build "$build_folder" -j "${JOBS:-2}" >> "$build_folder.log"
cmake --install "$build_folder" >> "$build_folder.log"
rm -rf "$build_folder"
