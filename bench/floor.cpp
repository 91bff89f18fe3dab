// The least a program can take from exec to its first byte on the terminal:
// static, one write. bench_pace subtracts it to see what the programs add.
#include <unistd.h>

int main() { return write(STDOUT_FILENO, "x", 1) == 1 ? 0 : 1; }
