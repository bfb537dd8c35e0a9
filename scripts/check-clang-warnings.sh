#!/usr/bin/env bash
# Builds everything with Clang, warnings as errors, in its own build folder
# (TRACTOR_CLANG_BUILD_DIR, default build-clang): the GCC build of test.sh
# and this one together keep the tree warning-free on both compilers.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang++ >/dev/null 2>&1; then
  echo "error: clang++ is not installed (Debian package clang; scripts/setup.sh installs it)" >&2
  exit 1
fi
BUILD_DIR="${TRACTOR_CLANG_BUILD_DIR:-build-clang}"
JOBS="$(nproc 2>/dev/null || echo 2)"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTRACTOR_WERROR=ON >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"
echo "Clang build warning-free"
