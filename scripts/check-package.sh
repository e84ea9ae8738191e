#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# CI: builds the Debian source and binary packages, checks them with lintian, installs the
# package with apt-get as a user would, uses the installed programs away from the build tree
# (kadoro-cli on a small generated folder and its bash completion, --help and --version, both
# windows under a virtual X server), removes it again and checks that nothing of it is left
# behind. Run as root on a machine where kadoro is not installed.
set -euo pipefail
cd "$(dirname "$0")/.."

say() { echo "check-package: $*"; }
fail() {
  echo "check-package: FAILED: $*" >&2
  exit 1
}

if dpkg-query -W -f='${Status}' kadoro 2>/dev/null | grep -q 'install ok installed'; then
  fail "kadoro is installed already; remove it first (apt-get remove kadoro)"
fi

# What this check uses besides the package's own build: lintian, a virtual X server, X tools.
bash scripts/install-deps.sh package-check
# The source and binary packages, built from debian/ with dpkg-buildpackage into the folder above.
make package
version=$(dpkg-parsechangelog -S Version)
packages=$(realpath ..)
changes=$packages/kadoro_${version}_$(dpkg --print-architecture).changes
deb=$packages/kadoro_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] && [ -f "$changes" ] || fail "no package $deb and $changes"
say "$(basename "$deb"): $(stat -c %s "$deb") bytes"
dpkg-deb --field "$deb" Depends

