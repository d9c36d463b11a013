#!/usr/bin/env bash
# The check of the layers on a small tree of its own: it names every include against the order
# (up a layer, a bare name from another folder, Qt in a layer without it, a folder it does not
# know) and nothing else, and fails; then it passes on the program's own tree.
set -uo pipefail
top="$(cd "$(dirname "$0")/../.." && pwd)"
fixture="$top/tests/fixtures/layers"
said=$("$top/scripts/layers" "$fixture" 2>&1 >/dev/null)
status=$?
if [ "$status" -eq 0 ]; then
    echo "the check passed a tree with includes against the layers"
    exit 1
fi
if ! diff <(sort "$fixture/expected.txt") <(echo "$said" | sort); then
    echo "the check named other faults than the fixture holds (above: expected <, said >)"
    exit 1
fi
"$top/scripts/layers" "$top"
