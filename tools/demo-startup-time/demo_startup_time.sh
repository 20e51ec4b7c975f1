#!/usr/bin/env bash
# Times the demo program from its start to a painted window, as a whole process: each
# run starts build/bin/contourplot-demo --screenshot, which creates the application,
# builds the window from its description, shows and paints it (the first estimation
# pass included), grabs the client area, writes it as PNG and exits. So a run is an
# upper bound of the start-up to the first painted window. Prints every run and the
# median in milliseconds.
#   demo_startup_time.sh [DEMO_PROGRAM] [RUNS]
set -euo pipefail
demo=${1:-"$(dirname "$0")/../../build/bin/contourplot-demo"}
runs=${2:-15}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$work"
times=()
for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$demo" --screenshot "$work/shot.png" >/dev/null 2>&1
    end=$(date +%s%N)
    times+=($(((end - start) / 1000)))
done
printf '%s\n' "${times[@]}" | sort -n | awk -v runs="$runs" '
    { t[NR] = $1 }
    END {
        printf "runs %d: min %.1f ms, median %.1f ms, max %.1f ms\n", runs, t[1] / 1000,
               t[int((NR + 1) / 2)] / 1000, t[NR] / 1000
    }'
