#!/usr/bin/env bash
# Fails when a tracked C or C++ source is not as clang-format (with the
# project's .clang-format) would write it; lists the files that differ.
set -euo pipefail
cd "$(dirname "$0")/.."
bad=$(git ls-files '*.cpp' '*.h' '*.c' | xargs clang-format --dry-run 2>&1 | grep -o '^[^:]*:[0-9]*:[0-9]*: warning' | cut -d: -f1 | sort -u || true)
if [ -n "$bad" ]; then
    echo "not formatted (run clang-format -i on them):"
    echo "$bad" | sed 's/^/  /'
    exit 1
fi
echo "format: every C and C++ source is formatted"
