#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# kadoro-cli.exe under Wine against the Linux kadoro-cli on the same camera files: every file
# kind, Japanese folder and file names, a taken name, a file that fails, a read-only source, each
# naming scheme, with and without deleting the sources, and previewed (--dry-run). The logs must
# be the same line for line (the deleted sources' paths compared after the folder part), and so
# must the names and bytes in both folders afterwards.
# Usage: cli_matches_linux.sh LINUX_CLI WINE_RUN WINE_PREFIX FIXTURE_WRITER.exe KADORO_CLI.exe
set -euo pipefail
linux_cli="$1" wine_run="$2" prefix="$3" writer="$4" windows_cli="$5"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export TZ=JST-9

mkdir -p "$work/fixtures"
"$wine_run" "$prefix" "$writer" "$work/fixtures"

failures=0
runs=0
for scheme in 0 1 2 3 4 5 6 7 8 9 10; do
  for options in "" "--delete" "--dry-run --delete"; do
    runs=$((runs + 1))
    for side in linux windows; do
      rm -rf "$work/$side"
      mkdir -p "$work/$side/カード" "$work/$side/出力"
      cp -p "$work/fixtures/"* "$work/$side/カード/"
      # A source that is copied but never deleted.
      chmod a-w "$work/$side/カード/写真0000034.j6i"
      # A name the run finds taken.
      : > "$work/$side/出力/1997-11-23 1405 012.j6i"
    done
    status_linux=0 status_windows=0
    (cd "$work/linux" && "$linux_cli" convert --scheme "$scheme" $options カード 出力) \
      > "$work/linux.log" 2>/dev/null || status_linux=$?
    (cd "$work/windows" && "$wine_run" "$prefix" "$windows_cli" convert --scheme "$scheme" \
      $options カード 出力) > "$work/windows.log" 2>/dev/null || status_windows=$?
    # The deleted sources' lines carry full paths: compare what follows the folder.
    sed -e "s|削除\[.*/カード/|削除[カード/|" "$work/linux.log" > "$work/linux.cmp"
    sed -e 's|\r$||' -e 's|\\|/|g' -e "s|削除\[.*/カード/|削除[カード/|" "$work/windows.log" \
      > "$work/windows.cmp"
    case="scheme $scheme ${options:-keeping the sources}"
    if ! diff -u "$work/linux.cmp" "$work/windows.cmp"; then
      echo "FAILED: $case: the logs differ" >&2
      failures=$((failures + 1))
    fi
    if [ "$status_linux" != "$status_windows" ]; then
      echo "FAILED: $case: exit status $status_linux on Linux, $status_windows on Windows" >&2
      failures=$((failures + 1))
    fi
    if ! diff <(ls -A "$work/linux/出力") <(ls -A "$work/windows/出力") ||
       ! diff <(ls -A "$work/linux/カード") <(ls -A "$work/windows/カード"); then
      echo "FAILED: $case: the folders differ" >&2
      failures=$((failures + 1))
    fi
    if ! diff -r "$work/linux/出力" "$work/windows/出力" > /dev/null; then
      echo "FAILED: $case: the copies' bytes differ" >&2
      failures=$((failures + 1))
    fi
  done
done
if [ "$failures" -ne 0 ]; then
  echo "$failures differences between kadoro-cli.exe and the Linux kadoro-cli" >&2
  exit 1
fi
echo "kadoro-cli.exe and the Linux kadoro-cli agree on $runs runs"
