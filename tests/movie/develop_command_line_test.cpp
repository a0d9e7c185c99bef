// The command line split into words as Develop.getcommandline gives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/develop_command_line.h"

namespace {

// Collects each word ForEachCommandLineWord reports through the context pointer; words come as
// byte ranges with a length, not terminated strings.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  ForEachCommandLineWord(
      line.c_str(),
      [](void* context, const char* bytes, size_t length) {
        static_cast<std::vector<std::string>*>(context)->emplace_back(bytes, length);
      },
      &words);
  return words;
}

TEST(CommandLineWordsTest, SplitsAtBlanksOutsideQuotes) {
  struct Case {
    std::string line;
    std::vector<std::string> words;
  };
  // Quotes group blanks and vanish, and an empty quoted word adds nothing. An unclosed quote runs
  // to the end. A backslash before a quote is kept while the quote still toggles. CR and LF are
  // not blanks.
  std::vector<Case> cases = {
      {"", {}},
      {" \t \t", {}},
      {"  a \t\tbc  d\t", {"a", "bc", "d"}},
      {"1\"2 3\"4", {"12 34"}},
      {"a \"\" b", {"a", "b"}},
      {"\"\"", {}},
      {"x \"open to the\tend ", {"x", "open to the\tend "}},
      {"a\\\"b c\"", {"a\\b c"}},
      {"\x82\xA0\x81@ \x93\xFA", {"\x82\xA0\x81@", "\x93\xFA"}},
      {"line\r\nfeed", {"line\r\nfeed"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Words(c.line), c.words) << c.line;
}

}  // namespace
