#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How long each control of the main window takes to answer while lumo is stopped with SIGSTOP, on
# an X server (Xvfb when there is no DISPLAY). Run from the repository root after `make build`
# (or via `make bench`).
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-build}
cd "$repo"

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" "$@"
fi

cmake --build "$build" --target kadoro_viewer_stopped_bench lumo > /dev/null
QT_QPA_PLATFORM=xcb "$build/bin/kadoro_viewer_stopped_bench" "$build/bin/lumo"
