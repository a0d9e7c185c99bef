// uputs, uprint and uprintf: what reaches standard output, in the system code page.
#include "services/print_functions.h"

#include <gtest/gtest.h>
#include <mruby.h>
#include <mruby/compile.h>
#include <mruby/string.h>

#include <cstdio>
#include <string>

#include "ansi_text.h"
#include "rubyext/rubyext.h"

namespace {

struct Printed {
  std::string output;
  std::string error;  // "Class: message" of an error the script raised
};

// Runs the script with standard output caught in a temporary file.
Printed RunPrinting(const std::string& script) {
  // Each run gets a fresh interpreter, so nothing a script defines can reach the next case.
  mrb_state* mrb = mrb_open();
  RegisterRubyExtensions(mrb);
  RegisterPrintFunctions(mrb);
  // Flushed before the swap so text buffered earlier is not written into the caught file.
  std::fflush(stdout);
  FILE* saved = stdout;
  FILE* caught = std::tmpfile();
  // Anything written through the stdout stream while the script runs lands in the temporary file.
  stdout = caught;
  mrb_load_string(mrb, script.c_str());
  // Flushed before stdout is restored so every byte the script printed is in the file before it is
  // read back.
  std::fflush(caught);
  stdout = saved;

  Printed printed;
  std::rewind(caught);
  // Read byte by byte, so embedded NULs and code-page bytes are kept as they are.
  for (int c; (c = std::fgetc(caught)) != EOF;) printed.output += static_cast<char>(c);
  std::fclose(caught);
  // An uncaught exception from mrb_load_string is left in mrb->exc.
  if (mrb->exc != nullptr) {
    mrb_value exc = mrb_obj_value(mrb->exc);
    // Cleared first so the interpreter holds no pending error while message is called on it.
    mrb->exc = nullptr;
    mrb_value message = mrb_funcall(mrb, exc, "message", 0);
    // For example "ArgumentError: wrong number of arguments (given 33, expected 0..32)".
    printed.error = std::string(mrb_obj_classname(mrb, exc)) + ": " +
                    std::string(RSTRING_PTR(message), RSTRING_LEN(message));
  }
  mrb_close(mrb);
  return printed;
}

struct PrintCase {
  const char* script;
  std::string expected;  // UTF-8; compared after conversion to the system code page
};

// Each case runs in its own interpreter; the script is streamed into any failure so the failing
// case can be told apart.
void ExpectPrinted(std::initializer_list<PrintCase> cases) {
  for (const PrintCase& c : cases) {
    Printed printed = RunPrinting(c.script);
    EXPECT_EQ(printed.error, "") << c.script;
    EXPECT_EQ(printed.output, Ansi(c.expected)) << c.script;
  }
}

// No argument and an empty array print nothing; nested arrays are flattened one element per line;
// a trailing "\r\n" still gives one line end; nil gives an empty line; a NUL cuts the text; a
// self-containing array shows "[...]".
TEST(Uputs, EveryValueEndsOnExactlyOneLineEnd) {
  ExpectPrinted({
      {"uputs", ""},
      {"uputs []", ""},
      {"uputs 1, ['a', ['b', 'c']]", "1\na\nb\nc\n"},
      {"uputs \"x\\r\\n\"", "x\n"},
      {"uputs \"\\n\\r\\n\"", "\n"},
      {"uputs nil", "\n"},
      {"uputs '日本語', :sym, 2.5", "日本語\nsym\n2.5\n"},
      {"uputs \"ab\\0cd\"", "ab\n"},
      {"a = [1]; a << a; uputs a", "1\n[...]\n"},
  });
}

TEST(Uprint, ValuesAreJoinedWithNothingBetweenAndNoLineEnd) {
  // nil prints nothing, while an array is printed in its inspected form.
  ExpectPrinted({
      {"uprint 1, 'あ'", "1あ"},
      {"uprint nil, [1, 'x'], :y", "[1, \"x\"]y"},
      {"uprint \"う\\0え\"", "う"},
      {"uprint", ""},
  });
}

TEST(Uprintf, OnlyStringsAreConvertedBeforeFormatting) {
  // The value 3 is formatted as given, and the NUL in the last format ends the output.
  ExpectPrinted({
      {"uprintf(\"値は%d、%s\\n\", 42, '文字')", "値は42、文字\n"},
      {"uprintf('%s|%s', 3, 'か')", "3|か"},
      {"uprintf(\"%s\\0%s\", 'き')", "き"},
  });
  // A Symbol is formatted by the interpreter from its own UTF-8 text, unconverted.
  Printed symbol = RunPrinting("uprintf('%s', :シ)");
  // Compared with raw UTF-8, not passed through Ansi.
  EXPECT_EQ(symbol.output, "シ");
}

TEST(Uputs, AValueWhoseToSIsNoStringIsShownAsTheObject) {
  Printed printed = RunPrinting("class X; def to_s; 7; end; end; uputs X.new");
  EXPECT_EQ(printed.error, "");
  // rfind from position 0 checks that the output begins with "#<X".
  EXPECT_EQ(printed.output.rfind("#<X", 0), 0u) << printed.output;
  EXPECT_EQ(printed.output.back(), '\n');
}

TEST(PrintFunctions, ErrorsOfArgumentsAndFormattingReachTheScript) {
  std::string many = "(";
  // Builds "(0, 1, ..., 32)": 33 arguments, one more than the 32 allowed.
  for (int i = 0; i < 33; ++i) many += (i ? ", " : "") + std::to_string(i);
  many += ")";
  for (const char* function : {"uputs", "uprint", "uprintf"}) {
    EXPECT_EQ(RunPrinting(std::string(function) + many).error,
              "ArgumentError: wrong number of arguments (given 33, expected 0..32)")
        << function;
  }
  // A missing format string and a %d given a String both raise.
  EXPECT_NE(RunPrinting("uprintf").error, "");
  EXPECT_NE(RunPrinting("uprintf('%d', 'x')").error, "");
}

}  // namespace
