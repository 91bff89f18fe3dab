#!/usr/bin/env bash
# What a built or installed libconsola.a defines and needs, as a linker
# sees it:
#   tools/library-symbols.sh LIBRARY_OR_FOLDER [NM]
# Every name it gives a program is a public one of <consola/console.h> or
# lies in the library's namespace, consola (weak copies of the C++ standard
# library's inline code aside: a program that uses it has the same ones),
# so no name of the program's can meet one of its. Every name it needs is
# the C library's: nothing of the C++ runtime, and nothing of any other
# library (libm's cos, a third party's), as the C compiler links a program
# with every object of the archive and no library but the C library and
# libgcc's helpers ($CC, cc by default, with GNU ld). With a MinGW-w64 nm, every
# name it needs is an export of msvcrt.dll or KERNEL32.dll, as Wine's DLLs
# list them, or libgcc's: what every MinGW runtime links.
set -euo pipefail
lib=$1
nm=${2:-nm}
[ -d "$lib" ] && lib=$(find "$lib" -name libconsola.a | head -1)
[ -f "$lib" ] || { echo "no libconsola.a at $1" >&2; exit 1; }
public="gotoxy cursor_cambiar cursor_ocultar textcolor textbackground SetColorAndBackground delay ForgC BackC
  SetConsoleTitleA SetConsoleOutputCP GetConsoleOutputCP consola_puts consola_printf consola_putchar consola_restablecer
  tecla_leer tecla_pulsada teclado_liberar consola_esperar consola_milisegundos pantalla_borrar pantalla_columnas pantalla_filas"
ours='^_ZZ?NK?7consola'                                   # consola::..., and its functions' statics
standard_inline='^_Z(NK?St|St|NK?9__gnu_cxx|NK?St3__1)'  # std:: and libstdc++'s or libc++'s helpers
status=0
windows=""
case $nm in *mingw32*) windows=${nm%-nm} ;; esac
prefix=""
[ "${windows%%-*}" = i686 ] && prefix=_   # 32-bit Windows puts _ before every C name

defined=$("$nm" -g --defined-only "$lib" | awk 'NF == 3 {print $2, $3}')
while read -r type name; do
  [ -n "$name" ] || continue
  bare=${name#"$prefix"}
  if [[ " $(echo $public) " == *" $bare "* ]] || [[ $bare =~ $ours ]]; then continue; fi
  if [[ $type =~ ^[WVu]$ && $bare =~ $standard_inline ]]; then continue; fi
  echo "$lib defines $name ($type), which is neither public nor inside namespace consola" >&2
  status=1
done <<<"$defined"

needed=$("$nm" -u "$lib" | awk 'NF == 2 {print $2}' | sort -u)
if [ -z "$windows" ]; then
  while read -r name; do
    [ -n "$name" ] || continue
    [[ $name =~ $ours ]] && continue
    if [[ $name =~ ^_Z || $name =~ ^(__cxa_|__gxx_|_Unwind_) ]]; then
      echo "$lib needs $name, from the C++ runtime" >&2
      status=1
    fi
  done <<<"$needed"
  cc=${CC:-cc}
  command -v "$cc" >/dev/null || { echo "no C compiler ($cc) to link $lib with" >&2; exit 77; }
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  echo 'int main(void) { return 0; }' > "$scratch/main.c"
  if ! "$cc" "$scratch/main.c" -Wl,--whole-archive "$lib" -Wl,--no-whole-archive -o "$scratch/program" \
      2> "$scratch/link.log"; then
    missing=$(grep -o "undefined reference to .*" "$scratch/link.log" | sort -u)
    echo "$lib does not link into a C program with the C library alone:" >&2
    echo "${missing:-$(cat "$scratch/link.log")}" >&2
    status=1
  fi
else
  case ${windows%%-*} in
    i686) dlls=/usr/lib/i386-linux-gnu/wine/i386-windows ;;
    *) dlls=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows ;;
  esac
  [ -f "$dlls/msvcrt.dll" ] || { echo "no Wine DLLs in $dlls to list the exports from" >&2; exit 77; }
  exports=$(for dll in msvcrt kernel32; do "$windows-objdump" -p "$dlls/$dll.dll" |
    sed -n '/Ordinal\/Name Pointer/,/^$/p' | awk '/^\t\[/ {print $NF}'; done | sort -u)
  while read -r name; do
    [ -n "$name" ] || continue
    bare=${name#__imp_}
    bare=${bare#"$prefix"}
    bare=${bare%@*}          # stdcall's argument bytes
    [[ $bare =~ $ours ]] && continue
    # libgcc's helpers, by their names with or without 32-bit Windows's _
    [[ $bare =~ ^_+(chkstk_ms|alloca|divdi3|udivdi3|moddi3|umoddi3)$ ]] && continue
    grep -qxF "$bare" <<<"$exports" && continue
    echo "$lib needs $name, which neither msvcrt.dll nor KERNEL32.dll exports" >&2
    status=1
  done <<<"$needed"
fi
if [ $status = 0 ]; then
  if [ -n "$windows" ]; then needs="none of the C++ runtime, each msvcrt.dll's or KERNEL32.dll's"
  else needs="each the C library's"; fi
  echo "$lib: $(wc -l <<<"$defined") names defined, each public or consola's; $(wc -l <<<"$needed") needed, $needs"
fi
exit $status
