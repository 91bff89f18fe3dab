#!/usr/bin/env bash
# The loading screen drawn the way a user would in a shell script: tput for
# the moves and colours, printf for the text, sleep 0.08 before each bar
# cell. Only a yardstick for the benchmark; not shipped.
caption=$("$(dirname "$0")/../tools/plan-text.sh" caption loadbar)
tput setaf 11; tput setab 0
tput cup 5 28; printf '%s' "$caption"
tput setaf 10
tput cup 8 0; printf '┌'; tput cup 8 79; printf '┐'
tput cup 9 0; printf '│'
tput cup 10 0; printf '└'; tput cup 10 79; printf '┘'
tput cup 9 79; printf '│'
for i in $(seq 1 78); do
  tput cup 8 "$i"; printf '─'
  tput cup 10 "$i"; printf '─'
done
tput setaf 9
for i in $(seq 1 78); do
  sleep 0.08
  tput cup 9 "$i"; printf '█'
done
tput cup 20 0; tput setaf 15
