#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file of the tree names its licence in an SPDX line at its top: the first line, or
# the second after a line that must stay first (#!, <?xml ...?>, a manual page's coding line).
# usage: licence-lines.sh          name each file without the line; status 1 if there is one
#        licence-lines.sh --add    add the line where it is missing
set -euo pipefail
cd "$(dirname "$0")/.."

add=false
[ "${1:-}" = --add ] && add=true

# The comment that carries the line in each kind of file; nothing for files that are no source.
comment_for() {
  case $1 in
    data/metainfo/*) echo '<!-- SPDX-License-Identifier: CC0-1.0 -->' ;;
    *.cpp | *.h | *.h.in | *.rc) echo '// SPDX-License-Identifier: GPL-3.0-or-later' ;;
    *.1.in) echo '.\" SPDX-License-Identifier: GPL-3.0-or-later' ;;
    *.xml | *.xml.in | *.svg | *.qrc | *.manifest) echo '<!-- SPDX-License-Identifier: GPL-3.0-or-later -->' ;;
    *.sh | *.py | *.cmake | *CMakeLists.txt | *.desktop | *.supp | Makefile | .ci/run | \
      debian/rules | data/completion/*)
      echo '# SPDX-License-Identifier: GPL-3.0-or-later' ;;
  esac
}

# Whether the file's first line must stay first.
keeps_first_line() {
  case $(head -n 1 "$1") in
    '#!'* | '<?xml'* | "'\\\""*) return 0 ;;
  esac
  return 1
}

missing=0
while IFS= read -r file; do
  line=$(comment_for "$file")
  [ -n "$line" ] || continue
  head -n 2 "$file" | grep -qF "SPDX-License-Identifier:" && continue
  if ! $add; then
    echo "licence-lines: no SPDX line at the top of $file" >&2
    missing=$((missing + 1))
    continue
  fi
  if keeps_first_line "$file"; then
    { head -n 1 "$file"; echo "$line"; tail -n +2 "$file"; } >"$file.spdx"
  else
    { echo "$line"; cat "$file"; } >"$file.spdx"
  fi
  chmod --reference="$file" "$file.spdx"
  mv "$file.spdx" "$file"
done < <(git ls-files)

if [ "$missing" -gt 0 ]; then
  echo "licence-lines: $missing files without their licence line; scripts/licence-lines.sh --add" \
    "adds them" >&2
  exit 1
fi
