#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite (rendering tests use Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
# CI builds with warnings as errors; a developer's build only shows them.
if [ -n "${CI:-}" ]; then WERROR=ON; else WERROR=OFF; fi
bash scripts/setup.sh -DTRACTOR_WERROR="$WERROR"
BUILD_DIR="${TRACTOR_BUILD_DIR:-build}"
JOBS="$(nproc 2>/dev/null || echo 2)"
# The shipped content must load before anything else is worth testing.
if "$BUILD_DIR/tractor" --help | grep -q -- --check-content; then
  "$BUILD_DIR/tractor" --check-content
fi
cd "$BUILD_DIR"
ctest --output-on-failure -j "$JOBS" --timeout 600
# ctest runs every test in its own process; run the suite once more as one
# process in shuffled orders, so state that leaks from one test into the
# next fails here (every test starts from eng::ResetProcessState()).
for seed in 1 2 3; do
  echo "tractor_tests as one process, shuffled (seed $seed)"
  ./tractor_tests --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1
done
