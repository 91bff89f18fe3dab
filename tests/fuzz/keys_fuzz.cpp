// libFuzzer target: the key decoder over any bytes a terminal may send,
// read key after key as the key calls read them. Its first byte chooses
// the terminal (its kind and codeset) and the output code page. A read
// never takes more bytes than it was given, gives a value a key call may
// return, and, once the terminal is quiet, always takes at least one byte,
// so that nothing waits for a byte that will not come.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <consola/console.h>

#include "posix/key_decoder.h"
#include "posix/kinds.h"

namespace vt = consola::vt;

namespace {

struct Terminal {
  const char* term;
  const char* codeset;
};
constexpr Terminal kTerminals[] = {
    {"xterm-256color", "UTF-8"}, {"rxvt-unicode", "UTF-8"}, {"linux", "UTF-8"}, {"screen", "UTF-8"},
    {"xterm", "ISO-8859-1"},     {"xterm", "ISO-8859-15"},  {"vt100", "ANSI_X3.4-1968"}, {"xterm", "CP437"},
};
constexpr unsigned kCodePages[] = {437, 850, 65001};

bool is_key(int key) {
  return key == consola::NO_KEY || key == TECLA_FIN_DE_ENTRADA || (key >= 0 && key <= 255) ||
         (key >= TECLA_ARRIBA && key <= TECLA_OTRA);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const Terminal& t = kTerminals[data[0] % std::size(kTerminals)];
  const unsigned code_page = kCodePages[(data[0] / std::size(kTerminals)) % std::size(kCodePages)];
  const vt::Output from = vt::output_for(true, t.term, t.codeset);
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  while (!bytes.empty()) {
    // As the bytes come in: a read that waits for more takes nothing.
    const vt::KeyRead waiting = vt::decode_key(bytes, false, from, code_page);
    if (waiting.used > bytes.size()) std::abort();
    if (waiting.used == 0 && waiting.key != 0) std::abort();  // nothing taken, yet a key given
    // Once the terminal is quiet, every read takes something.
    const vt::KeyRead read = waiting.used != 0 ? waiting : vt::decode_key(bytes, true, from, code_page);
    if (read.used == 0 || read.used > bytes.size()) std::abort();
    if (!is_key(read.key)) std::abort();
    bytes.remove_prefix(read.used);
  }
  return 0;
}
