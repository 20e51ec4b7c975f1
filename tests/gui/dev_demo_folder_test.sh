#!/usr/bin/env bash
# ./dev.sh demo from the user's side, in a copy of dev.sh beside stand-ins for what it
# calls: the demo runs in the caller's folder (so that --screenshot window.png lands
# there, not in the repository), and a machine without a display hears so before any
# package is installed or anything is built.
#   dev_demo_folder_test.sh DEV_SH
set -uo pipefail
dev=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# The repository copy: dev.sh and a demo program that reports where it ran.
mkdir -p "$work/repo/build/bin" "$work/caller" "$work/tools"
cp "$dev" "$work/repo/dev.sh"
cat >"$work/repo/build/bin/contourplot-demo" <<'DEMO'
#!/bin/sh
pwd >"$DEMO_LOG"
echo "$@" >>"$DEMO_LOG"
DEMO
chmod +x "$work/repo/build/bin/contourplot-demo"
# Stand-ins: every package is missing, and installing or building only leaves a note.
for tool in dpkg-query; do
    printf '#!/bin/sh\nexit 1\n' >"$work/tools/$tool"
done
for tool in apt-get sudo cmake; do
    printf '#!/bin/sh\necho "%s $*" >>"$TOOL_LOG"\n' "$tool" >"$work/tools/$tool"
done
chmod +x "$work/tools/"*
export PATH="$work/tools:$PATH" DEMO_LOG="$work/demo.log" TOOL_LOG="$work/tools.log"

# 1. --screenshot with a relative name from another folder.
(cd "$work/caller" && "$work/repo/dev.sh" demo --screenshot window.png >/dev/null 2>&1)
if [ "$(head -n1 "$work/demo.log" 2>/dev/null)" != "$work/caller" ]; then
    echo "the demo ran in '$(head -n1 "$work/demo.log" 2>/dev/null)', not in the caller's folder"
    failed=1
fi
if [ "$(sed -n 2p "$work/demo.log" 2>/dev/null)" != "--screenshot window.png" ]; then
    echo "the demo got '$(sed -n 2p "$work/demo.log")'"
    failed=1
fi

# 2. No display: status 1, and nothing installed or built first.
rm -f "$work/tools.log"
out=$(cd "$work/caller" && env -u DISPLAY -u WAYLAND_DISPLAY "$work/repo/dev.sh" demo 2>&1)
status=$?
if [ "$status" -ne 1 ] || [[ "$out" != *"no display"* ]]; then
    echo "without a display: status $status, said: $out"
    failed=1
fi
if [ -s "$work/tools.log" ]; then
    echo "without a display it still ran:"
    cat "$work/tools.log"
    failed=1
fi
[ "$failed" = 0 ] && echo "the demo runs in the caller's folder; no display is reported first"
exit $failed
