#include "stdio_buffer.h"

#if defined(CONSOLE_STDIO_FREADAHEAD)
#include <stdio_ext.h>
#endif

namespace consola {

bool stream_buffer_holds_bytes(std::FILE* stream) {
#if defined(CONSOLE_STDIO_GLIBC)
  // The get area; bytes put back by ungetc that would not fit it are in a
  // backup area, with the get area's rest saved beside it.
  constexpr int in_backup = 0x100;  // glibc's _IO_IN_BACKUP
  if (stream->_IO_read_ptr < stream->_IO_read_end) return true;
  return (stream->_flags & in_backup) != 0 && stream->_IO_save_end > stream->_IO_save_base;
#elif defined(CONSOLE_STDIO_BSD)
  // The count left in the buffer, and what ungetc put in a buffer of its own.
  if (stream->_r > 0) return true;
  return stream->_ub._base != nullptr && stream->_ur > 0;
#elif defined(CONSOLE_STDIO_FREADAHEAD)
  return __freadahead(stream) > 0;
#else
  (void)stream;
  return false;
#endif
}

}  // namespace consola
