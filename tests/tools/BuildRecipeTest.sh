#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Makefile's promises to CI: options given in CMAKE_ARGS reach a build folder
# that already exists (CI's warnings as errors must not be lost to an old cache),
# and every target is phony (a file named like a target never silences it).
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A core-only build folder is configured in a second or two.
core_only="-DPILECALC_BUILD_APP=OFF -DBUILD_TESTING=OFF"
unset CI
make -s -C "$source_dir" configure BUILD_DIR="$work/build" CMAKE_ARGS="$core_only" >/dev/null
grep -qx 'PILECALC_WERROR:BOOL=OFF' "$work/build/CMakeCache.txt" || fail "first configure did not set the default"
make -s -C "$source_dir" configure BUILD_DIR="$work/build" CMAKE_ARGS="$core_only -DPILECALC_WERROR=ON" >/dev/null
grep -qx 'PILECALC_WERROR:BOOL=ON' "$work/build/CMakeCache.txt" ||
  fail "CMAKE_ARGS on the second configure of a build folder was ignored"
CI=true make -s -C "$source_dir" configure BUILD_DIR="$work/ci" CMAKE_ARGS="$core_only" >/dev/null
grep -qx 'PILECALC_WERROR:BOOL=ON' "$work/ci/CMakeCache.txt" || fail "CI=true does not build with warnings as errors"

# Every rule target of the Makefile is listed in .PHONY.
# (continuation lines joined first, so a .PHONY list over several lines is read whole)
phony=$(sed -e ':a' -e '/\\$/N; s/\\\n//; ta' "$source_dir/Makefile" | sed -n 's/^\.PHONY://p' | tr ' ' '\n' |
  grep -v '^$' | sort -u)
targets=$(grep -E '^[a-z][a-z0-9_-]*:([^=]|$)' "$source_dir/Makefile" | cut -d: -f1 | sort -u)
missing=$(comm -23 <(echo "$targets") <(echo "$phony"))
[[ -z $missing ]] || fail "targets missing from .PHONY: $(echo $missing)"
echo "build recipe: CMAKE_ARGS reach existing build folders; .PHONY lists all $(echo "$targets" | wc -l) targets"
