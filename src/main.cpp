// The process entry: hands the command line, without the program's name, to WinMain, and
// ends through the program's own way out with what it returns.
#include "host/shutdown.h"
#include "host/startup.h"
#include "platform/win32/cmdline.h"
#include "platform/win32/console.h"

#include <string>

int main(int argc, char** argv) {
  StartWithoutConsole();
  std::string commandLine = JoinCommandLine(argc, argv);
  ExitProgram(WinMain(nullptr, nullptr, commandLine.data(), 1));
}
