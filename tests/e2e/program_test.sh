#!/usr/bin/env bash
# The whole program as a real process under Xvfb: start-up, an SRT import through the menu and
# the file dialog, test mode driving the display, and the exit status when the window closes.
# Usage: program_test.sh <parlent executable> <folder for screenshots> <keypicture executable>
set -uo pipefail
exe=$1
shots=$2
keypicture=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.sh"

begin_program_test "$exe" "$shots"
cat > "$work/cues.srt" <<'SRT'
1
00:00:00,000 --> 00:00:30,000
WWWWWWWWWWWWWWWWWWWWWWWWW
MMMMMMMMMMMMMMMMMMMMMMMMM

2
00:00:31,000 --> 00:00:40,000
Second cue
SRT

"$work/parlent" >"$work/out.log" 2>&1 &
app_pid=$!

main=$(wait_window 1) || fail "no main window titled 1"
display=$(wait_window "Insert Display") || fail "no display window"
# Without a window manager both windows open at the top left; move the display beside the
# main window so that both can be seen.
xdotool windowmove --sync "$display" 820 0 2>/dev/null || xdotool windowmove "$display" 820 0
sleep 0.5

# First start: the settings file holds the missing encoding.
[ "$(wc -l <"$work/parlent.ini")" -eq 256 ] || fail "parlent.ini is not 256 lines"
[ "$(sed -n 1p "$work/parlent.ini")" = kencoding ] || fail "first key is not kencoding"
[ "$(sed -n 2p "$work/parlent.ini")" = -1 ] || fail "kencoding is not -1"

eval "$(xdotool getwindowgeometry --shell "$main")"
[ "$WIDTH" -eq 800 ] || fail "main window is $WIDTH wide"
menubar=$((HEIGHT - 588))
[ "$menubar" -gt 10 ] && [ "$menubar" -lt 60 ] || fail "main window is $HEIGHT high"
mainx=$X
mainy=$Y
import -window root "$shots/startup.png"

# Whether the main window's key at (left, top), width x height and lit, shows this caption: its
# pixels on the screen against the same key drawn by our own widget on this display. Only what
# lies inside the outline is compared; the corners show what is behind the key.
key_shows() {
    local caption=$1 left=$2 top=$3 width=$4 height=$5 inner diff
    inner="$((width - 4))x$((height - 4))"
    "$keypicture" "$caption" "$width" "$height" 1 "$work/expected.png" ||
        fail "keypicture could not draw \"$caption\""
    convert "$work/expected.png" -crop "$inner+2+2" +repage -alpha off "$work/expected-in.png"
    import -window root -crop "$inner+$((mainx + left + 2))+$((mainy + menubar + top + 2))" \
        +repage "$work/shown-in.png"
    diff=$(compare -metric AE "$work/expected-in.png" "$work/shown-in.png" null: 2>&1)
    echo "key \"$caption\": $diff pixels differ" >>"$work/keys.log"
    [ "$diff" = 0 ]
}

# The In key opens the keypad; a time typed on it and confirmed with Return shows on the key.
key_shows 00:00:00:00 164 13 80 22 || fail "the In key does not show 00:00:00:00 at start-up"
xdotool mousemove $((mainx + 164 + 40)) $((mainy + menubar + 13 + 11)) click 1
keypad=$(wait_window Keyboard) || fail "no keypad from the In key"
sleep 0.3
import -window root "$shots/keypad.png"
# The keypad opens with its cursor on the minutes: 1 and 2 fill them, Right skips the tens of
# the seconds, 3 goes into their units. The keys go to the keypad window alone, once: xdotool
# reports a failure for keys sent to a window even when they arrived, and typing them again would
# put them into whatever has the focus once the keypad has closed.
xdotool key --window "$keypad" 1 2 Right 3 Return 2>/dev/null || true
for _ in $(seq 50); do
    xdotool search --onlyvisible --name "^Keyboard\$" >/dev/null 2>&1 || break
    sleep 0.1
done
xdotool search --onlyvisible --name "^Keyboard\$" >/dev/null 2>&1 && fail "the keypad stayed open"
sleep 0.3
import -window root "$shots/afterkeypad.png"
key_shows 00:12:03:00 164 13 80 22 ||
    fail "the In key does not show the typed 00:12:03:00 ($(tail -n 1 "$work/keys.log"))"

# Text pixels inside the display window's text area, whatever the stored text colour: those
# that are not the blue key colour of a first start. The shown text changes them.
count_text() {
    local g
    g=$(xdotool getwindowgeometry --shell "$display")
    eval "$g"
    import -window root -crop "560x200+$((X + 20))+$((Y + 100))" -depth 8 txt:- 2>/dev/null |
        grep -v '^#' | grep -vc '(0,0,255)'
}
text_before=$(count_text)

# File > Import > SRT from the keyboard, then the path typed into the file dialog. The menu
# may open late on a loaded machine: try the keys again when no dialog comes.
dialog=""
for _ in 1 2 3; do
    xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
    xdotool key --window "$main" alt+f
    sleep 0.5
    xdotool key Up Right Return
    for _ in $(seq 30); do
        dialog=$(xdotool search --onlyvisible --name "Open File|Import|Open" 2>/dev/null |
            grep -v "^$main\$" | grep -v "^$display\$" | head -n 1)
        [ -n "$dialog" ] && break
        sleep 0.1
    done
    [ -n "$dialog" ] && break
    xdotool key Escape Escape
done
[ -n "$dialog" ] || fail "no open-file dialog"
sleep 0.3
xdotool type --delay 5 "$work/cues.srt"
xdotool key Return
for _ in $(seq 50); do
    xdotool search --onlyvisible --name "Open File" >/dev/null 2>&1 || break
    sleep 0.1
done
sleep 0.5
import -window root "$shots/imported.png"

# The Test key: the position runs and the display shows the first cue's text.
xdotool mousemove $((mainx + 497 + 25)) $((mainy + menubar + 14 + 12)) click 1
sleep 1.5
import -window root "$shots/testmode.png"
text_after=$(count_text)
[ "$text_after" -ne "$text_before" ] ||
    fail "the display did not change in test mode ($text_before text pixels)"

# Closing the main window ends the program with status 0.
xdotool key --window "$main" ctrl+q
for _ in $(seq 50); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$app_pid" 2>/dev/null; then
    fail "the program did not end"
fi
wait "$app_pid"
status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "exit status $status"
echo "program test passed; screenshots in $shots"
