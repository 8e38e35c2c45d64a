# Helpers to run the real program under a private X server. Source it; it sets DISPLAY.

# Starts Xvfb on the first free display from :91 on; two monitors side by side (1280x800 and
# 1024x768), which Qt sees as two screens.
start_xvfb() {
    local n=91
    while [ -e "/tmp/.X${n}-lock" ] || [ -e "/tmp/.X11-unix/X${n}" ]; do
        n=$((n + 1))
    done
    Xvfb ":$n" -screen 0 2304x800x24 -noreset -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 100); do
        xdpyinfo >/dev/null 2>&1 && break
        sleep 0.1
    done
    xrandr --setmonitor LEFT 1280/338x800/211+0+0 screen >/dev/null 2>&1 || true
    xrandr --setmonitor RIGHT 1024/270x768/203+1280+0 none >/dev/null 2>&1 || true
}

stop_xvfb() {
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
}

# Waits until a window with this exact title exists; prints its id.
wait_window() {
    local title=$1 id
    for _ in $(seq 150); do
        id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# The common start of a program test: a work folder holding a copy of the program (its settings
# file lies beside it), the screenshot folder, a private X server, the test JACK server's
# runtime folder (or one of our own), and a cleanup that ends the program ($app_pid) and the
# server. Sets work and app_pid; fail reports and ends the test.
# Usage: begin_program_test <parlent executable> <folder for screenshots>
begin_program_test() {
    work=$(mktemp -d)
    app_pid=""
    trap 'end_program_test' EXIT
    mkdir -p "$2"
    cp "$1" "$work/parlent"
    start_xvfb
    if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
        export XDG_RUNTIME_DIR="$work/runtime"
        mkdir -m 0700 "$XDG_RUNTIME_DIR"
    fi
    export QT_QPA_PLATFORM=xcb
}

end_program_test() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    stop_xvfb
    rm -rf "$work"
}

fail() {
    echo "FAIL: $*"
    [ -f "$work/out.log" ] && cat "$work/out.log"
    exit 1
}
