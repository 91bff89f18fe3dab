#!/bin/sh
# What loadbar writes to a file or a pipe, in any locale: its caption, the
# corners and sides, 78 pairs of edges and 78 bar cells, as code page 437
# bytes. The checks compare its output with this.
printf 'PROGRAMA CARGANDO\332\277\263\300\331\263'
for _ in $(seq 156); do printf '\304'; done
for _ in $(seq 78); do printf '\333'; done
