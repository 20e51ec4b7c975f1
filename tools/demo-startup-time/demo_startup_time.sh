#!/usr/bin/env bash
# Times the demo program from its start to a painted window, as a whole process: each
# run starts build/bin/contourplot-demo --screenshot, which creates the application,
# builds the window from its description, shows and paints it (the first estimation
# pass included), grabs the client area, writes it as PNG and exits. So a run is an
# upper bound of the start-up to the first painted window. With --xvfb the program runs
# on a private Xvfb display (the window is created, mapped and painted on a real X
# server); otherwise on Qt's offscreen platform. Prints the minimum, median and maximum
# in milliseconds.
#   demo_startup_time.sh [--xvfb] [DEMO_PROGRAM] [RUNS]
set -euo pipefail
xvfb=false
if [ "${1:-}" = --xvfb ]; then
    xvfb=true
    shift
fi
demo=${1:-"$(dirname "$0")/../../build/bin/contourplot-demo"}
runs=${2:-15}
work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR="$work"
chmod 700 "$work"
if $xvfb; then
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$(head -n1 "$work/display")" QT_QPA_PLATFORM=xcb
else
    export QT_QPA_PLATFORM=offscreen
fi
times=()
for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$demo" --screenshot "$work/shot.png" >/dev/null 2>&1
    end=$(date +%s%N)
    times+=($(((end - start) / 1000)))
done
printf '%s\n' "${times[@]}" | sort -n | awk -v runs="$runs" -v where="$QT_QPA_PLATFORM" '
    { t[NR] = $1 }
    END {
        printf "%s, runs %d: min %.1f ms, median %.1f ms, max %.1f ms\n", where, runs,
               t[1] / 1000, t[int((NR + 1) / 2)] / 1000, t[NR] / 1000
    }'
