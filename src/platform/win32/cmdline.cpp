/*
 * Rebuilds the program's argument line from argv, skipping argv[0]; {"p", "a b", "c"} gives "a b"
 * c with quotes.
 */
#include "platform/win32/cmdline.h"

#include <cstring>

std::string JoinCommandLine(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    bool quote = std::strpbrk(argv[i], " \t") != nullptr;
    if (quote) line += '"';
    line += argv[i];
    if (quote) line += '"';
  }
  return line;
}
