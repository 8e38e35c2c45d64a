# Helpers for a private JACK server with the dummy driver. Source it.

# True when the program would find a MIDI system: an ALSA sequencer or a running JACK server.
have_midi_system() {
    [ -e /dev/snd/seq ] && return 0
    jack_lsp >/dev/null 2>&1
}

# Starts `jackd -d dummy` under the server name $1 and exports JACK_DEFAULT_SERVER, so that every
# JACK client started afterwards from this shell uses it. Waits until it answers. With $2
# "realtime" the server and its clients' process threads run with realtime priority, as in a
# studio, where the machine allows it; JACK_MODE tells which mode the server runs in. With
# JACK_SYNC set the server waits for its clients each cycle (jackd -S), so a client that is late
# on a busy machine is not skipped for that cycle.
start_private_jack() {
    export JACK_DEFAULT_SERVER=$1
    JACK_MODE=non-realtime
    local mode=--no-realtime
    if [ "${2:-}" = realtime ] && chrt -f 1 true 2>/dev/null; then
        mode="-R -P 70"
        JACK_MODE=realtime
    fi
    # shellcheck disable=SC2086
    jackd $mode ${JACK_SYNC:+-S} -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 128 \
        >"${JACK_LOG:-/dev/null}" 2>&1 &
    JACKD_PID=$!
    for _ in $(seq 100); do
        jack_lsp >/dev/null 2>&1 && return 0
        kill -0 "$JACKD_PID" 2>/dev/null || break
        sleep 0.1
    done
    echo "jackd did not start" >&2
    return 1
}

stop_private_jack() {
    if [ -n "${JACKD_PID:-}" ]; then
        kill "$JACKD_PID" 2>/dev/null
        wait "$JACKD_PID" 2>/dev/null
    fi
    JACKD_PID=""
}
