#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-compiles the core and the Qt-free operating-system units (the code page
# conversion, the safe file replacement, the documents folder, the narrow names
# a library opens files by) with MinGW-w64 and runs their GoogleTest suites
# under Wine.
# Usage: windows-check.sh BUILD_DIR JOBS [CMAKE_ARGS...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-windows}
jobs=${2:-2}
shift 2 || true

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DPILECALC_BUILD_APP=OFF -DPILECALC_GTEST_SOURCE_DIR=/usr/src/googletest "$@" >/dev/null
suites=(engine_tests reports_tests optimisation_tests platform_windows_tests platform_os_tests)
cmake --build "$build" --parallel "$jobs" --target "${suites[@]}"

# A Wine prefix of its own, made once and kept with the build. Making it
# prints that the 32-bit rundll32 is missing: harmless, everything here is
# 64-bit.
export WINEPREFIX="$PWD/$build/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono / Gecko installer prompts
wine=/usr/lib/wine/wine64
# Wine takes its ANSI code page from the Unix locale, so the Chinese locale
# must exist; it is compiled once into the build folder (LOCPATH) instead of
# being installed into the system.
locales="$PWD/$build/locale"
if [[ ! -d $locales/zh_CN.UTF-8 ]]; then
  mkdir -p "$locales"
  localedef -i zh_CN -f UTF-8 "$locales/zh_CN.UTF-8" || [[ -d $locales/zh_CN.UTF-8 ]]
fi
export LOCPATH="$locales"

find_exe() { find "$build/tests" -name "$1.exe" -print -quit; }

run() {  # run LANG SUITE [VARIABLE=value...] [--gtest options...]
  local lang=$1 suite=$2; shift 2
  local exe; exe=$(find_exe "$suite")
  local vars=() options=()
  for a in "$@"; do [[ $a == --* ]] && options+=("$a") || vars+=("$a"); done
  echo "== $suite under Wine, LANG=$lang"
  env LANG="$lang" LC_ALL= LC_CTYPE= "${vars[@]}" "$wine" "$exe" --gtest_brief=1 "${options[@]}" ||
    { echo "FAILED: $suite (LANG=$lang)" >&2; exit 1; }
}

for suite in engine_tests reports_tests optimisation_tests; do
  run C.UTF-8 "$suite"
done
# What a Chinese Windows user gets (GBK, code page 936) and a western one (1252).
run zh_CN.UTF-8 platform_windows_tests PILECALC_EXPECT_ACP=936 --gtest_filter=-*cp1252*
run C.UTF-8 platform_windows_tests PILECALC_EXPECT_ACP=1252 --gtest_filter=-*cp936*
# File and folder names in Chinese: in code page 936 they have a narrow form, in
# 1252 only their short (8.3) names do.
run zh_CN.UTF-8 platform_os_tests
run C.UTF-8 platform_os_tests
/usr/lib/wine/wineserver64 -k 2>/dev/null || true
echo "windows-check: all suites passed under Wine"
