#!/usr/bin/env bash
# A private JACK server with the dummy driver, for the tests that send and receive MIDI.
#
#   jackserver.sh start|stop|kill <server name> <runtime folder>
#
# start: starts jackd under that name (stopping one left over by an aborted run) and returns
#        once the server answers; stop: ends it; kill: ends it abruptly, as a crash would.
# The server's log and process id live in the runtime folder, made private (0700).
set -u
action=${1:?action} server=${2:?server name} runtime=${3:?runtime folder}

mkdir -p "$runtime" && chmod 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime" JACK_DEFAULT_SERVER="$server" JACK_NO_START_SERVER=1
pidfile="$runtime/jackd-$server.pid"
log="$runtime/jackd-$server.log"

answers() { jack_lsp -s "$server" >/dev/null 2>&1; }

# A killed jackd may stay a zombie when nobody reaps it: that counts as gone.
running() {
    [ -r "/proc/$1/stat" ] && ! grep -q '^[0-9]* (.*) Z ' "/proc/$1/stat"
}

end() {
    local signal=$1 pid
    [ -f "$pidfile" ] || return 0
    pid=$(cat "$pidfile")
    if running "$pid"; then
        kill "-$signal" "$pid" 2>/dev/null
        for _ in $(seq 100); do
            running "$pid" || break
            sleep 0.1
        done
        running "$pid" && kill -KILL "$pid" 2>/dev/null
    fi
    rm -f "$pidfile"
}

# A server that died without cleaning up leaves its socket and semaphores behind, and jackd
# then believes it is still running.
clearstale() {
    answers && return 0
    rm -f "/dev/shm/jack_${server}_$(id -u)_"* "/dev/shm/jack_sem.$(id -u)_${server}_"*
}

case $action in
start)
    end TERM
    clearstale
    rm -f "$pidfile"
    # A shell of its own waits for jackd: where nobody reaps orphans, a killed jackd would stay a
    # zombie that keeps its name registered, and no new server could take the name.
    # Synchronous (-S): the server waits for its clients each cycle, so a client that a busy
    # machine runs late is not skipped for that cycle and loses no MIDI the tests count on.
    setsid bash -c 'jackd -n "$1" --no-realtime -S -d dummy -r 48000 -p 512 &
                    echo $! >"$2"
                    wait' jackd "$server" "$pidfile" >"$log" 2>&1 </dev/null &
    for _ in $(seq 50); do
        [ -s "$pidfile" ] && break
        sleep 0.1
    done
    pid=$(cat "$pidfile" 2>/dev/null)
    for _ in $(seq 200); do
        if answers; then
            echo "jackd $server running (pid $pid)"
            exit 0
        fi
        [ -n "$pid" ] && running "$pid" || break
        sleep 0.1
    done
    echo "jackd $server did not start:" >&2
    cat "$log" >&2
    end KILL
    exit 1
    ;;
stop) end TERM ;;
kill) end KILL ;;
*)
    echo "unknown action $action" >&2
    exit 2
    ;;
esac
