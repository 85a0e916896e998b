#!/usr/bin/env bash
# Runs the main program under Wine, or says what is built so far.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
[ -f "$build/build.ninja" ] || scripts/setup.sh
if [ ! -f "$build/bin/tradeapp.exe" ]; then
    echo "tradeapp is not built yet; built so far:"
    ls "$build/bin" | grep -Ev '^lib(stdc|gcc|winpthread)' | sed 's/^/  /'
    exit 0
fi
. scripts/wine-session.sh
"$build/wine-run" "$build/bin/tradeapp.exe" "$@"
