#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the Windows build's tests under Wine: a Wine prefix of the build's own (never the home
# folder's), the null graphics driver (windows without a display), one wineserver kept for the
# whole run so that each test process starts in a fraction of a second.
# Usage: windows-test.sh BUILD_FOLDER [CTEST_ARGUMENT ...]
set -euo pipefail
build="$(realpath "$1")"
shift
export WINEPREFIX="$build/wine-prefix"
export WINEDEBUG=-all
# Wine's file names in UTF-8 on disk, as in scripts/wine-run.sh.
export LC_ALL=C.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml="

# The prefix, made once, with the null graphics driver (windows need no display then) and with
# dot-files shown as Windows shows them: Wine would otherwise mark every name with a leading dot
# hidden, which on Windows only the hidden attribute does.
mkdir -p "$WINEPREFIX"
wineserver -k 2> /dev/null || true
wineserver -w
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "windows-test: making the Wine prefix $WINEPREFIX"
  # Wine's setup reports the 32-bit parts it misses; the tests are 64-bit only.
  wineboot --init > /dev/null 2>&1 || true
fi
wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f > /dev/null
wine reg add 'HKCU\Software\Wine' /v ShowDotFiles /d Y /f > /dev/null
# The desktop process that the setup (or the command above) started chose its graphics driver
# before the null driver was set, and a window of any program needs it: everything in the
# prefix is ended, and one server for this prefix is kept running until the tests are done.
wineserver -k 2> /dev/null || true
wineserver -w
wineserver -p
trap 'wineserver -k 2> /dev/null || true' EXIT
# The prefix's own processes (the desktop, the services) start with the first program and keep
# what it had open: started here with nothing open, ctest need not wait for them to end.
wine reg query 'HKCU\Software\Wine\Drivers' /v Graphics > /dev/null 2>&1 < /dev/null

cd "$build"
# About one run in five, a Wine process under load dies as it starts, before the test prints
# anything (seen as a failure after 0.01 s with no output). A test that fails is run once more: a
# real failure fails both times and still fails the run.
ctest --output-on-failure --repeat until-pass:2 "$@"
