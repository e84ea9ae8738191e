#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Retakes the README's screenshots (docs/*.png) on a virtual X server under the openbox window
# manager, so that the windows have real frames. Run from the project root after `make build`.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
bash scripts/install-deps.sh screenshots
cmake --build "$BUILD_DIR" --target take_screenshots lumo -j 2
display=:87
Xvfb "$display" -screen 0 1280x800x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $openbox $xvfb 2>/dev/null || true' EXIT
sleep 1
DISPLAY=$display openbox >/dev/null 2>&1 &
openbox=$!
sleep 1
DISPLAY=$display QT_QPA_PLATFORM=xcb "$BUILD_DIR/bin/take_screenshots" "$BUILD_DIR/bin/lumo" docs
