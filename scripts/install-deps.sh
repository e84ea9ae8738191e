#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that Kadoro needs for each purpose named, and nothing else.
# usage: install-deps.sh PURPOSE...        install what is missing (as root), or name it
#        install-deps.sh --list PURPOSE... print the purposes' packages, one a line
# PURPOSE is one of the lists below (build, test, package, ...) or all. As root with apt-get,
# what is missing is installed without recommends; otherwise a missing package stops the script
# with status 1 and the missing packages of each purpose named. With every package present it
# does nothing, as any user.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# The packages named by a field of debian/control (Build-Depends, Depends): without versions,
# architectures and build profiles, without those only the test suite needs (<!nocheck>), without
# debhelper's own and the substitutions that debhelper fills in.
control_packages() {
  awk -v field="$1" '
    /^#/ { next }
    $0 ~ "^" field ":" { taking = 1; sub("^" field ":", ""); print; next }
    /^[ \t]/ && taking { print; next }
    { taking = 0 }' "$here/../debian/control" |
    tr ',' '\n' | grep -v -e '<!nocheck>' -e '\${' -e debhelper-compat |
    sed -e 's/[[(<].*//' -e 's/[[:space:]]//g' | grep -v '^$'
}

# build: build kadoro, kadoro-cli and lumo and run them (make build, make run, make install): the
# Debian source package's Build-Depends and the binary package's Depends, commented there.
mapfile -t build < <(
  echo build-essential
  control_packages Build-Depends
  control_packages Depends
)

# test: the test suite (make test, make test-asan), besides build.
test=(
  googletest libgtest-dev libgmock-dev
  qt6-base-private-dev           # the window tests close windows as the window manager does
  util-linux                     # setpriv, for tests that drop root
  mount e2fsprogs xfsprogs       # losetup, mkfs, e2fsck: the failing disk and the crash tests
  strace                         # holds a run's first flush back in that test
  libimage-exiftool-perl         # exiftool: the tests' independent reading of written Exif
  desktop-file-utils appstream   # checks of the menu entries and the AppStream metadata
  man-db                         # man --warnings over the manual pages
  libfuse3-dev fuse3             # the crash tests' write-logging file system
  bindfs                         # destinations behind FUSE: a mirror of ext4
  exfat-fuse exfatprogs          # destinations on exFAT through FUSE
  ntfs-3g                        # destinations on NTFS through FUSE
  fusefat dosfstools             # destinations and sources on FAT through FUSE
)

# package: the Debian source and binary packages (make package), besides build.
package=(
  dpkg-dev                       # dpkg-buildpackage, dpkg-shlibdeps: the package's Depends
  debhelper                      # debian/rules
)

# package-check: scripts/check-package.sh, besides build and package.
package_check=(
  lintian                        # checks of the Debian package
  xvfb xauth                     # both windows started without a display
  x11-utils                      # xprop, xwininfo: the windows' classes and icons
  desktop-file-utils             # the menu's cache, which must offer lumo for JPEG images
)

# windows: the Windows build and its tests under Wine (make windows), besides build.
windows=(
  g++-mingw-w64-x86-64-posix     # the core, kadoro-cli.exe, lumo-dde.exe and their tests
  googletest                     # GoogleTest's sources, built once for Windows
  wine wine64                    # runs the Windows build's tests
)

# fuzz: the libFuzzer targets (make fuzz); they need neither Qt nor the build list.
fuzz=(
  cmake make
  clang-14 libclang-rt-14-dev    # libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer
  libexiv2-dev zlib1g-dev        # what the core links
)

# format: the code style (make format, make format-check).
format=(
  clang-format-14
)

# bench: the benchmarks (make bench), besides build; bench/run.sh installs the mkfs of its
# loop-image cases itself.
bench=(
  python3                        # the generated camera files and the figures
  libxcb1-dev                    # the probe that sees the window mapped on the X server
  xvfb xauth                     # the windows timed without a display
  exfat-fuse exfatprogs          # the exFAT destination case
)

# screenshots: scripts/take-screenshots.sh, besides build.
screenshots=(
  xvfb                           # a virtual X server
  openbox                        # a window manager, for the windows' frames
)

purposes=(build test package package-check windows fuzz format bench screenshots)

usage() {
  echo "usage: $0 [--list] PURPOSE... (PURPOSE: ${purposes[*]} all)" >&2
  exit 2
}

list_only=false
if [ "${1:-}" = --list ]; then
  list_only=true
  shift
fi
[ $# -gt 0 ] || usage
wanted=()
for purpose in "$@"; do
  [ "$purpose" = all ] || [[ " ${purposes[*]} " == *" $purpose "* ]] || {
    echo "install-deps: no purpose '$purpose'" >&2
    usage
  }
done
# The purposes asked for, in the order of the list above.
for purpose in "${purposes[@]}"; do
  [[ " $* " == *" $purpose "* || " $* " == *" all "* ]] && wanted+=("$purpose")
done

# The packages of one purpose (its list's name has _ for -).
packages_of() {
  local -n list=${1//-/_}
  printf '%s\n' "${list[@]}"
}

# Every package of the purposes asked for, once.
all_packages() {
  for purpose in "${wanted[@]}"; do packages_of "$purpose"; done | awk '!seen[$0]++'
}

if $list_only; then
  all_packages
  exit 0
fi

# Elsewhere than on Debian the names may differ: say what is needed and let the build tell.
if ! command -v dpkg-query >/dev/null; then
  echo "install-deps: no dpkg-query to check the packages; on Debian, $* needs:" \
    "$(all_packages | tr '\n' ' ')" >&2
  exit 0
fi

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

missing=()
declare -A missing_for
for purpose in "${wanted[@]}"; do
  for package in $(packages_of "$purpose"); do
    installed "$package" && continue
    missing_for[$purpose]+=" $package"
    [[ " ${missing[*]} " == *" $package "* ]] || missing+=("$package")
  done
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: $*: all packages present"
  exit 0
fi

if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null; then
  for purpose in "${wanted[@]}"; do
    [ -z "${missing_for[$purpose]:-}" ] ||
      echo "install-deps: missing for $purpose:${missing_for[$purpose]}" >&2
  done
  echo "install-deps: install them as root first:" \
    "apt-get install --no-install-recommends ${missing[*]}" >&2
  exit 1
fi

echo "install-deps: $*: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
