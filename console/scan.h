// The pause reader, apart from the stream it reads, so it can be tested as
// a table.
#pragma once

namespace consola {

struct ByteSource {
  int (*get)(void* ctx);           // next byte as unsigned char, or EOF
  void (*unget)(int byte, void* ctx);  // push one byte back
  void* ctx;
};

// Consumes input as scanf("%d") does; see crt::scan_int.
int scan_decimal(ByteSource in, int* value);

}  // namespace consola
