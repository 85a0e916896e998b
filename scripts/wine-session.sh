# Sourced by the run and test scripts: one Xvfb display and one wineserver
# kept alive for the whole run (each Wine start costs about a second without
# it), both stopped when the calling script exits.
build=${BUILD_DIR:-build}
export WINEPREFIX="$PWD/$build/wineprefix"
export WINEDEBUG=-all

if [ -z "${DISPLAY:-}" ]; then
    # Xvfb picks the free display itself and tells us which: runs started at
    # the same moment in other clones never share one.
    displayfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$displayfile" ] && break
        sleep 0.1
    done
    display=":$(head -n1 "$displayfile")"
    rm -f "$displayfile"
    [ "$display" != ":" ] || { echo "Xvfb did not start" >&2; exit 1; }
    export DISPLAY="$display"
fi

# Boot the prefix once, before tests run in parallel.
"$build/wine-run" wineboot --init >/dev/null 2>&1 || true
# No window manager runs on the display: Wine must not wait for one (it
# waits two seconds each time a managed window is hidden).
"$build/wine-run" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
wineserver -p 2>/dev/null || true  # already running is fine

wine_session_end() {
    wineserver -k >/dev/null 2>&1 || true
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap wine_session_end EXIT
