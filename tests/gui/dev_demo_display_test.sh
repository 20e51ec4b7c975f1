#!/usr/bin/env bash
# ./dev.sh demo on a machine where the window cannot open: without a display, and with
# a display that is named but not there. Each case must end with status 1 and advice
# naming both ways out (a virtual display, or a picture with --screenshot), before
# anything is built or started.
#   dev_demo_display_test.sh DEV_SH
set -uo pipefail
dev=$1
failed=0
# case NAME EXPECTED_TEXT ENV...
check() {
    local name=$1 expected=$2
    shift 2
    local out status
    out=$(env "$@" "$dev" demo 2>&1 >/dev/null)
    status=$?
    for text in "$expected" "xvfb-run -a ./dev.sh demo" "./dev.sh demo --screenshot"; do
        if [[ "$out" != *"$text"* ]]; then
            echo "$name: '$text' missing from: $out"
            failed=1
        fi
    done
    if [ "$status" -ne 1 ]; then
        echo "$name: status $status instead of 1"
        failed=1
    fi
    echo "$name: status $status"
}
check "no display" "no display" -u DISPLAY -u WAYLAND_DISPLAY
# No X server listens on display 987 here (its socket would be /tmp/.X11-unix/X987).
[ -e /tmp/.X11-unix/X987 ] || check "display not there" "DISPLAY=:987 cannot be opened" \
    -u WAYLAND_DISPLAY DISPLAY=:987
exit $failed
