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

OutputMark stream_output_mark(std::FILE* stream) {
#if defined(CONSOLE_STDIO_GLIBC)
  constexpr int unbuffered = 0x2;         // glibc's _IO_UNBUFFERED
  constexpr int currently_putting = 0x800;  // _IO_CURRENTLY_PUTTING
  if ((stream->_flags & unbuffered) != 0 || (stream->_flags & currently_putting) == 0) return {};
  return {stream->_IO_write_base, stream->_IO_write_ptr};
#elif defined(CONSOLE_STDIO_BSD)
  constexpr int unbuffered = 0x0002;  // __SNBF
  constexpr int writing = 0x0008;     // __SWR
  if ((stream->_flags & unbuffered) != 0 || (stream->_flags & writing) == 0 || stream->_bf._base == nullptr) return {};
  return {reinterpret_cast<const char*>(stream->_bf._base), reinterpret_cast<const char*>(stream->_p)};
#else
  (void)stream;
  return {};
#endif
}

}  // namespace consola
