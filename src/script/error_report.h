// The text that ends the program after an uncaught script error.
#pragma once

#include <mruby.h>

#include <string>

// The exception's inspect text and its backtrace, one entry per line behind a tab; with no
// backtrace, the script's name in double quotes, a colon and the inspect text. At most 1023
// bytes.
std::string ComposeUncaughtErrorText(mrb_state* mrb, mrb_value exception, const char* scriptName);

// Replaces every library source path (the folders "mrblib", then "mrbgems") together with
// the white-space character in front of it by "(binary)".
void ShortenLibraryPaths(std::string& text);
