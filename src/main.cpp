// The process entry: hands the command line, without the program's name, to WinMain.
#include "host/startup.h"
#include "platform/win32/cmdline.h"
#include "platform/win32/console.h"

#include <string>

int main(int argc, char** argv) {
  StartWithoutConsole();
  std::string commandLine = JoinCommandLine(argc, argv);
  return WinMain(nullptr, nullptr, commandLine.data(), 1);
}
