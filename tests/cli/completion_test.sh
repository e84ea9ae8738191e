#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The bash completion of kadoro-cli against the built program: commands, options, the naming
# schemes with the names they give (read from the program's help), folders and files.
# usage: completion_test.sh COMPLETION_FILE KADORO_CLI
set -uo pipefail
completion=$1 program=$2
source "$completion"

failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir album albums-old
touch alpha.J6I

# expect "WORD WORD ... <cursor word>" "expected COMPREPLY, one entry a line"
expect() {
  local line=$1 expected=$2
  read -r -a COMP_WORDS <<<"$line"
  [[ $line == *' ' ]] && COMP_WORDS+=("")
  COMP_WORDS[0]=$program
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  _kadoro_cli
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort)
  expected=$(printf '%s\n' "$expected" | LC_ALL=C sort)
  if [ "$got" != "$expected" ]; then
    echo "FAILED: '$line' completes to:"
    echo "$got"
    echo "expected:"
    echo "$expected"
    failures=$((failures + 1))
  fi
}

expect "kadoro-cli con" "convert"
expect "kadoro-cli convert --sch" "--scheme"
expect "kadoro-cli convert --d" "--delete
--dry-run"
expect "kadoro-cli convert --scheme 3" "3"
expect "kadoro-cli convert --scheme 1" "1  YYYY-MM-DD HHMM ### SIZE CP500
10  YYMMDD-HHMMSS"
[ "$(
  COMP_WORDS=("$program" convert --scheme "") COMP_CWORD=3
  _kadoro_cli
  echo "${#COMPREPLY[@]} ${COMPREPLY[0]}"
)" = "11 0  CP500 YYYY-MM-DD HHMM ### SIZE" ] || {
  echo "FAILED: --scheme without a digit does not offer the eleven schemes"
  failures=$((failures + 1))
}
# The two folders first (a scheme's number is no folder), then the files.
expect "kadoro-cli convert --scheme 3 al" "album
albums-old"
expect "kadoro-cli convert album out al" "album
albums-old
alpha.J6I"
expect "kadoro-cli convert -- --x album al" "album
albums-old
alpha.J6I"
expect "kadoro-cli info al" "album
albums-old
alpha.J6I"
expect "kadoro-cli restore alpha.J6I al" "album
albums-old"

[ "$failures" -eq 0 ] || exit 1
echo "all completions as expected"
