// Runs Ruby the way the program does: a fresh interpreter with the language extensions.
#pragma once

#include <string>

// The inspect text of the script's result, or "ErrorClass: message" when it raised.
std::string RubyInspect(const std::string& script);

struct RubyCase {
  const char* script;
  const char* expected;
};

// Checks a table of scripts against their expected RubyInspect results.
void ExpectRubyResults(std::initializer_list<RubyCase> cases);