# lintian over the source package and the binary packages, pedantic tags shown: any error or
# warning fails the check.
lintian --pedantic --fail-on error,warning "$changes"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# What the system holds of Kadoro before: after the removal it must hold exactly that again.
# Besides the package's own files, the caches that the system's triggers rebuild from them.
traces() {
  find /usr /etc \( -iname '*kadoro*' -o -iname 'lumo*' -o -iname '*j6i*' \) -print 2>/dev/null |
    LC_ALL=C sort
  grep -l -e 'kadoro\.desktop' -e 'lumo\.desktop' /usr/share/applications/*.cache 2>/dev/null || true
  ls /var/lib/dpkg/info/kadoro.* 2>/dev/null || true
}
traces >"$work/traces-before"
ls -A /usr/bin | LC_ALL=C sort >"$work/bin-before"

export DEBIAN_FRONTEND=noninteractive
apt-get install -y -q --no-install-recommends "$deb"
dpkg-query -L kadoro >"$work/package-files"

# From here on only the installed programs, from a folder of their own.
cd "$work"
export PATH=/usr/sbin:/usr/bin:/sbin:/bin
for program in kadoro kadoro-cli lumo; do
  [ "$(command -v "$program")" = "/usr/bin/$program" ] || fail "$program is not /usr/bin/$program"
  # The version needs no display.
  [ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version | head -n 1)" = "$program $version" ] ||
    fail "$program --version"
done
for program in kadoro lumo; do
  env -u DISPLAY -u WAYLAND_DISPLAY "$program" --help | grep -q "^usage: $program" ||
    fail "$program --help"
done
# The completion that bash-completion loads for kadoro-cli offers the naming schemes.
schemes=$(bash -c 'source /usr/share/bash-completion/completions/kadoro-cli
  COMP_WORDS=(kadoro-cli convert --scheme 1) COMP_CWORD=3
  _kadoro_cli
  printf "%s\n" "${COMPREPLY[@]}"')
[ "$(wc -l <<<"$schemes")" = 2 ] || fail "the bash completion offers for --scheme 1: $schemes"
say "--help, --version and the bash completion answer without a display"

# A small card: two .J6I images (a 144-byte header: magic, signature, header size, the shooting
# date in packed BCD, the camera's version text), and a file that is too short for a header.
write_j6i() { # path, six BCD bytes (year month day hour minute second) in hex
  local path=$1
  shift
  {
    printf '\x80\x00DSCIM\x00\x01\x00'
    head -c 46 /dev/zero
    printf '\x00\x00\x00\xac'
    head -c 8 /dev/zero
    printf "\\x$1\\x$2\\x$3\\x$4\\x$5\\x$6"
    head -c 60 /dev/zero
    printf 'DC2 1.00\x00\x00'
    head -c 3952 /dev/zero
  } >"$path"
}
mkdir card out
write_j6i card/P0000012.J6I 97 11 23 14 05 09
write_j6i card/P0000013.J6I 97 11 23 14 05 09
head -c 50 /dev/zero >card/BROKEN.J6I
touch out/"1997-11-23 1405 012.j6i"

expected_log='BROKEN.J6I
旧名[BROKEN.J6I]
ファィル読み込みエラー
P0000012.J6I
旧名[P0000012.J6I]
新名[1997-11-23 1405 012-001.j6i]
P0000013.J6I
旧名[P0000013.J6I]
新名[1997-11-23 1405 013.j6i]'
status=0
preview=$(kadoro-cli convert --dry-run --scheme 3 card out) || status=$?
[ "$status" = 1 ] || fail "kadoro-cli convert --dry-run exited $status, not 1 (BROKEN.J6I)"
[ "$preview" = "$expected_log" ] || fail "kadoro-cli convert --dry-run printed:
$preview"
[ "$(ls out)" = "1997-11-23 1405 012.j6i" ] || fail "the preview changed the destination"
status=0
run=$(kadoro-cli convert --scheme 3 card out) || status=$?
[ "$status" = 1 ] || fail "kadoro-cli convert exited $status, not 1 (BROKEN.J6I)"
[ "$run" = "$expected_log
変換終了しました." ] || fail "kadoro-cli convert printed:
$run"
cmp card/P0000012.J6I "out/1997-11-23 1405 012-001.j6i" || fail "the copy differs"
say "kadoro-cli converted the card as its preview said"

# Both windows start under a virtual X server, from the menu entries' commands, with the window
# class that the entries name.
entry() { sed -n "s/^$2=//p" "/usr/share/applications/$1.desktop"; }
cat >windows.sh <<'EOF'
set -u
started=()
for entry in kadoro lumo; do
  command=$(sed -n 's/^Exec=//p' "/usr/share/applications/$entry.desktop")
  # %f: the file the viewer is asked to open.
  ${command/\%f/card\/P0000012.J6I} &
  started+=($!)
done
classes=""
for _ in $(seq 100); do
  # Each window's class, and whether it carries an icon.
  classes=$(for window in $(xwininfo -root -children | awk '/"/ {print $1}'); do
    class=$(xprop -id "$window" WM_CLASS 2>/dev/null | sed -n 's/^WM_CLASS(STRING) = //p')
    [ -n "$class" ] || continue
    icon=$(xprop -id "$window" _NET_WM_ICON 2>/dev/null | grep -c 'Icon (')
    echo "$class icons:$icon"
  done | sort -u)
  case $classes in *'"kadoro", "kadoro"'*'"lumo", "LUMO"'*) break ;; esac
  sleep 0.2
done
echo "$classes"
kill "${started[@]}" 2>/dev/null
wait
EOF
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
classes=$(xvfb-run -a -s "-screen 0 1280x800x24" bash windows.sh 2>"$work/windows.log") ||
  true
for program in kadoro lumo; do
  class=$(entry "$program" StartupWMClass)
  grep -q "\"$class\" icons:[1-9]" <<<"$classes" ||
    fail "no window of class $class with an icon from $program: $classes $(cat "$work/windows.log")"
done
say "kadoro and lumo started under Xvfb, with their icons and the window classes of their menu entries"
if command -v update-desktop-database >/dev/null; then
  grep -q 'image/jpeg=.*lumo\.desktop' /usr/share/applications/mimeinfo.cache ||
    fail "lumo is not offered for JPEG images"
fi

# Nothing was written beside the programs while they ran.
{ cat "$work/bin-before"; printf '%s\n' kadoro kadoro-cli lumo; } | LC_ALL=C sort >"$work/bin-expected"
ls -A /usr/bin | LC_ALL=C sort | diff "$work/bin-expected" - ||
  fail "/usr/bin holds more than the three programs after they ran (> above)"

apt-get remove -y -q kadoro
state=$(dpkg-query -W -f='${db:Status-Status}' kadoro 2>/dev/null || echo not-installed)
[ "$state" = not-installed ] || fail "kadoro is $state after its removal"
while read -r path; do
  [ -d "$path" ] && continue
  [ ! -e "$path" ] || fail "$path is left after the removal"
done <"$work/package-files"
traces | diff "$work/traces-before" - || fail "the removal left traces of kadoro (> above)"
ls -A /usr/bin | LC_ALL=C sort | diff "$work/bin-before" - ||
  fail "/usr/bin differs after the removal"
say "the package installed, worked and went without a trace"
