// The licence notices of the libraries the program is built on, as plain text.
#pragma once

#include <cstdio>
#include <string>

// Writes the notices to the stream, piece by piece; the stream is neither flushed nor closed.
void WriteLicenseNotices(FILE* stream);

// The same text as one string.
std::string LicenseNoticesText();
