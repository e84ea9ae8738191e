#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a staging root (DESTDIR) and checks what landed there, one aspect per
# call, as ctest runs them:
#   check_install.sh tree      BUILD_DIR ROOT APP_ID   install, then compare the tree with the list
#   check_install.sh desktop   BUILD_DIR ROOT          desktop-file-validate over the menu entries
#   check_install.sh appstream BUILD_DIR ROOT APP_ID   appstreamcli validate over the metadata
#   check_install.sh manual    BUILD_DIR ROOT          man --warnings over every manual page
#   check_install.sh uninstall BUILD_DIR ROOT          install, uninstall, and nothing is left
# A check whose tool is missing exits 77, which ctest reports as skipped.
set -euo pipefail

mode=$1 build=$2 root=$3 app_id=${4:-}
prefix=usr
skip() {
  echo "SKIPPED: $*"
  exit 77
}
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

expected_tree() {
  printf '%s\n' \
    "$prefix/bin/kadoro" "$prefix/bin/kadoro-cli" "$prefix/bin/lumo" \
    "$prefix/share/applications/kadoro.desktop" "$prefix/share/applications/lumo.desktop" \
    "$prefix/share/bash-completion/completions/kadoro-cli" \
    "$prefix/share/man/man1/kadoro-cli.1.gz" "$prefix/share/man/man1/kadoro.1.gz" \
    "$prefix/share/man/man1/lumo.1.gz" \
    "$prefix/share/metainfo/$app_id.metainfo.xml" "$prefix/share/mime/packages/kadoro.xml"
  # The Debian package's build leaves the licence to debhelper.
  grep -q '^KADORO_INSTALL_LICENSE:BOOL=OFF$' "$build/CMakeCache.txt" ||
    echo "$prefix/share/doc/kadoro/LICENSE"
  for icon in kadoro lumo; do
    echo "$prefix/share/icons/hicolor/scalable/apps/$icon.svg"
    for size in 16 22 24 32 48 64 128 256; do
      echo "$prefix/share/icons/hicolor/${size}x$size/apps/$icon.png"
    done
  done
}

# The width and height a PNG file's header gives, as WxH.
png_size() {
  local bytes
  bytes=$(od -An -tu1 -j16 -N8 "$1" | tr -s ' ' | sed 's/^ //')
  set -- $bytes
  echo "$(($1 << 24 | $2 << 16 | $3 << 8 | $4))x$(($5 << 24 | $6 << 16 | $7 << 8 | $8))"
}

case $mode in
  tree)
    rm -rf "$root"
    DESTDIR=$root cmake --install "$build" --prefix "/$prefix" >/dev/null
    actual=$(cd "$root" && find . -mindepth 1 -not -type d | sed 's|^\./||' | LC_ALL=C sort)
    expected=$(expected_tree | LC_ALL=C sort)
    if [ "$actual" != "$expected" ]; then
      diff <(echo "$expected") <(echo "$actual") >&2 || true
      fail "the installed tree differs from the expected one (< expected, > installed)"
    fi
    for program in kadoro kadoro-cli lumo; do
      [ -x "$root/$prefix/bin/$program" ] || fail "$program is not executable"
    done
    for png in "$root/$prefix"/share/icons/hicolor/*x*/apps/*.png; do
      folder_size=$(basename "$(dirname "$(dirname "$png")")")
      [ "$(png_size "$png")" = "$folder_size" ] || fail "$png is $(png_size "$png")"
    done
    "$root/$prefix/bin/kadoro-cli" --version | grep -qx "kadoro-cli [0-9.]*" ||
      fail "the installed kadoro-cli does not give its version"
    ;;
  uninstall)
    # What make install puts in place, make uninstall takes away again, files and own folders.
    rm -rf "$root"
    DESTDIR=$root cmake --install "$build" --prefix "/$prefix" >/dev/null
    [ -x "$root/$prefix/bin/kadoro-cli" ] || fail "nothing was installed into $root"
    DESTDIR=$root cmake -DMANIFEST="$build/install_manifest.txt" \
      -P "$(dirname "$0")/../../cmake/uninstall.cmake" >/dev/null
    left=$(cd "$root" && find . -mindepth 1 \( -not -type d -o -name kadoro \))
    [ -z "$left" ] || fail "make uninstall left: $left"
    rm -rf "$root"
    ;;
  desktop)
    command -v desktop-file-validate >/dev/null || skip "desktop-file-validate is not installed"
    for entry in "$root/$prefix"/share/applications/*.desktop; do
      # No output at all: no error, no warning, no hint.
      report=$(desktop-file-validate "$entry" 2>&1) || fail "$entry: $report"
      [ -z "$report" ] || fail "$entry: $report"
      icon=$(sed -n 's/^Icon=//p' "$entry")
      [ -f "$root/$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] ||
        fail "$entry: no icon $icon installed"
      program=$(sed -n 's/^TryExec=//p' "$entry")
      [ -x "$root/$prefix/bin/$program" ] || fail "$entry: no program $program installed"
    done
    ;;
  appstream)
    command -v appstreamcli >/dev/null || skip "appstreamcli is not installed"
    metainfo=$root/$prefix/share/metainfo/$app_id.metainfo.xml
    # --strict: an info or a warning fails as an error does; pedantic hints are shown too.
    appstreamcli validate --strict --pedantic --no-net "$metainfo" ||
      fail "appstreamcli validate: $metainfo"
    launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
    [ -f "$root/$prefix/share/applications/$launchable" ] ||
      fail "the launchable $launchable is not installed"
    ;;
  manual)
    command -v man >/dev/null || skip "man is not installed"
    for page in "$root/$prefix"/share/man/man1/*.1.gz; do
      # The pages hold Japanese log lines: read in a UTF-8 locale, as lintian reads them.
      warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null) ||
        fail "man: $page"
      [ -z "$warnings" ] || fail "$page: $warnings"
    done
    ;;
  *)
    fail "unknown check $mode"
    ;;
esac
echo "$mode: ok"
