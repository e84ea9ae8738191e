#!/usr/bin/env bash
# Installs the Debian packages that `make windows` needs on top of scripts/install-deps.sh: the
# mingw-w64 cross compiler (POSIX threads) and Wine. Run as root; does nothing when they are there.
set -euo pipefail

packages=(
  g++-mingw-w64-x86-64-posix   # the Windows build: core, kadoro-cli.exe, lumo-dde.exe, tests
  wine wine64                  # runs the Windows tests
  googletest                   # the sources that GoogleTest is built from for Windows
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-windows-deps: all packages present"
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "install-windows-deps: missing packages: ${missing[*]}; run this script as root" >&2
  exit 1
fi

echo "install-windows-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
