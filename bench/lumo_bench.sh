#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# lumo's memory and FileOpen-to-paint time while it steps through 500 JPEGs of 3,000 x 2,000,
# on an X server (Xvfb when there is no DISPLAY). Run from the repository root after
# `make build` (or via `make bench`).
#
# Environment:
#   BENCH_LUMO_N   pictures to step through (default 500)
#   BUILD_DIR      the build folder (default build)
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-build}
cd "$repo"

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi

cmake --build "$build" --target kadoro_lumo_bench lumo > /dev/null
QT_QPA_PLATFORM=xcb "$build/bin/kadoro_lumo_bench" "${BENCH_LUMO_N:-500}" "$build/bin/lumo"
