// A program whose standard input is a pipe between Windows programs, as
// `productor | juego` makes one:
//
//   pipe_relay PROGRAM.exe [ARGUMENT...]
//
// starts PROGRAM with its standard input the read end of a pipe made here,
// its output this console's, and copies this program's standard input
// into the pipe as it comes, closing it where that input ends; its exit
// status is PROGRAM's. Wine cannot look into a pipe it was given from
// outside (PeekNamedPipe fails with ERROR_NOT_SUPPORTED), but can into one
// made inside it: this one stands for the pipe a user's shell makes.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  // Each argument quoted, as the C runtime splits a command line.
  std::string command;
  for (int i = 1; i < argc; ++i) command += std::string(i > 1 ? " \"" : "\"") + argv[i] + '"';

  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, &inherited, 0)) return 2;
  SetHandleInformation(write_end, HANDLE_FLAG_INHERIT, 0);  // the program's end only
  HANDLE console = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               &inherited, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = read_end;
  startup.hStdOutput = console;
  startup.hStdError = console;
  PROCESS_INFORMATION child{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &child)) return 2;
  CloseHandle(read_end);

  char bytes[512];
  DWORD got = 0;
  DWORD written = 0;
  while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), bytes, sizeof bytes, &got, nullptr) && got > 0) {
    if (!WriteFile(write_end, bytes, got, &written, nullptr)) break;
  }
  CloseHandle(write_end);

  DWORD status = 2;
  WaitForSingleObject(child.hProcess, INFINITE);
  GetExitCodeProcess(child.hProcess, &status);
  return static_cast<int>(status);
}
