#!/usr/bin/env bash
# Sets up, builds and starts the game. Arguments go to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
exec "${TRACTOR_BUILD_DIR:-build}/tractor" "$@"
