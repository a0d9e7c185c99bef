// Option groups written in a pattern, "(?m)" or "(?i-m:...)", read with Ruby's letters as the
// Regexp options are: Ruby's m lets a dot match a newline, which is PCRE2's s, and ^ and $
// always work on lines. This is also what keeps a Regexp embedded in another through to_s,
// "(?m-ix:...)", matching as it did on its own.
#pragma once

#include <cstddef>

// Rewrites the option letters of `pattern` in place for PCRE2 (its length stays the same).
// `extended` is whether the whole pattern is compiled with x, where # begins a comment.
void RubyInlineOptionsToPcre(char* pattern, size_t length, bool extended);
