/*
 * Keeps the console window for the Console script module, and for other host code through
 * OpenConsole. gConsoleOpen guards the opening, so the console is allocated and the banner printed
 * only once. Together with whether a game window exists, gConsoleQuiet decides if the banner
 * carries the licence notices. pause and readline open the console themselves first, so a script
 * need not call open.
 */
#include "services/console.h"

#include <mruby.h>
#include <mruby/string.h>

#include <cstring>

#include "host/codepage.h"
#include "platform/win32/console.h"
#include "services/license_notices.h"
#include "window/window_handle.h"

bool gConsoleOpen = false;
bool gConsoleQuiet = false;

namespace {

constexpr char kRule[] = "---------------------------------------\n";
constexpr DWORD kLineInputWithEcho = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT;

mrb_value Console_open(mrb_state* mrb, mrb_value) {
  mrb_value quiet = mrb_nil_value();
  mrb_get_args(mrb, "|o", &quiet);
  // This only matters while the console is still closed, because OpenConsole returns early once it
  // is open. The flag is never cleared.
  if (mrb_test(quiet)) gConsoleQuiet = true;
  OpenConsole();
  return mrb_nil_value();
}

mrb_value Console_pause(mrb_state*, mrb_value) {
  OpenConsole();
  ConsoleSystem("pause");
  return mrb_nil_value();
}

mrb_value Console_readline(mrb_state* mrb, mrb_value) {
  OpenConsole();
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  SetConsoleMode(input, kLineInputWithEcho);
  char buffer[2048];
  DWORD read = 0;
  // A failed read counts as zero bytes and gives an empty String.
  if (!ReadConsoleA(input, buffer, 1024, &read, nullptr)) read = 0;
  buffer[read < sizeof buffer ? read : sizeof buffer - 1] = '\0';
  // Converted without a fixed limit: a line of one-byte katakana triples in UTF-8.
  char* line = AnsiToUtf8(buffer);
  size_t length = std::strlen(line);
  while (length > 0 && (line[length - 1] == '\r' || line[length - 1] == '\n')) --length;
  mrb_value result = mrb_str_new(mrb, line, static_cast<mrb_int>(length));
  delete[] line;
  return result;
}

}  // namespace

void WriteConsoleBanner(FILE* stream, bool withNotices) {
  if (withNotices) {
    std::fputs(kRule, stream);
    std::fputs("-- Halvrin 外部ライセンス\n", stream);
    std::fputs(kRule, stream);
    WriteLicenseNotices(stream);
    std::fputs("\n", stream);
  }
  std::fputs(kRule, stream);
  std::fputs("-- Halvrin コンソール\n", stream);
  std::fputs(kRule, stream);
  std::fputs("\n", stream);
}

void OpenConsole() {
  if (gConsoleOpen) return;
  AllocConsole();
  SetConsoleCP(0);
  // A null handler with TRUE makes the process ignore Ctrl+C in this console.
  SetConsoleCtrlHandler(nullptr, TRUE);
  ConsoleFreopen("CONOUT$", "w", stdout);
  ConsoleFreopen("CONIN$", "r", stdin);
  // The flag is set after the streams point at the new console and before the banner, so the
  // banner's output lands in the console.
  gConsoleOpen = true;
  // The notices are shown only while no game window exists and Console.open did not ask for quiet.
  WriteConsoleBanner(stdout, gHwnd == nullptr && !gConsoleQuiet);
}

void RegisterConsoleModule(mrb_state* mrb) {
  RClass* console = mrb_define_module(mrb, "Console");
  mrb_define_module_function(mrb, console, "open", Console_open, MRB_ARGS_ANY());
  mrb_define_module_function(mrb, console, "pause", Console_pause, MRB_ARGS_ANY());
  mrb_define_module_function(mrb, console, "readline", Console_readline, MRB_ARGS_ANY());
}
