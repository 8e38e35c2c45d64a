# Helpers for a private JACK server with the dummy driver. Source it.

# True when the program would find a MIDI system: an ALSA sequencer or a running JACK server.
have_midi_system() {
    [ -e /dev/snd/seq ] && return 0
    jack_lsp >/dev/null 2>&1
}

# Starts `jackd -d dummy` under the server name $1 and exports JACK_DEFAULT_SERVER, so that every
# JACK client started afterwards from this shell uses it. Waits until it answers.
start_private_jack() {
    export JACK_DEFAULT_SERVER=$1
    jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 128 \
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
