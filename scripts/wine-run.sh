#!/usr/bin/env bash
# Runs one Windows program under Wine in the Windows build's own Wine prefix: ctest's emulator
# for the cross-built tests. Usage: wine-run.sh PREFIX PROGRAM.exe [ARGUMENT ...]
set -euo pipefail
export WINEPREFIX="$1"
shift
export WINEDEBUG=-all
# No Mono or Gecko: the tests need neither, and Wine would offer to download them.
export WINEDLLOVERRIDES="mscoree,mshtml="
exec wine "$@"
