#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one Windows program under Wine in the Windows build's own Wine prefix: ctest's emulator
# for the cross-built tests. Usage: wine-run.sh PREFIX PROGRAM.exe [ARGUMENT ...]
set -euo pipefail
export WINEPREFIX="$1"
shift
export WINEDEBUG=-all
# Wine turns Windows' wide file names and arguments into Unix bytes through the Unix locale's
# character set: UTF-8, so that a name on disk has the bytes the Linux build gives it (under the
# C locale, a Japanese name cannot be made at all).
export LC_ALL=C.UTF-8
# No Mono or Gecko: the tests need neither, and Wine would offer to download them.
export WINEDLLOVERRIDES="mscoree,mshtml="
exec wine "$@"
