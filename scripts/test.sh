#!/usr/bin/env bash
# Builds what changed and runs every test executable under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
# Cached objects stay valid across clones in other folders (CI builds a fresh
# clone each time).
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
build=${BUILD_DIR:-build}
[ -f "$build/build.ninja" ] || scripts/setup.sh
cmake --build "$build" -j "$(nproc)"
. scripts/wine-session.sh
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
