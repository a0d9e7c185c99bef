// Conversion between the scripts' UTF-8 and the system code page.
#pragma once

// Each returns a new NUL-terminated string that the caller releases with delete[].
char* Utf8ToAnsi(const char* text);
char* AnsiToUtf8(const char* text);
