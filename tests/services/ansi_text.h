// Expected texts in the system code page, for comparing what the program printed.
#pragma once

#include <string>

std::string Ansi(const std::string& utf8);
