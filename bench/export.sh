#!/usr/bin/env bash
# Times the whole `masuwaku --export` process (median of several runs) and reports file sizes.
# Usage: bench/export.sh [build dir]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
exe="$top/${1:-build}/src/app/masuwaku"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
runs=15

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

measure() {
    local name=$1; shift
    "$exe" "$@" >/dev/null 2>&1 # warm the font cache
    for _ in $(seq $runs); do
        local t0 t1
        t0=$(date +%s%N)
        "$exe" "$@" >/dev/null 2>&1
        t1=$(date +%s%N)
        echo $(( (t1 - t0) / 1000 ))
    done | median | awk -v n="$name" '{printf "%-28s median %6.1f ms\n", n, $1 / 1000}'
}

measure "400 to PDF" --export "$out/s400.pdf"
measure "400 to SVG" --export "$out/s400.svg"
measure "landscape side 5 to PDF" --export "$out/l5.pdf" --layout landscape --cell 5
measure "landscape side 5 to SVG" --export "$out/l5.svg" --layout landscape --cell 5
for f in s400.pdf s400.svg l5.pdf l5.svg; do
    printf '%-28s %8d bytes\n' "$f" "$(stat -c %s "$out/$f")"
done
