#!/usr/bin/env bash
# Runs tradeapp under Wine on the default company, created the first time
# (tradesetup), logged in as the new bases' administrator.
#
# On the user's display the program stays until the user quits it. Without
# a display (a server, CI) it runs on a display of its own: the main window
# is saved as a PNG whose path is printed, then the program is closed
# (WM_CLOSE) and the script ends.
#
#   COMPANY_DIR  folder of the default company (Societe.vdr, Compta.qcx);
#                default ${XDG_DATA_HOME:-~/.local/share}/quor
#   SHOT         the screenshot's path (default build/tradeapp-main.png
#                without a display); given, the program is shot and closed
#                on the user's display too
# Further arguments go to tradeapp.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
[ -f "$build/build.ninja" ] || scripts/setup.sh
[ -f "$build/bin/tradeapp.exe" ] && [ -f "$build/bin/tradesetup.exe" ] ||
    cmake --build "$build" -j "$(nproc)" --target tradeapp tradesetup

company=${COMPANY_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/quor}
mkdir -p "$company"
company=$(cd "$company" && pwd)
cial="$company/Societe.vdr"
cpta="$company/Compta.qcx"
# A Unix path as Wine's drive Z: sees it.
winpath() { printf 'Z:%s' "${1//\//\\}"; }

shot=${SHOT:-}
if [ -z "${DISPLAY:-}" ] || [ -z "$shot" ]; then
    [ -n "${DISPLAY:-}" ] || shot=${shot:-$PWD/$build/tradeapp-main.png}
    . scripts/wine-session.sh
fi
# (A shot on a display the caller gave runs in the caller's Wine session.)

"$build/wine-run" "$build/bin/tradesetup.exe" create "$(winpath "$cial")" "$(winpath "$cpta")"
args=("$(winpath "$cial")" "$(winpath "$cpta")" "-u<Administrateur>" "$@")
if [ -z "$shot" ]; then
    "$build/wine-run" "$build/bin/tradeapp.exe" "${args[@]}"
    exit $?
fi

mkdir -p "$(dirname "$shot")"
shot="$(cd "$(dirname "$shot")" && pwd)/$(basename "$shot")"
rm -f "$shot"
"$build/wine-run" "$build/bin/tradeapp.exe" "${args[@]}" &
app=$!
status=0
"$build/wine-run" "$build/bin/tradesetup.exe" shoot "$(winpath "$shot")" 60 || status=$?
wait "$app" || status=$?
[ "$status" -eq 0 ] && echo "$shot"
exit "$status"
