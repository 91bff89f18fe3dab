#!/usr/bin/env bash
# The Windows programs load only the system's own DLLs, and format with
# msvcrt's printf rather than one linked into them.
#   tools/windows-imports.sh DIR   (DIR holds caretshow.exe and loadbar.exe)
set -euo pipefail
objdump=${OBJDUMP:-i686-w64-mingw32-objdump}
status=0
for exe in "$1"/caretshow.exe "$1"/loadbar.exe; do
  imports=$("$objdump" -p "$exe")
  dlls=$(grep 'DLL Name:' <<<"$imports" | awk '{print $3}' | sort | tr '\n' ' ')
  if [ "$dlls" != "KERNEL32.dll msvcrt.dll " ]; then
    echo "$exe loads $dlls, not just KERNEL32.dll and msvcrt.dll" >&2
    status=1
  fi
  # The import table, DLL by DLL: vprintf must be among msvcrt.dll's. Each
  # DLL's rows follow a header line whose words name the columns, and
  # binutils has changed them ("vma: Hint/Ord Member-Name Bound-To" in 2.40,
  # "vma: Ordinal Hint Member-Name Bound-To" in 2.44): the name is the row's
  # field at the place of Member-Name in that header.
  from_msvcrt=$(awk '
    /DLL Name:/ { dll = $3; col = 0; next }
    /Member-Name/ { for (i = 1; i <= NF; i++) if ($i == "Member-Name") col = i; next }
    NF == 0 { col = 0 }
    col && dll == "msvcrt.dll" && $1 ~ /^[0-9a-fA-F]+$/ && NF >= col { print $col }
  ' <<<"$imports")
  if ! grep -qx vprintf <<<"$from_msvcrt"; then
    echo "$exe does not take vprintf from msvcrt.dll" >&2
    status=1
  fi
  if "$objdump" -t "$exe" | grep '__mingw_v.*printf' >/dev/null; then
    echo "$exe carries MinGW's own printf" >&2
    status=1
  fi
  echo "$exe: $dlls; printf family from msvcrt.dll: $(grep -E 'printf$' <<<"$from_msvcrt" | tr '\n' ' ')"
done
exit $status
