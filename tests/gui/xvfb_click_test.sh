#!/usr/bin/env bash
# Starts the real demo on its own Xvfb display, waits for the painted window, clicks
# "Drag Crosshair" with the real mouse (xdotool) and checks the screen: the plot's
# surface, no silver pixel in its data area before the click, the plot's dotted silver
# crosshair after it.
# The screen is read from Xvfb's frame buffer file (XWD format).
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

# silver_in_plot MIN MAX: waits (up to 10 s) until the number of silver pixels in the
# plot's data area lies in MIN..MAX and the plot's surround shows its wind colour.
silver_in_plot() {
    python3 - "$work/Xvfb_screen0" "$X" "$Y" "$1" "$2" <<'PY'
import struct, sys, time
path, wx, wy, lo, hi = sys.argv[1], *map(int, sys.argv[2:])
for attempt in range(100):
    data = open(path, "rb").read()
    h = struct.unpack(">25I", data[:100])
    header, ncolors, bpl, bpp, order = h[0], h[19], h[12], h[11], h[7]
    assert bpp == 32, bpp
    base = header + 12 * ncolors
    def pixel(x, y):
        at = base + (wy + y) * bpl + (wx + x) * 4
        return struct.unpack("<I" if order == 0 else ">I", data[at:at + 4])[0] & 0xFFFFFF
    surround = pixel(5, 175)
    # The contour plot's surface: "Saddle" far above IsoHigh at the top right takes the
    # last colour of the rainbow map.
    surface = pixel(540, 200)
    silver = sum(pixel(x, y) == 0xC0C0C0 for y in range(196, 516) for x in range(42, 522))
    if surround == 0xC0DCC0 and surface == 0x400000 and lo <= silver <= hi:
        print("silver pixels in the plot:", silver)
        sys.exit(0)
    time.sleep(0.1)
print("surround %06X, surface %06X, silver pixels %d, wanted %d..%d" %
      (surround, surface, silver, lo, hi))
sys.exit(1)
PY
}

silver_in_plot 0 0
# "Drag Crosshair", the fourth item of "Mouse Action" (group at 8, 8; items 21 pixels
# high below the caption): its caption lies at about (48, 98) of the client area.
xdotool mousemove --sync $((X + 48)) $((Y + 98)) click 1
silver_in_plot 300 1000000
echo "crosshair shown after the click"
