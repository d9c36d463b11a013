#!/usr/bin/env bash
# The cost of starting: --help, the 400 sheet to SVG and to PDF, side by side with the same sheet
# written by a minimal cairo program (bench/cairosheet, built where cairo's development files are
# installed). Uses hyperfine when it is installed, a plain timed loop otherwise.
# Given a second build, times its program too, beside this one's.
# Usage: bench/startup.sh [build dir] [earlier build dir]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$top/${1:-build}"
exe="$build/src/app/masuwaku"
cairo="$build/bench/cairosheet"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

commands=("$exe --help" "$exe --export $out/s.svg" "$exe --export $out/s.pdf")
if [ $# -ge 2 ]; then
    case $2 in /*) earlier="$2/src/app/masuwaku" ;; *) earlier="$top/$2/src/app/masuwaku" ;; esac
    commands+=("$earlier --help" "$earlier --export $out/e.svg" "$earlier --export $out/e.pdf")
fi
if [ -x "$cairo" ]; then
    commands+=("$cairo $out/cairo.pdf")
fi

if command -v hyperfine >/dev/null; then
    hyperfine -N -w 5 -r 40 "${commands[@]}"
else
    for c in "${commands[@]}"; do
        $c >/dev/null
        t0=$(date +%s%N)
        for _ in $(seq 40); do $c >/dev/null; done
        t1=$(date +%s%N)
        printf '%-60s mean %6.1f ms\n' "$c" "$(echo "($t1 - $t0) / 40000000" | bc -l)"
    done
fi
echo "libraries loaded by the program: $(ldd "$exe" | wc -l)"
if [ -n "${earlier:-}" ]; then
    echo "libraries loaded by the earlier program: $(ldd "$earlier" | wc -l)"
fi
