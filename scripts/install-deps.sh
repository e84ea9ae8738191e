#!/usr/bin/env bash
# Installs the Debian packages Kadoro needs to build and test. Run as root on a fresh machine;
# does nothing when every package is already there.
set -euo pipefail

packages=(
  build-essential cmake make pkg-config
  googletest libgtest-dev libgmock-dev
  clang-14 libclang-rt-14-dev   # libFuzzer targets
  util-linux                    # setpriv, for tests that drop root
  mount e2fsprogs xfsprogs      # losetup, mkfs, e2fsck: the failing disk and the crash tests
  strace                        # holds a run's first flush back in that test
  qt6-base-dev libqt6svg6       # the window, and its SVG icons
  qt6-base-private-dev          # the window tests close windows as the window manager does
  qt6-image-formats-plugins     # lumo shows TIFF, WebP and the other formats beyond Qt's own
  libsimpleini-dev              # the settings file
  libexiv2-dev                  # Exif blocks: dates of camera JPEGs, dates of exported .J6I
  zlib1g-dev                    # the checksum an exported .J6I keeps of its original
  libimage-exiftool-perl        # exiftool: the tests' independent reading of written Exif
  fonts-ipafont-gothic          # the window's Japanese fonts
  xvfb xauth openbox x11-apps   # the window without a display, a window manager, screenshots
  x11-utils                     # xprop, xwininfo: the windows' classes in the package check
  librsvg2-bin                  # rsvg-convert: the icons' PNG sizes, rendered at build time
  desktop-file-utils appstream  # checks of the menu entries and the AppStream metadata
  man-db                        # man --warnings over the manual pages
  lintian                       # checks of the Debian package
  libfuse3-dev fuse3            # the crash tests' write-logging file system
  bindfs                        # destinations behind FUSE: a mirror of ext4
  exfat-fuse exfatprogs         # destinations on exFAT through FUSE
  ntfs-3g                       # destinations on NTFS through FUSE
  fusefat dosfstools            # destinations and sources on FAT through FUSE
  g++-mingw-w64-x86-64-posix    # make windows: the core, kadoro-cli.exe, lumo-dde.exe, tests
  wine wine64                   # make windows: runs the Windows build's tests
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: missing packages: ${missing[*]}; run this script as root" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
