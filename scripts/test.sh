#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite (rendering tests use Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR="${TRACTOR_BUILD_DIR:-build}"
JOBS="$(nproc 2>/dev/null || echo 2)"
# The shipped content must load before anything else is worth testing.
if "$BUILD_DIR/tractor" --help | grep -q -- --check-content; then
  "$BUILD_DIR/tractor" --check-content
fi
cd "$BUILD_DIR"
ctest --output-on-failure -j "$JOBS" --timeout 600
