// The command line as a list of words: blanks and tabs separate them, double quotes keep
// blanks and tabs inside a word and belong to no word; there is no escape character.
#pragma once

#include <cstddef>

// Calls `word` once per word, in order, with its bytes (not NUL-terminated).
void ForEachCommandLineWord(const char* line,
                            void (*word)(void* context, const char* bytes, size_t length),
                            void* context);
