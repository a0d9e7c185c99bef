// Text of the system code page (CP932) made readable for Linux, which speaks UTF-8.
#pragma once

#include <string>

std::string AnsiToUtf8String(const char* text);
