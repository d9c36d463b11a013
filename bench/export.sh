#!/usr/bin/env bash
# Times the whole `masuwaku --export` process (median of several runs) and reports file sizes:
# blank sheets, a 20-sheet composition of 8,000 characters beside the blank 400 sheet (as one PDF,
# as 20 PNG files, as 20 SVG files with the syncs they make), and a class set of 40 pupils; and the
# blank 400 sheet's PDF beside the same sheet drawn by a minimal cairo program (bench/cairosheet,
# built where cairo's development files are installed), the two turn about.
# Given a second build, runs every case on both, turn about, and shows them side by side.
# Usage: bench/export.sh [build dir] [earlier build dir]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
exes=("$top/${1:-build}/src/app/masuwaku")
if [ $# -ge 2 ]; then
    case $2 in /*) exes+=("$2/src/app/masuwaku") ;; *) exes+=("$top/$2/src/app/masuwaku") ;; esac
fi
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
runs=${RUNS:-15}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# Prints the median in microseconds of each build after the name, and keeps them in $last (this
# build) and $earlier (the other one).
measure() {
    local name=$1; shift
    local times=()
    for exe in "${exes[@]}"; do
        "$exe" "$@" >/dev/null 2>&1 # warm the font cache
    done
    for k in "${!exes[@]}"; do
        : >"$out/times-$k"
    done
    for _ in $(seq "$runs"); do
        # This build last, so that the files left to measure are its own.
        for k in $(seq $((${#exes[@]} - 1)) -1 0); do
            local t0 t1
            t0=$(date +%s%N)
            "${exes[$k]}" "$@" >/dev/null 2>&1
            t1=$(date +%s%N)
            echo $(( (t1 - t0) / 1000 )) >>"$out/times-$k"
        done
    done
    for k in "${!exes[@]}"; do
        times+=("$(median <"$out/times-$k")")
    done
    last=${times[0]}
    earlier=${times[1]:-0}
    if [ ${#exes[@]} -gt 1 ]; then
        awk -v n="$name" -v t="$last" -v e="$earlier" \
            'BEGIN {printf "%-36s median %8.1f ms   earlier build %8.1f ms\n", n, t / 1000, e / 1000}'
    else
        awk -v n="$name" -v t="$last" 'BEGIN {printf "%-36s median %8.1f ms\n", n, t / 1000}'
    fi
}

# How many fsync calls a run makes, files and folders together.
syncs() {
    local exe=$1; shift
    strace -f -c -e trace=fsync,fdatasync -o "$out/strace" "$exe" "$@" >/dev/null 2>&1
    awk '$NF == "fsync" || $NF == "fdatasync" {n += $4} END {print n + 0}' "$out/strace"
}

size() { stat -c %s "$out/$1"; }

# One paragraph of 8,000 characters: forty to a sentence, a comma at the foot of the first line
# hanging there, so that every line after it holds twenty and the text fills twenty sheets.
sentence='きのうの朝はやくぼくは母といっしょに公、園へ出かけてさくらの花をたくさん見まし。'
for _ in $(seq 200); do printf '%s' "$sentence"; done >"$out/essay.txt"
echo >>"$out/essay.txt"
family=(山田 川口 佐藤 鈴木 高橋 田中 伊藤 渡辺)
given=(花子 一 大地 さくら 健太)
for f in "${family[@]}"; do for g in "${given[@]}"; do echo "$f $g"; done; done >"$out/class.txt"

ratio() { # name, this, earlier, blank this, blank earlier, bound
    awk -v n="$1" -v t="$2" -v e="$3" -v b="$4" -v eb="$5" -v m="$6" -v two=${#exes[@]} 'BEGIN {
        printf "%s: %.2f x the blank sheet (at most %d)", n, t / b, m
        if (two > 1) printf ", earlier build %.2f x", e / eb
        printf "\n"
    }'
}

measure "400 to PDF" --export "$out/s400.pdf"
blank=$last blankearlier=$earlier
measure "400 to SVG" --export "$out/s400.svg"
measure "400 to PNG" --export "$out/s400.png"
blankpng=$last blankpngearlier=$earlier
measure "landscape side 5 to PDF" --export "$out/l5.pdf" --layout landscape --cell 5
measure "landscape side 5 to SVG" --export "$out/l5.svg" --layout landscape --cell 5
measure "composition, 20 sheets, to PDF" --export "$out/essay.pdf" --text "$out/essay.txt"
essay=$last essayearlier=$earlier
measure "composition, 20 sheets, to PNG" --export "$out/essay.png" --text "$out/essay.txt"
essaypng=$last essaypngearlier=$earlier
measure "composition, 20 sheets, to SVG" --export "$out/essay.svg" --text "$out/essay.txt"
measure "class set, 40 pupils x 2, to PDF" --export "$out/class.pdf" --roster "$out/class.txt" \
    --heading 読書感想文 --sheets 2
for f in s400.pdf s400.svg s400.png l5.pdf l5.svg essay.pdf essay-1.png class.pdf; do
    printf '%-36s %8d bytes\n' "$f" "$(size "$f")"
done
printf '%-36s %8d bytes\n' "essay-*.png, all 20" "$(cat "$out"/essay-*.png | wc -c)"
if [ ${#exes[@]} -gt 1 ]; then
    mkdir "$out/earlier"
    "${exes[1]}" --export "$out/earlier/essay.png" --text "$out/essay.txt" >/dev/null 2>&1
    printf '%-36s %8d bytes\n' "essay-*.png, earlier build" "$(cat "$out"/earlier/essay-*.png | wc -c)"
fi
counted=$("${exes[0]}" --count --text "$out/essay.txt")
characters=$(echo "$counted" | awk '{print $5}')
echo "composition: $counted"
ratio "composition to PDF" "$essay" "$essayearlier" "$blank" "$blankearlier" 4
ratio "composition to 20 PNG" "$essaypng" "$essaypngearlier" "$blankpng" "$blankpngearlier" 10
awk -v es="$(size essay.pdf)" -v bs="$(size s400.pdf)" -v c="$characters" 'BEGIN {
    printf "composition PDF: %d bytes of at most %d (20 x the blank sheet + 40 a character)\n",
        es, 20 * bs + 40 * c
}'
# This build's 400 sheet to PDF and cairosheet's, turn about, as medians.
cairo="$(dirname "${exes[0]}")/../../bench/cairosheet"
if [ -x "$cairo" ]; then
    "${exes[0]}" --export "$out/y400.pdf" >/dev/null 2>&1
    "$cairo" "$out/cairo.pdf" >/dev/null 2>&1
    : >"$out/own" && : >"$out/cairo"
    for _ in $(seq "$runs"); do
        t0=$(date +%s%N)
        "${exes[0]}" --export "$out/y400.pdf" >/dev/null 2>&1
        t1=$(date +%s%N)
        "$cairo" "$out/cairo.pdf" >/dev/null 2>&1
        t2=$(date +%s%N)
        echo $(( (t1 - t0) / 1000 )) >>"$out/own"
        echo $(( (t2 - t1) / 1000 )) >>"$out/cairo"
    done
    awk -v o="$(median <"$out/own")" -v c="$(median <"$out/cairo")" 'BEGIN {
        printf "400 to PDF beside cairosheet: %.1f ms, cairosheet %.1f ms: %.2f x (at most 1)\n",
            o / 1000, c / 1000, o / c
    }'
fi
if command -v strace >/dev/null; then
    for k in "${!exes[@]}"; do
        label=$([ "$k" = 0 ] && echo "this build" || echo "earlier build")
        echo "composition to 20 SVG, $label: $(syncs "${exes[$k]}" --export "$out/essay.svg" \
            --text "$out/essay.txt") fsync calls"
    done
fi
