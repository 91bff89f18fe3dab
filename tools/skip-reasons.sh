#!/bin/sh
# Says why each test that ctest skipped was skipped, one line a test:
# ctest itself shows the reason only with -V. Given what ctest printed and
# its log (Testing/Temporary/LastTest.log), takes the reason that the test
# gave: GoogleTest's line after "Skipped", or a script's last line.
set -eu
printed=$1
log=$2
sed -n 's/^[[:space:]]*[0-9][0-9]* - \(.*\) (Skipped)$/\1/p' "$printed" | sed 's/  # GetParam.*//' |
while IFS= read -r name; do
  reason=$(awk -v name="$name" '
    /^[0-9]+\/[0-9]+ Test: / { line = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", line); sub(/  # GetParam.*/, "", line); mine = (line == name); next }
    !mine { next }
    /^Output:$/ { out = 1; next }
    /^<end of output>$/ { out = 0; mine = 0; next }
    out && after_skip { reason = $0; after_skip = 0; found = 1; next }
    out && /: Skipped$/ { after_skip = 1; next }
    out && !found && $0 !~ /^-+$/ && $0 != "" { last = $0 }
    END { print (found ? reason : last) }' "$log")
  printf 'Skipped: %s: %s\n' "$name" "${reason:-no reason given}"
done
