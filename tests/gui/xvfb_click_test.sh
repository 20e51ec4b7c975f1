#!/usr/bin/env bash
# Starts the real demo on its own Xvfb display, waits for the painted window, checks
# that it shows what --screenshot renders headless, picks "2000" and pans with the real
# mouse (xdotool), clicks "Drag Crosshair" and checks the screen: the plot's surface, no
# silver pixel in its data area before the click, the plot's dotted silver crosshair
# after it; then turns the wheel a notch over the plot (the picture zooms) and right-
# clicks it (its menu shows, and Escape leaves the window as it was); the program still
# runs and reported nothing. The screen is read from Xvfb's
# frame buffer file (xvfb_screen.py).
#   xvfb_click_test.sh DEMO_PROGRAM WORK_DIR
set -euo pipefail
demo=$1
mkdir -p "$2"
work=$(mktemp -d "$2/xvfb.XXXXXX")
xvfb_pid=
demo_pid=
cleanup() {
    [ -n "$demo_pid" ] && kill "$demo_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -fbdir "$work" -nolisten tcp 3>"$work/display" \
    2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work"

"$demo" >"$work/demo.log" 2>&1 &
demo_pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name "Application of TContourPlot" | head -n1)
eval "$(xdotool getwindowgeometry --shell "$window")" # X, Y, WIDTH, HEIGHT
echo "window $window at $X,$Y size ${WIDTH}x$HEIGHT"
[ "$WIDTH" = 732 ] && [ "$HEIGHT" = 555 ] || { echo "unexpected client size"; exit 1; }

check=$(dirname "$0")/xvfb_screen.py
screen="$work/Xvfb_screen0"

# The headless picture of the window is the window: with the pointer off the window
# (Xvfb draws it into the screen), the client area equals --screenshot's PNG.
xdotool mousemove --sync 1200 1000
QT_QPA_PLATFORM=offscreen "$demo" --screenshot "$work/headless.png"
python3 "$check" same "$screen" "$X" "$Y" "$work/headless.png"

python3 "$check" silver "$screen" "$X" "$Y" 0 0

# "2000" (the last item of "Pivot Resolution", group at 168, 88 in 3 columns: column 2,
# row 1), then a pan with the real mouse: the first move with the button held anchors
# it at (301, 400); the next moves arrive while the long passes process messages (a
# move that comes while the previous one is handled is dropped); the last one, after a
# pause, ends it at (451, 340): 150 pixels right and 60 up.
xdotool mousemove --sync $((X + 295)) $((Y + 130)) click 1
xdotool mousemove --sync $((X + 300)) $((Y + 400)) mousedown 1
sleep 0.3
xdotool mousemove --sync $((X + 301)) $((Y + 400))
sleep 0.5
for i in $(seq 1 30); do xdotool mousemove $((X + 300 + i * 5)) $((Y + 400 - i * 2)); done
sleep 0.5
xdotool mousemove --sync $((X + 451)) $((Y + 340))
sleep 0.5
xdotool mouseup 1
xdotool mousemove --sync 1200 1000
python3 "$check" differs "$screen" "$X" "$Y" "$work/headless.png" 10000
# At (190, 232), where the start showed x = 2, y = 4 (z = 8), now lies x = 2 - 150 *
# 25.2 / 525 = -5.2, y = 4 + 60 * 10.4 / 332 = 5.9: z = -30, below IsoLow, the first
# colour of the map.
python3 "$check" pixel "$screen" "$X" "$Y" 190 232 200040
python3 "$check" silver "$screen" "$X" "$Y" 0 0
# "Drag Crosshair", the fourth item of "Mouse Action" (group at 8, 8; items 21 pixels
# high below the caption): its caption lies at about (48, 98) of the client area.
xdotool mousemove --sync $((X + 48)) $((Y + 98)) click 1
python3 "$check" silver "$screen" "$X" "$Y" 300 1000000
echo "crosshair shown after the click"
# Back to 50 pivots ("50", column 0, row 2 of "Pivot Resolution") for quick passes,
# then a wheel notch up over the plot (button 4): the view zooms in, the window changes.
xdotool mousemove --sync $((X + 190)) $((Y + 148)) click 1
python3 "$check" save "$screen" "$X" "$Y" "$WIDTH" "$HEIGHT" "$work/before-wheel.png"
xdotool mousemove --sync $((X + 300)) $((Y + 350)) click 4
python3 "$check" differs "$screen" "$X" "$Y" "$work/before-wheel.png" 10000
echo "the wheel zoomed the plot"
sleep 1
xdotool mousemove --sync 1200 1000
python3 "$check" save "$screen" "$X" "$Y" "$WIDTH" "$HEIGHT" "$work/before-menu.png"
# A right click on the plot opens its context menu over the window; Escape closes it
# and the window is as before (the click moved nothing).
xdotool mousemove --sync $((X + 300)) $((Y + 350)) click 3
python3 "$check" differs "$screen" "$X" "$Y" "$work/before-menu.png" 1000
echo "the context menu opened"
xdotool key Escape
xdotool mousemove --sync 1200 1000
python3 "$check" same "$screen" "$X" "$Y" "$work/before-menu.png"
kill -0 "$demo_pid" || { echo "the demo ended"; exit 1; }
# Nothing went wrong on the way: the program reported no exception.
if [ -s "$work/demo.log" ]; then
    echo "the demo wrote:"
    cat "$work/demo.log"
    exit 1
fi
