// Regexp and MatchData over PCRE2 in 8-bit mode without UTF: a pattern matches bytes. Positions
// handed to and from scripts count UTF-8 characters, as String's own methods do.
#pragma once

#include <mruby.h>

// Regexp, MatchData and RegexpError; then the regexp forms of String's methods.
void RegisterRegexp(mrb_state* mrb);
void RegisterMatchData(mrb_state* mrb);
void RegisterStringRegexp(mrb_state* mrb);
void RegisterStringSubstitute(mrb_state* mrb);  // sub, sub!, gsub, gsub!

bool IsRegexp(mrb_state* mrb, mrb_value value);

// A Regexp as it is; a String as a Regexp that matches it literally (sub, gsub, scan).
mrb_value RegexpForPattern(mrb_state* mrb, mrb_value pattern);

// A Regexp as it is; a String compiled as a pattern (match, match?). Others: TypeError.
mrb_value RegexpFromSource(mrb_state* mrb, mrb_value pattern);

// Searches `string` from byte `start` (or only there when anchored); a MatchData or nil.
// Leaves $~ alone.
mrb_value RegexpSearch(mrb_state* mrb, mrb_value regexp, mrb_value string, mrb_int start,
                       bool anchored = false);

// The MatchData made from PCRE2's offset pairs (`pairs` of them, the whole match first).
mrb_value NewMatchData(mrb_state* mrb, mrb_value regexp, mrb_value string, const size_t* ovector,
                       mrb_int pairs);

// $~ and $1..$9 after a search (nil clears them).
void SetLastMatch(mrb_state* mrb, mrb_value match);

// Byte offsets of group `group` of a MatchData; false when that group took no part.
bool MatchGroupBytes(mrb_state* mrb, mrb_value match, mrb_int group, mrb_int* begin, mrb_int* end);
mrb_int MatchGroupCount(mrb_state* mrb, mrb_value match);  // the whole match included
mrb_value MatchGroupString(mrb_state* mrb, mrb_value match, mrb_int group);  // or nil

// The number of a named group of a Regexp; IndexError when it has none of that name.
mrb_int RegexpGroupNumber(mrb_state* mrb, mrb_value regexp, mrb_value name);

// The name of each capturing group of a Regexp in group order, nil for a group without one.
mrb_value RegexpNamesByGroup(mrb_state* mrb, mrb_value regexp);

RClass* RegexpErrorClass(mrb_state* mrb);
