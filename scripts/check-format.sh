#!/usr/bin/env bash
# Fails when a C++ file differs from what clang-format makes of it, listing the
# files and how to fix them. With no arguments it checks every tracked source
# file; with a git revision (e.g. origin/main) only the files changed since it.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null 2>&1; then
  if [ -n "${CI:-}" ]; then
    echo "error: clang-format is not installed (Debian package clang-format)" >&2
    exit 1
  fi
  echo "clang-format not found; formatting not checked (install the Debian package clang-format)"
  exit 0
fi
if [ $# -gt 0 ]; then
  mapfile -t files < <(git diff --name-only --diff-filter=ACMR "$1" -- '*.cpp' '*.h' '*.c' '*.hpp')
else
  mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c' '*.hpp')
fi
bad=()
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then bad+=("$f"); fi
done
if [ ${#bad[@]} -gt 0 ]; then
  echo "error: these files are not formatted (run: clang-format -i <file>):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
echo "formatting OK (${#files[@]} files)"
