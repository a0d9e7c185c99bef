#include "platform/win32/console.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/win32/codepage.h"
#include "platform/win32/files.h"
#include "platform/win32/main_thread.h"
#include "platform/win32/quit_signals.h"

namespace {

struct ConsoleHandle : KernelObject {};

constexpr int kReadSliceMilliseconds = 10;

int gTerminalIn = -1;
int gTerminalOut = -1;
bool gStartedWithoutConsole = false;
bool gAllocated = false;
// Never destroyed: standard output is flushed after the exit sequence.
auto& gUnreadInput = *new std::string;  // CP932 bytes of a typed line not handed out yet
auto& gOutputCarry = *new std::string;  // the first byte of a double-byte character still to come

HANDLE ConsoleInput() {
  static HANDLE handle = new ConsoleHandle;
  return handle;
}

bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Bytes up to the last complete CP932 character.
size_t CompleteCharacters(const std::string& bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    size_t width = IsLeadByte(static_cast<unsigned char>(bytes[i])) ? 2 : 1;
    if (i + width > bytes.size()) break;
    i += width;
  }
  return i;
}

std::string Convert(const std::string& bytes, UINT from, UINT to) {
  if (bytes.empty()) return {};
  int length = static_cast<int>(bytes.size());
  int units = MultiByteToWideChar(from, 0, bytes.data(), length, nullptr, 0);
  std::u16string wide(static_cast<size_t>(units), u'\0');
  MultiByteToWideChar(from, 0, bytes.data(), length, wide.data(), units);
  int size = WideCharToMultiByte(to, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(to, 0, wide.data(), units, out.data(), size, nullptr, nullptr);
  return out;
}

void WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (fd >= 0 && done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

// Standard output once it is the console: CP932 in, UTF-8 out to the terminal.
ssize_t WriteConsoleBytes(void*, const char* buffer, size_t size) {
  std::string bytes = gOutputCarry + std::string(buffer, size);
  size_t complete = CompleteCharacters(bytes);
  gOutputCarry = bytes.substr(complete);
  bytes.resize(complete);
  WriteAll(gTerminalOut, Convert(bytes, CP_ACP, CP_UTF8));
  return static_cast<ssize_t>(size);
}

// One byte from the terminal; false at the end of input. Waited for in slices, so that the
// main thread still takes over a fatal error or a quit request while the player types.
bool ReadTerminalByte(char* c) {
  if (gTerminalIn < 0) return false;
  for (;;) {
    RunHandedOffJob();
    pollfd input{gTerminalIn, POLLIN, 0};
    int ready = poll(&input, 1, kReadSliceMilliseconds);
    if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
    ssize_t n = read(gTerminalIn, c, 1);
    if (n < 0 && errno == EINTR) continue;
    return n == 1;
  }
}

// The next typed line, as the console gives it: CP932, ending with "\r\n" when it was ended
// by Enter. Empty at the end of input.
std::string ReadTypedLine() {
  std::string line;
  char c = 0;
  bool ended = false;
  while (ReadTerminalByte(&c)) {
    if (c == '\n') {
      ended = true;
      break;
    }
    line += c;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  std::string typed = Convert(line, CP_UTF8, CP_ACP);
  return ended ? typed + "\r\n" : typed;
}

int DuplicateKept(int fd) { return fcntl(fd, F_DUPFD_CLOEXEC, 3); }

void ChangeTerminalFlags(tcflag_t set, tcflag_t clear, termios* previous) {
  termios mode{};
  if (tcgetattr(gTerminalIn, &mode) != 0) return;
  if (previous) *previous = mode;
  mode.c_lflag = (mode.c_lflag | set) & ~clear;
  // Without line editing a read returns with the first byte typed.
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  tcsetattr(gTerminalIn, TCSANOW, &mode);
}

}  // namespace

void StartWithoutConsole() {
  gTerminalIn = DuplicateKept(0);
  gTerminalOut = DuplicateKept(1);
  int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (nothing >= 0) {
    dup2(nothing, 0);
    dup2(nothing, 1);
    close(nothing);
  }
  gStartedWithoutConsole = true;
}

BOOL AllocConsole() {
  if (gAllocated) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (gStartedWithoutConsole) {
    // The process's own input and output become the console too, for whatever writes to them
    // directly (the interpreter's IO objects). What was written before is dropped.
    std::fflush(stdout);
    if (gTerminalIn >= 0) dup2(gTerminalIn, 0);
    if (gTerminalOut >= 0) dup2(gTerminalOut, 1);
  } else {
    gTerminalIn = DuplicateKept(0);
    gTerminalOut = DuplicateKept(1);
  }
  gAllocated = true;
  return TRUE;
}

BOOL SetConsoleCP(UINT codePage) {
  if (codePage == 932) return TRUE;
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

BOOL SetConsoleCtrlHandler(PHANDLER_ROUTINE handler, BOOL add) {
  if (handler != nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  IgnoreInterruptSignal(add);
  return TRUE;
}

HANDLE GetStdHandle(DWORD which) {
  if (which == STD_INPUT_HANDLE) return ConsoleInput();
  SetLastError(ERROR_INVALID_HANDLE);
  return INVALID_HANDLE_VALUE;
}

BOOL SetConsoleMode(HANDLE console, DWORD mode) {
  if (console != ConsoleInput()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  tcflag_t wanted =
      ((mode & ENABLE_LINE_INPUT) ? ICANON : 0) | ((mode & ENABLE_ECHO_INPUT) ? ECHO : 0);
  ChangeTerminalFlags(wanted, (ICANON | ECHO) & ~wanted, nullptr);
  return TRUE;
}

BOOL ReadConsoleA(HANDLE console, void* buffer, DWORD toRead, DWORD* read, void*) {
  if (console != ConsoleInput() || buffer == nullptr || read == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (gUnreadInput.empty()) gUnreadInput = ReadTypedLine();
  size_t count = CompleteCharacters(gUnreadInput.substr(0, toRead));
  std::memcpy(buffer, gUnreadInput.data(), count);
  gUnreadInput.erase(0, count);
  *read = static_cast<DWORD>(count);
  return TRUE;
}

FILE* ConsoleFreopen(const char* device, const char* mode, FILE* stream) {
  if (!gAllocated || device == nullptr || mode == nullptr) return nullptr;
  FILE* console = nullptr;
  if (std::strcmp(device, "CONOUT$") == 0) {
    cookie_io_functions_t io{nullptr, WriteConsoleBytes, nullptr, nullptr};
    console = fopencookie(nullptr, mode, io);
    if (console) setvbuf(console, nullptr, _IOLBF, BUFSIZ);
  } else if (std::strcmp(device, "CONIN$") == 0) {
    int fd =
        gTerminalIn >= 0 ? DuplicateKept(gTerminalIn) : open("/dev/null", O_RDONLY | O_CLOEXEC);
    console = fd >= 0 ? fdopen(fd, mode) : nullptr;
    if (console == nullptr && fd >= 0) close(fd);
  }
  if (console == nullptr) return nullptr;
  std::fflush(stream);
  // The C library's standard streams are variables: the console takes their place.
  if (stream == stdout) stdout = console;
  if (stream == stdin) stdin = console;
  return console;
}

int ConsoleSystem(const char* command) {
  if (command == nullptr || std::strcmp(command, "pause") != 0) return -1;
  std::fflush(stdout);
  WriteAll(gTerminalOut, "続行するには何かキーを押してください . . . ");
  termios previous{};
  bool terminal = gTerminalIn >= 0 && isatty(gTerminalIn);
  if (terminal) ChangeTerminalFlags(0, ICANON | ECHO, &previous);
  char key = 0;
  ReadTerminalByte(&key);
  if (terminal) tcsetattr(gTerminalIn, TCSANOW, &previous);
  WriteAll(gTerminalOut, "\n");
  return 0;
}
