#!/usr/bin/env bash
# Builds what changed and runs every test executable under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
# Cached objects stay valid across clones in other folders (CI builds a fresh
# clone each time).
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
build=${BUILD_DIR:-build}
# A build made before the SQL back-end's cluster existed gets it from setup.
[ -f "$build/build.ninja" ] && [ -f "$build/odbc/odbc.ini" ] || scripts/setup.sh
# BUILD_TARGETS narrows the build to what a change touches (the tests run
# whatever is built); BUILD_JOBS caps the compilers on a shared machine.
cmake --build "$build" -j "${BUILD_JOBS:-$(nproc)}" ${BUILD_TARGETS:+--target $BUILD_TARGETS}
. scripts/wine-session.sh
# The SQL back-end's tests talk to this clone's PostgreSQL cluster through the
# data source the prefix names; the server stops with the run.
scripts/pg-cluster.sh start
trap 'scripts/pg-cluster.sh stop || true; wine_session_end' EXIT
"$build/wine-run" reg add 'HKLM\Software\Quor\Vodex' /v ServeurSQL /d vxtest /f >/dev/null 2>&1 || true
# The window tests type and click through the input queue: they run after
# the others, one at a time, on an idle machine, where no other test's work
# can hold the input queue past a test's wait.
rc=0
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" -LE windows "$@" || rc=$?
ctest --test-dir "$build" --output-on-failure -L windows "$@" || rc=$?
exit $rc
