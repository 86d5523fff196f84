#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Formats the tree's C++ files with the checked-in .clang-format.
# Usage: format.sh fix    rewrites every file that differs
#        format.sh check  changes nothing; lists the files that differ and fails if any does
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-check}
# Tracked and new (not ignored) files alike, so a file not yet added is checked too.
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' | sort -u)
[[ ${#files[@]} -gt 0 ]] || { echo "format.sh: no C++ files found" >&2; exit 1; }
case $mode in
  fix)
    clang-format -i "${files[@]}" ;;
  check)
    differ=()
    for f in "${files[@]}"; do
      [[ -f $f ]] || continue
      clang-format "$f" | cmp -s - "$f" || differ+=("$f")
    done
    if [[ ${#differ[@]} -gt 0 ]]; then
      echo "Not formatted with .clang-format (run 'make format'):" >&2
      printf '  %s\n' "${differ[@]}" >&2
      exit 1
    fi
    echo "format-check: ${#files[@]} files formatted" ;;
  *) echo "format.sh: unknown mode '$mode' (fix or check)" >&2; exit 2 ;;
esac
