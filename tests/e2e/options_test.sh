#!/usr/bin/env bash
# The text display options and the Screen key in the real program under Xvfb with two monitors:
# the options window opened from its menu item and driven through its controls, the display
# stretched over the second monitor and brought back, then a restart that shows every stored
# option applied.
# Usage: options_test.sh <parlent executable> <folder for screenshots>
set -uo pipefail
exe=$1
shots=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.sh"

begin_program_test "$exe" "$shots"
ini="$work/parlent.ini"

# The value line after a key's line in the settings file.
setting() { awk -v k="$1" 'NR % 2 == 1 && $0 == k { getline; print; exit }' "$ini"; }
expect_setting() {
    local got
    got=$(setting "$1")
    [ "$got" = "$2" ] || fail "setting $1 is '$got', not '$2'"
}
# Waits until the window's geometry reads "X Y WIDTH HEIGHT".
expect_geometry() {
    local id=$1 want=$2 got=""
    for _ in $(seq 50); do
        eval "$(xdotool getwindowgeometry --shell "$id")"
        got="$X $Y $WIDTH $HEIGHT"
        [ "$got" = "$want" ] && return 0
        sleep 0.1
    done
    fail "window $id is at $got, not $want"
}
# The colour of one pixel of the screen as "r,g,b".
pixel() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | tail -n 1 |
        sed -E 's/^[^(]*\(([0-9.]+),([0-9.]+),([0-9.]+).*/\1,\2,\3/'
}
expect_pixel() {
    local got
    got=$(pixel "$1" "$2")
    [ "$got" = "$3" ] || fail "$4: pixel $1,$2 is $got, not $3"
}
# Pixels of exactly this colour in a rectangle "WxH+X+Y".
count_colour() {
    import -window root -crop "$1" -depth 8 txt:- 2>/dev/null | grep -c "($2)"
}
click() {
    xdotool mousemove "$1" "$2" click 1
    sleep 0.15
}

start_program() {
    "$work/parlent" >"$work/out.log" 2>&1 &
    app_pid=$!
    main=$(wait_window 1) || fail "no main window titled 1"
    display=$(wait_window "Insert Display") || fail "no display window"
    eval "$(xdotool getwindowgeometry --shell "$main")"
    menubar=$((HEIGHT - 588))
    mainx=$X
    mainy=$Y
}

quit_program() {
    # The quit shortcut belongs to the main window's menu: the keys go to it as the focused
    # window (a key sent to a window that Qt does not hold active may be dropped).
    for _ in 1 2 3; do
        xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
        xdotool key ctrl+q
        for _ in $(seq 30); do
            kill -0 "$app_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -0 "$app_pid" 2>/dev/null || break
    done
    kill -0 "$app_pid" 2>/dev/null && fail "the program did not end"
    wait "$app_pid"
    local status=$?
    app_pid=""
    [ "$status" -eq 0 ] || fail "exit status $status"
}

# Options > Insert Options from the keyboard: the File menu, one menu to the right, its first
# item. Tried again when the menu opens late on a loaded machine.
insert_options() {
    local id=""
    for _ in 1 2 3; do
        xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
        xdotool key --window "$main" alt+f
        sleep 0.5
        xdotool key Right
        sleep 0.3
        xdotool key Return
        for _ in $(seq 30); do
            id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
            [ -n "$id" ] && break
            sleep 0.1
        done
        [ -n "$id" ] && break
        xdotool key Escape Escape
    done
    [ -n "$id" ] || fail "Insert Options showed no options window"
    echo "$id"
}

# Answers the colour picker that the button at x,y opens with an HTML colour.
pick_colour() {
    local x=$1 y=$2 title=$3 colour=$4 dialog=""
    click "$x" "$y"
    for _ in $(seq 50); do
        dialog=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1)
        [ -n "$dialog" ] && break
        sleep 0.1
    done
    [ -n "$dialog" ] || fail "no colour picker titled $title"
    xdotool windowactivate --sync "$dialog" 2>/dev/null || xdotool windowfocus --sync "$dialog"
    sleep 0.3
    xdotool key alt+h ctrl+a
    xdotool type --delay 10 "$colour"
    xdotool key Return
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "the colour picker $title did not close"
}

start_program
# The display's own place on the first monitor, where the Screen key brings it back to.
xdotool windowmove --sync "$display" 660 380 2>/dev/null || xdotool windowmove "$display" 660 380
expect_geometry "$display" "660 380 600 400"

