#!/usr/bin/env bash
# Developer entry point.
#   ./dev.sh build   configure and build into build/
#   ./dev.sh demo    build, then start the demo window
#   ./dev.sh test    build (plain and with ASan+UBSan), then run every test with CTest;
#                    then the parallel contour tests built with ThreadSanitizer
#   ./dev.sh bench   build with optimisation, then run the benchmarks
# KVT_JOBS=N limits the build and the test run to N parallel jobs (all cores by default).
# Each command first installs the Debian packages that are missing.
set -euo pipefail
# The caller's folder: the demo runs there, so that relative paths of its options
# (--screenshot window.png) mean what they say.
caller=$(pwd)
cd "$(dirname "$0")"
root=$(pwd)

packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev
    libfreetype-dev libfontconfig-dev fonts-liberation
    libpng-dev libjpeg62-turbo-dev libgif-dev
    libcairo2-dev librsvg2-bin poppler-utils
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth xdotool
    locales-all
)

# KVT_JOBS caps the parallel build and test jobs (several builds sharing one machine).
jobs=${KVT_JOBS:-$(nproc 2>/dev/null || echo 2)}

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "dev.sh: installing ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    if ! "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; then
        "${sudo[@]}" apt-get update
        "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
    fi
}

# configure_and_build DIR BUILD_TYPE [cmake options...]
configure_and_build() {
    local dir=$1 type=$2
    shift 2
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

build_plain() { configure_and_build "$root/build" RelWithDebInfo "$@"; }
build_sanitized() { configure_and_build "$root/build/asan" Debug -DKVT_SANITIZE=ON -DKVT_BENCH=OFF; }
# ThreadSanitizer: only the chart tests, whose parallel passes it watches.
build_thread_sanitized() {
    cmake -S "$root" -B "$root/build/tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DKVT_SANITIZE_THREAD=ON -DKVT_BENCH=OFF >/dev/null
    cmake --build "$root/build/tsan" -j "$jobs" --target tests-chart
}

run_tests() {
    local dir=$1
    (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 600)
}

cmd=${1:-}
case "$cmd" in
build)
    install_missing
    build_plain
    ;;
demo)
    shift
    # A window needs a display; a picture (--screenshot, --export, --help) does not.
    # Checked before anything is installed or built, so that the advice comes at once.
    needs_display=0
    if [[ " $* " != *" --screenshot "* ]] && [[ " $* " != *" --export "* ]] &&
        [[ " $* " != *" --export-window "* ]] && [[ " $* " != *" --help "* ]]; then
        needs_display=1
        advice="Run it on a desktop, or through a virtual display: xvfb-run -a ./dev.sh demo,
or save a picture of the window without one: ./dev.sh demo --screenshot window.png"
        if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
            printf 'dev.sh: no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so the window\ncannot open. %s\n' "$advice" >&2
            exit 1
        fi
    fi
    # An X display that is named but cannot be reached (a stale DISPLAY, an SSH session
    # without forwarding) would only get Qt's platform plugin error. xdotool asks it;
    # where it is not installed yet, the question waits for the installation.
    display_reachable() {
        [ -n "${WAYLAND_DISPLAY:-}" ] && return 0
        xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
        printf 'dev.sh: the display DISPLAY=%s cannot be opened, so the window cannot open.\n%s\n' "$DISPLAY" "$advice" >&2
        exit 1
    }
    if [ "$needs_display" = 1 ] && command -v xdotool >/dev/null; then
        display_reachable
        needs_display=0
    fi
    install_missing
    if [ "$needs_display" = 1 ]; then display_reachable; fi
    build_plain
    cd "$caller"
    exec "$root/build/bin/contourplot-demo" "$@"
    ;;
test)
    install_missing
    build_plain
    run_tests "$root/build"
    build_sanitized
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    run_tests "$root/build/asan"
    build_thread_sanitized
    TSAN_OPTIONS=halt_on_error=1 "$root/build/tsan/bin/tests-chart" \
        --gtest_filter='ContourThreads.*:ContourColumnEvent.*:ContourPassChanges.*:*FastPathMatchesReference*/ColorSurf*'
    ;;
bench)
    install_missing
    build_plain
    shift
    for b in "$root"/build/bin/bench-*; do
        [ -x "$b" ] || continue
        echo "== $(basename "$b")"
        "$b" "$@"
    done
    ;;
*)
    echo "usage: ./dev.sh build|demo|test|bench" >&2
    exit 2
    ;;
esac
