#!/usr/bin/env bash
# Builds what changed and runs every test executable under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
[ -f "$build/build.ninja" ] || scripts/setup.sh
cmake --build "$build" -j "$(nproc)"
. scripts/wine-session.sh
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
