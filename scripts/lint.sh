#!/usr/bin/env bash
# Checks what review would otherwise catch by hand:
#   scripts/lint.sh          C++ sources formatted by .clang-format, and commit subjects under
#                            72 characters since this check came
#   scripts/lint.sh --fix    formats the sources in place
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if [[ "${1:-}" == --fix ]]; then
  clang-format-14 -i "${sources[@]}"
  exit 0
fi

status=0
if ! clang-format-14 --dry-run --Werror "${sources[@]}" 2>/dev/null; then
  echo "lint: these files differ from .clang-format (scripts/lint.sh --fix formats them):" >&2
  for file in "${sources[@]}"; do
    clang-format-14 --dry-run --Werror "$file" 2>/dev/null || echo "  $file" >&2
  done
  status=1
fi

# Subjects up to the check's own arrival stay as they were written; a clone without that
# commit checks nothing.
last_unchecked=ba6061d
if git cat-file -e "$last_unchecked^{commit}" 2>/dev/null; then
  long=$(git log --format='%s' "$last_unchecked..HEAD" | awk 'length($0) >= 72')
  if [[ -n "$long" ]]; then
    printf 'lint: commit subjects of 72 characters or more:\n%s\n' "$long" >&2
    status=1
  fi
fi
exit $status
