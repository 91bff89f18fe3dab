#!/bin/sh
# The guest's init: runs one program on the first virtual console, as a
# person at the machine would, and reports on the serial port what the
# console shows, from the kernel's own record of the screen (/dev/vcsa1 for
# characters, colours and the cursor cell, /dev/vcsu1 for the characters as
# Unicode). The case comes on the kernel's command line: cprog, clang
# (the locale) and cmode (utf8 or legacy, the console's mode). For the key
# reader, it says on the serial port when each key may be typed.
export PATH=/bin
mount -t proc proc /proc
mount -t devtmpfs dev /dev
tty=/dev/tty1
serial=/dev/ttyS0

report() {
  {
    echo "=== $1"
    base64 /dev/vcsa1
    echo "--- vcsu"
    base64 /dev/vcsu1 2>/dev/null          # none in the legacy mode
    echo "=== end $1"
  } > $serial
}

printf '\033[H\033[2J' > $tty              # home, clear the screen
if [ "$cmode" = legacy ]; then
  printf '\033%%@' > $tty                   # the console's legacy (8-bit) mode
else
  printf '\033%%G' > $tty                   # its UTF-8 mode
fi
echo "=== ready" > $serial

args=""
[ "$cprog" = teclas ] && args=leer
TERM=linux LANG="$clang" setsid -c "/bin/$cprog" $args < $tty > $tty 2>&1 &
pid=$!

if [ "$cprog" = teclas ]; then
  n=0
  while kill -0 $pid 2>/dev/null; do
    # The key call waits in the library's modes: no echo, and the program
    # in a read or a select of the terminal.
    until ! kill -0 $pid 2>/dev/null ||
        { stty -F $tty -a 2>/dev/null | grep -qw -- -echo &&
          case "$(cut -d' ' -f1 /proc/$pid/syscall 2>/dev/null)" in 0|23|270) true ;; *) false ;; esac; }; do
      sleep 0.02
    done
    kill -0 $pid 2>/dev/null || break
    n=$((n + 1))
    echo "=== key$n" > $serial
    # Then the key's line, before the next.
    until ! kill -0 $pid 2>/dev/null || [ "$(grep -o 'tecla [-0-9]*;' /dev/vcs1 | wc -l)" -ge $n ]; do
      sleep 0.02
    done
  done
fi

if [ "$cprog" = caretshow ]; then
  n=0
  # The pauses' captions, from the plan, one a line (make-image.sh).
  while IFS= read -r caption; do
    n=$((n + 1))
    # At a pause: the caption is on the screen and the program reads.
    until grep -qF "$caption" /dev/vcs1 && [ "$(cut -d' ' -f1 /proc/$pid/syscall 2>/dev/null)" = 0 ]; do
      sleep 0.05
    done
    report "pause$n"
  done < /etc/pauses
fi
wait $pid
echo "=== status $?" > $serial
report exit
poweroff -f
