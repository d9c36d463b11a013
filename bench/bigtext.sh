#!/usr/bin/env bash
# Peak memory and time of `masuwaku --export` for the largest texts the size limit lets in
# whose sheets stay within the sheet limit: 5 MiB of spaces inside one paragraph, and one kana
# with 7 million combining marks. The aim is at most 160 MB resident and 10 s for each.
# Usage: bench/bigtext.sh [build dir]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
exe="$top/${1:-build}/src/app/masuwaku"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

python3 - "$out" <<'PY'
import sys
folder = sys.argv[1]
open(folder + "/spaces.txt", "w", encoding="utf-8").write("あ" + " " * (5 * 1024 * 1024) + "い\n")
open(folder + "/marks.txt", "w", encoding="utf-8").write("か" + "\u0301" * 7_000_000 + "\n")
PY

for text in spaces marks; do
    /usr/bin/time -f "%M %e %x" -o "$out/time" "$exe" --export "$out/$text.pdf" \
        --text "$out/$text.txt" >/dev/null 2>&1 || true
    read -r kb seconds status <"$out/time"
    awk -v n="$text" -v kb="$kb" -v s="$seconds" -v x="$status" \
        'BEGIN {printf "%-8s %6.1f MB resident %6.2f s  status %s\n", n, kb / 1024, s, x}'
done
