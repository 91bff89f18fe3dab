#!/bin/sh
# What loadbar writes to a file or a pipe, in any locale: its caption, the
# corners and sides, 78 pairs of edges and 78 bar cells, as code page 437
# bytes, as the plan (tests/plans/plans.h) has them. The checks compare its
# output with this.
exec "$(dirname "$0")/plan-text.sh" loadbar-bytes
