// Errors the program cannot recover from: one message box, then the process ends with -1.
#pragma once

// A printf-style message in the system code page (at most 4095 bytes are shown).
[[noreturn]] void FatalError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A UTF-8 message (at most 4095 UTF-16 units are shown).
[[noreturn]] void FatalErrorUtf8(const char* text);
