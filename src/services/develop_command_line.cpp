/*
 * Splits a command line into words in one pass. The bytes of the word being built are copied into
 * a scratch buffer, and each finished word is handed to the callback.
 */
#include "services/develop_command_line.h"

#include <cstring>

void ForEachCommandLineWord(const char* line,
                            void (*word)(void* context, const char* bytes, size_t length),
                            void* context) {
  // A word is never longer than the line it comes from.
  size_t capacity = std::strlen(line) + 1;
  char* current = new char[capacity];
  size_t length = 0;
  bool quoted = false;
  for (const char* p = line; *p != '\0'; ++p) {
    char c = *p;
    if ((c == ' ' || c == '\t') && !quoted) {
      if (length > 0) word(context, current, length);
      length = 0;
    } else if (c == '"') {
      // Quotes only toggle the mode. a "b c"d gives the words a and b cd, "" alone gives no word,
      // and an unclosed quote runs to the end of the line.
      quoted = !quoted;
    } else {
      current[length++] = c;
    }
  }
  if (length > 0) word(context, current, length);
  delete[] current;
}