options=$(insert_options "^Untitled\$")
xdotool windowmove --sync "$options" 0 390 2>/dev/null || xdotool windowmove "$options" 0 390
expect_geometry "$options" "0 390 592 406"
ox=0
oy=390

# Size: the bar starts at its minimum 10; its right arrow adds one a click.
for _ in $(seq 14); do
    click $((ox + 378 + 137 - 6)) $((oy + 253 + 11))
done
expect_setting text_size 24
[ "$(xdotool getwindowname "$options")" = 24 ] || fail "options title is not the size 24"
click $((ox + 386)) $((oy + 132)) # Bold
click $((ox + 386)) $((oy + 90))  # Background
click $((ox + 109)) $((oy + 107)) # Black
expect_setting text_bold true
expect_setting text_bgnd true
expect_setting keycolor 0
# The font's name typed into the combo box.
click $((ox + 418)) $((oy + 217))
xdotool key ctrl+a
xdotool type --delay 20 "Liberation Serif"
sleep 0.3
expect_setting text_font "Liberation Serif"
pick_colour $((ox + 412)) $((oy + 170)) "Select Text Color" "#00ff00"
pick_colour $((ox + 482)) $((oy + 170)) "Select Background Color" "#ffff00"
expect_setting text_color 65280
expect_setting bgnd_color 16776960
sleep 0.3
import -window root "$shots/options.png"

# Close hides the window; the menu shows the same one again.
click $((ox + 458 + 30)) $((oy + 364 + 11))
sleep 0.3
xdotool search --onlyvisible --name "^24\$" 2>/dev/null | grep -qx "$options" &&
    fail "Close left the options window shown"

# Screen: the display covers the second monitor; its place is stored.
screenx=$((mainx + 424 + 33))
screeny=$((mainy + menubar + 44 + 12))
click "$screenx" "$screeny"
expect_geometry "$display" "1280 0 1024 768"
expect_setting display1_left 660
expect_setting display1_top 380

# On the second screen the position bar stores what it sets: five page steps of 20.
again=$(insert_options "^24\$")
[ "$again" = "$options" ] || fail "Insert Options showed another window after Close"
for _ in $(seq 5); do
    click $((ox + 554)) $((oy + 260))
done
expect_setting text_top 100
sleep 0.5
import -window root "$shots/secondscreen.png"
expect_pixel $((1280 + 5)) 5 "0,0,0" "key colour on the second screen"
expect_pixel $((1280 + 40)) $((100 + 36)) "255,255,0" "box on the second screen"
green=$(count_colour "984x96+$((1280 + 30))+76" "0,255,0")
[ "$green" -gt 100 ] || fail "no green text on the second screen ($green pixels)"

# Screen again: back to the stored place at 600 x 400, the text where it was.
click "$screenx" "$screeny"
expect_geometry "$display" "660 380 600 400"
expect_setting text_top 100
quit_program

# A restart applies every stored option to the display, and the options window stays hidden.
start_program
for _ in $(seq 20); do
    xdotool search --onlyvisible --name "^24\$" >/dev/null 2>&1 || break
    sleep 0.1
done
xdotool search --onlyvisible --name "^24\$" >/dev/null 2>&1 && fail "options window shown"
xdotool windowmove --sync "$display" 660 380 2>/dev/null || xdotool windowmove "$display" 660 380
expect_geometry "$display" "660 380 600 400"
sleep 0.5
import -window root "$shots/restarted.png"
expect_pixel $((660 + 5)) $((380 + 5)) "0,0,0" "key colour after the restart"
expect_pixel $((660 + 40)) $((380 + 100 + 36)) "255,255,0" "box after the restart"
green=$(count_colour "560x96+$((660 + 20))+$((380 + 76))" "0,255,0")
[ "$green" -gt 100 ] || fail "no green text after the restart ($green pixels)"
for kv in "text_size 24" "text_bold true" "text_bgnd true" "keycolor 0" "text_top 100" \
    "text_font Liberation Serif" "text_color 65280" "bgnd_color 16776960"; do
    expect_setting "${kv%% *}" "${kv#* }"
done
[ "$(wc -l <"$ini")" -eq 256 ] || fail "parlent.ini is not 256 lines"
quit_program
echo "options test passed; screenshots in $shots"
