#!/usr/bin/env bash
# Starts the real demo on its own Xvfb display, waits for the painted window, checks
# that it shows what --screenshot renders headless, clicks "Drag Crosshair" with the
# real mouse (xdotool) and checks the screen: the plot's surface, no silver pixel in its
# data area before the click, the plot's dotted silver crosshair after it. The screen is
# read from Xvfb's frame buffer file (xvfb_screen.py).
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
# "Drag Crosshair", the fourth item of "Mouse Action" (group at 8, 8; items 21 pixels
# high below the caption): its caption lies at about (48, 98) of the client area.
xdotool mousemove --sync $((X + 48)) $((Y + 98)) click 1
python3 "$check" silver "$screen" "$X" "$Y" 300 1000000
echo "crosshair shown after the click"
