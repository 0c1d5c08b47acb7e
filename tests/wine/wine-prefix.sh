# Sourced by the Wine test scripts: checks that Wine can run programs of
# the architecture (exit 77, the reason printed, where it cannot) and makes
# a throw-away prefix of its own, removed with its wineserver at exit.
#   wine_prefix ARCH     ARCH: x86_64 (a 64-bit prefix) or i686 (a 32-bit one)
skip() { echo "SKIPPED: $*"; exit 77; }

wine_prefix() {
    local arch=$1
    for tool in wine wineboot wineserver winepath; do
        command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup installs Wine)"
    done
    if [ "$arch" = i686 ]; then
        export WINEARCH=win32
        [ -x /usr/lib/wine/wine ] && [ -d /usr/lib/i386-linux-gnu/wine/i386-windows ] || skip "no 32-bit Wine (scripts/setup --windows installs wine32:i386)"
    else
        export WINEARCH=win64
    fi
    WINEPREFIX="$(mktemp -d)"
    export WINEPREFIX WINEDEBUG=-all,err+module WINEDLLOVERRIDES="mscoree,mshtml=" HOME="$WINEPREFIX"
    trap 'wine_cleanup' EXIT
    wine_boot || skip "Wine could not make a $WINEARCH prefix here (three tries)"
    # Its processes (the desktop among them) started without a display: the
    # programs run next start them again on theirs.
    wineserver -k 2>/dev/null || true
}

# Makes the prefix $WINEPREFIX names (wineboot -i). That can fail at once
# while other prefixes start up on a busy machine, so a failure is tried
# twice more in a fresh folder before the machine is taken to be unable to;
# then what wineboot said last is printed and it returns 1.
wine_boot() {
    local log
    log="$(mktemp)"
    for _ in 1 2 3; do
        if timeout 180 wineboot -i >"$log" 2>&1; then
            rm -f "$log"
            return 0
        fi
        wineserver -k 2>/dev/null || true
        rm -rf "$WINEPREFIX"
        mkdir -p "$WINEPREFIX"
    done
    tail -5 "$log"
    rm -f "$log"
    return 1
}

# Extra clean-up steps of the script, run before the prefix goes.
wine_cleanup_steps=()
wine_cleanup() {
    local step
    for step in "${wine_cleanup_steps[@]}"; do eval "$step"; done
    wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
}

# Runs the rest of the command on a display of its own (Xvfb) when there is
# one to make, so that the windows platform plugin draws real windows; else
# with the offscreen plugin.
on_display() {
    if command -v xvfb-run >/dev/null; then
        xvfb-run -a -s "-screen 0 1600x1000x24" "$@"
    else
        QT_QPA_PLATFORM=offscreen "$@"
    fi
}
