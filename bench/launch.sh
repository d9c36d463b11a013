#!/usr/bin/env bash
# Start-up of the windows: the time from launching the program to its main window mapped on the
# X server (the splash takes one second of it by design), and the resident memory of the main
# window once it sits idle. Runs itself under Xvfb when there is no display.
# Usage: bench/launch.sh [build dir, relative to the source tree or absolute]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
builddir="${1:-build}"
case "$builddir" in
/*) ;;
*) builddir="$top/$builddir" ;;
esac
exe="$builddir/src/app/masuwaku"
if [ ! -x "$exe" ]; then
    echo "launch.sh: no program at $exe" >&2
    exit 1
fi
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$builddir"
fi

runs=7
idle=3 # seconds before memory is read
title='原稿用紙自動作成  Masuwaku'
work="$(mktemp -d)"
# Folders of our own keep the single-copy lock away from a copy the user runs, and the user's
# lists out of reach.
runtime="$work/runtime"
mkdir -m 700 "$runtime"
pid=
xevpid=
readerpid=
cleanup() {
    for p in "$pid" "$readerpid" "$xevpid"; do
        if [ -n "$p" ]; then kill "$p" 2>/dev/null || true; fi
    done
    rm -rf "$work"
}
trap cleanup EXIT

# Every window mapped on the screen, with the time it was mapped: xev reports the event as it
# happens, so the time does not depend on how often we look.
mkfifo "$work/events"
stdbuf -oL xev -root -event substructure >"$work/events" 2>/dev/null &
xevpid=$!
while IFS= read -r line; do
    case "$line" in
    MapNotify*) mapped=$(date +%s%N) ;;
    *"event 0x"*"window 0x"*)
        if [ -n "${mapped:-}" ]; then
            window=${line#*window }
            echo "$mapped ${window%%,*}"
            mapped=
        fi
        ;;
    esac
done <"$work/events" >"$work/maps" &
readerpid=$!
sleep 0.5

mainwindow() { # prints the main window's id once it is mapped
    local id
    id=$(xwininfo -root -tree 2>/dev/null | grep -F "\"$title\"" | awk '{print $1}' | head -n1)
    [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q 'IsViewable' && echo "$id"
}

launch() { # starts the program; elapsed: the milliseconds until its main window was mapped
    local t0 id deadline mapped
    elapsed=
    t0=$(date +%s%N)
    XDG_RUNTIME_DIR="$runtime" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" \
        "$exe" >/dev/null 2>&1 &
    pid=$!
    sleep 1 # the splash's second: looking then would only slow the program down
    deadline=$(($(date +%s) + 30))
    until id=$(mainwindow); do
        if ! kill -0 "$pid" 2>/dev/null || [ "$(date +%s)" -ge "$deadline" ]; then
            echo "launch.sh: the main window never showed" >&2
            exit 1
        fi
        sleep 0.05
    done
    sleep 0.1
    mapped=$(awk -v id="$id" -v t0="$t0" '$2 == id && $1 > t0 {t = $1} END {print t}' "$work/maps")
    if [ -z "$mapped" ]; then
        echo "launch.sh: no map event seen for the main window" >&2
        exit 1
    fi
    elapsed=$(((mapped - t0) / 1000000))
}

stop() {
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=
}

launch # warms the font and icon caches
stop

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
times=()
rss=()
for _ in $(seq $runs); do
    launch
    times+=("$elapsed")
    sleep "$idle"
    rss+=("$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")")
    stop
done

t=$(printf '%s\n' "${times[@]}" | median)
tmax=$(printf '%s\n' "${times[@]}" | sort -n | tail -n1)
m=$(printf '%s\n' "${rss[@]}" | median)
echo "launch times (ms): ${times[*]}"
printf 'launch to main window shown   median %5d ms  max %5d ms  (%d runs; target <= 1200 ms)\n' \
    "$t" "$tmax" "$runs"
awk -v m="$m" 'BEGIN {printf "resident memory, idle window  median %5.1f MB  (target < 150 MB)\n", m / 1024}'
