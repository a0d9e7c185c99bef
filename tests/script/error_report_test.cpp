/*
 * Tests the text shown for an uncaught script error: library paths in it are shortened, and
 * ComposeUncaughtErrorText formats the exception left by loading a script, with or without a
 * backtrace. ReportTest gives each test a fresh mruby state and closes it afterwards. The last
 * test checks ConvertTextMode, which folds line ends in place.
 */
#include "script/error_report.h"

#include <gtest/gtest.h>
#include <mruby.h>
#include <mruby/compile.h>

#include <string>

#include "script/object_functions.h"

namespace {

// The white space before a path and its directories up to and including mrblib or mrbgems become
// "(binary)". After mrbgems the gem's own path remains (gem/src/x.c), and each occurrence is
// replaced on its own.
TEST(LibraryPaths, AreShortenedWithTheWhiteSpaceInFrontOfThem) {
  struct Case {
    std::string text, shortened;
  } cases[] = {
      {"e\n\tD:\\src\\mrblib\\array.rb:12\n", "e\n(binary)array.rb:12\n"},
      {"\\mrblib\\x.rb:1", "(binary)x.rb:1"},
      {"e\n\t/build/mruby/mrbgems/mruby-string-ext/mrblib/string.rb:3\n",
       "e\n(binary)string.rb:3\n"},
      {"e\n\t/b/mrbgems/gem/src/x.c\n", "e\n(binary)gem/src/x.c\n"},
      {"no path here\n", "no path here\n"},
      {"ends with /mrblib", "ends with(binary)"},
      {"x /mrblib/a /mrblib/b", "x(binary)a(binary)b"},
  };
  for (Case& c : cases) {
    std::string text = c.text;
    ShortenLibraryPaths(text);
    EXPECT_EQ(text, c.shortened) << c.text;
  }
}

class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override { mrb_ = mrb_open(); }
  void TearDown() override { mrb_close(mrb_); }

  // capture_errors makes a syntax error end up in mrb_->exc like a raised one, and the file name
  // lets the backtrace and the syntax message name game.rb. The exception is taken out and
  // mrb_->exc cleared, so the state has no pending exception while the text is built.
  std::string ReportOf(const char* source) {
    mrbc_context* context = mrbc_context_new(mrb_);
    context->capture_errors = TRUE;
    mrbc_filename(mrb_, context, "game.rb");
    mrb_load_string_cxt(mrb_, source, context);
    mrbc_context_free(mrb_, context);
    EXPECT_NE(mrb_->exc, nullptr);
    mrb_value exception = mrb_obj_value(mrb_->exc);
    mrb_->exc = nullptr;
    return ComposeUncaughtErrorText(mrb_, exception, "game.rb");
  }

  mrb_state* mrb_ = nullptr;
};

TEST_F(ReportTest, ListsTheBacktraceOneEntryPerLineBehindATab) {
  EXPECT_EQ(ReportOf("def f\n  raise 'boom'\nend\nf\n"),
            "boom (RuntimeError)\n\tgame.rb:2:in f\n\tgame.rb:4\n");
}

TEST_F(ReportTest, NamesTheScriptWhenThereIsNoBacktrace) {
  EXPECT_EQ(ReportOf("x = (\n"),
            "\"game.rb\":line 2: syntax error, unexpected $end (SyntaxError)\n");
}

// An inspect that raises or returns a non-String falls back to the class name. A 5000-character
// message is cut to 1023 bytes.
TEST_F(ReportTest, SurvivesABrokenInspectAndCutsAt1023Bytes) {
  EXPECT_EQ(ReportOf("class E < StandardError; def inspect; raise 'no'; end; end\nraise E\n"),
            "E\n\tgame.rb:2\n");
  EXPECT_EQ(ReportOf("class F < StandardError; def inspect; 42; end; end\nraise F\n"),
            "F\n\tgame.rb:2\n");
  EXPECT_EQ(ReportOf("raise 'x' * 5000\n").size(), 1023u);
}

TEST(TextMode, FoldsCrLfAndStopsAtControlZ) {
  struct Case {
    std::string in, out;
  } cases[] = {{"a\r\nb\r\n", "a\nb\n"},
               {"a\rb\n\r", "a\rb\n\r"},
               {"ab\x1A"
                "cd",
                "ab"},
               {"\r\r\n", "\r\n"},
               {"", ""}};
  for (Case& c : cases) {
    // The '\0' gives the buffer a byte after the input. n is the length after the in-place
    // conversion; for example, "\r\r\n" keeps the lone first \r and folds the pair into \n.
    std::string buffer = c.in + '\0';
    size_t n = ConvertTextMode(buffer.data(), c.in.size());
    EXPECT_EQ(std::string(buffer.data(), n), c.out);
  }
}

}  // namespace
