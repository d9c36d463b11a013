#!/usr/bin/env bash
# Times the whole `masuwaku --export` process (median of several runs) and reports file sizes:
# blank sheets, a 20-sheet composition of 8,000 characters beside the blank 400 sheet, and a
# class set of 40 pupils.
# Usage: bench/export.sh [build dir]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
exe="$top/${1:-build}/src/app/masuwaku"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
runs=15

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# Prints the median in microseconds after the name, and keeps it in $last.
measure() {
    local name=$1; shift
    "$exe" "$@" >/dev/null 2>&1 # warm the font cache
    last=$(for _ in $(seq $runs); do
        local t0 t1
        t0=$(date +%s%N)
        "$exe" "$@" >/dev/null 2>&1
        t1=$(date +%s%N)
        echo $(( (t1 - t0) / 1000 ))
    done | median)
    awk -v n="$name" -v t="$last" 'BEGIN {printf "%-34s median %7.1f ms\n", n, t / 1000}'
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

measure "400 to PDF" --export "$out/s400.pdf"
blank=$last
measure "400 to SVG" --export "$out/s400.svg"
measure "landscape side 5 to PDF" --export "$out/l5.pdf" --layout landscape --cell 5
measure "landscape side 5 to SVG" --export "$out/l5.svg" --layout landscape --cell 5
measure "composition, 20 sheets, to PDF" --export "$out/essay.pdf" --text "$out/essay.txt"
essay=$last
measure "class set, 40 pupils x 2, to PDF" --export "$out/class.pdf" --roster "$out/class.txt" \
    --heading 読書感想文 --sheets 2
for f in s400.pdf s400.svg l5.pdf l5.svg essay.pdf class.pdf; do
    printf '%-34s %8d bytes\n' "$f" "$(size "$f")"
done
counted=$("$exe" --count --text "$out/essay.txt")
characters=$(echo "$counted" | awk '{print $5}')
echo "composition: $counted"
awk -v e="$essay" -v b="$blank" -v es="$(size essay.pdf)" -v bs="$(size s400.pdf)" \
    -v c="$characters" 'BEGIN {
    printf "composition / blank sheet: %.2f x the time (at most 4), ", e / b
    printf "%d bytes of at most %d (20 x the blank sheet + 40 a character)\n", es, 20 * bs + 40 * c
}'
