// File names quoted in the program's messages. Messages are text in the system code page, but
// file names here are UTF-8: a name that is valid UTF-8 is put in the code page, so that it
// reads as itself once the message is shown; other bytes are quoted as they are. Only the
// message changes: files are still opened by the bytes the script gave.
#pragma once

#include <cstddef>

// Nothing to release, so it can stand in the arguments of a call that raises a script error.
struct MessageName {
  char text[1024];
};

MessageName FileNameForMessage(const char* name);

// Whether the bytes are well-formed UTF-8 (shortest forms, no surrogates, at most U+10FFFF).
bool IsValidUtf8(const char* text, size_t length);
