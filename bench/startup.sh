#!/usr/bin/env bash
# Start-up cost of two builds of caretshow side by side, interleaved:
#   bench/startup.sh DIR_A DIR_B [STARTS]    default 500 starts of each
# Each start runs caretshow to its end with standard input at its end and
# standard output to /dev/null; prints the mean wall time per start.
set -euo pipefail
a=$1 b=$2 starts=${3:-500}
ta=0 tb=0
for _ in $(seq 10); do
  for dir in "$a" "$b"; do
    s=$(date +%s%N)
    for _ in $(seq $((starts / 10))); do "$dir/caretshow" </dev/null >/dev/null; done
    e=$(date +%s%N)
    if [ "$dir" = "$a" ]; then ta=$((ta + e - s)); else tb=$((tb + e - s)); fi
  done
done
awk -v a="$a" -v b="$b" -v ta="$ta" -v tb="$tb" -v n="$starts" \
  'BEGIN { printf "%s: %.3f ms a start\n%s: %.3f ms a start\n", a, ta / n / 1e6, b, tb / n / 1e6 }'
