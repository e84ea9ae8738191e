#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# From a click on "次の画像" in the main window to the picture painted in lumo, over JPEGs of
# 3,000 x 2,000, on an X server (Xvfb when there is no DISPLAY). Run from the repository root
# after `make build` (or via `make bench`).
#
# Environment:
#   BENCH_STEP_N   pictures to step through (default 100)
#   BUILD_DIR      the build folder (default build)
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-build}
cd "$repo"

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" "$@"
fi

cmake --build "$build" --target kadoro_viewer_step_bench lumo > /dev/null
QT_QPA_PLATFORM=xcb "$build/bin/kadoro_viewer_step_bench" "${BENCH_STEP_N:-100}" "$build/bin/lumo"
