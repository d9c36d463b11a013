#!/usr/bin/env bash
# Start-up of the windows: the time from launching the program to its main window mapped on the
# X server (the splash takes one second of it by design), and the resident memory of the main
# window once it sits idle. Runs itself under Xvfb when there is no display.
# Usage: bench/launch.sh [build dir]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
builddir="${1:-build}"
exe="$top/$builddir/src/app/masuwaku"
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$builddir"
fi

runs=7
idle=3 # seconds before memory is read
title='原稿用紙自動作成  Masuwaku'
# A runtime folder of our own keeps the single-copy lock away from a copy the user runs.
runtime="$(mktemp -d)"
chmod 700 "$runtime"
pid=
cleanup() {
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
    rm -rf "$runtime"
}
trap cleanup EXIT

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

mainwindow() { # the X window id of the mapped main window, if any
    local id
    id=$(xwininfo -root -tree 2>/dev/null | grep -F "\"$title\"" | awk '{print $1}' | head -n1)
    [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q 'IsViewable'
}

XDG_RUNTIME_DIR="$runtime" "$exe" >/dev/null 2>&1 & # warm the font and icon caches
pid=$!
until mainwindow; do sleep 0.005; done
kill "$pid"; wait "$pid" 2>/dev/null || true; pid=

times=()
rss=()
for _ in $(seq $runs); do
    t0=$(date +%s%N)
    XDG_RUNTIME_DIR="$runtime" "$exe" >/dev/null 2>&1 &
    pid=$!
    until mainwindow; do sleep 0.005; done
    t1=$(date +%s%N)
    times+=($(( (t1 - t0) / 1000000 )))
    sleep "$idle"
    rss+=("$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")")
    kill "$pid"; wait "$pid" 2>/dev/null || true; pid=
done

t=$(printf '%s\n' "${times[@]}" | median)
tmax=$(printf '%s\n' "${times[@]}" | sort -n | tail -n1)
m=$(printf '%s\n' "${rss[@]}" | median)
printf 'launch to main window shown   median %5d ms  max %5d ms  (%d runs; target <= 1200 ms)\n' \
    "$t" "$tmax" "$runs"
awk -v m="$m" 'BEGIN {printf "resident memory, idle window  median %5.1f MB  (target < 150 MB)\n", m / 1024}'
