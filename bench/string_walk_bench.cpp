// Scripts reading String characters by position: a walk over one String (ASCII and kana), a walk
// over a String that grows as it is read, appends that ask the size each step, and walks that
// read several long Strings in turn. Each should take time in proportion to the characters: twice
// the characters, about twice the time (ten times for the plain walk's two sizes).
#include <benchmark/benchmark.h>
#include <mruby.h>
#include <mruby/compile.h>
#include <mruby/string.h>

#include <cstdlib>
#include <string>

#include "rubyext/rubyext.h"

namespace {

constexpr char kWalk[] = "def walk(s); i = 0; while i < s.size; s[i]; i += 1; end; i; end";

void BM_CharWalk(benchmark::State& state, const char* character) {
  mrb_state* mrb = mrb_open();
  RegisterRubyExtensions(mrb);
  mrb_load_string(mrb, kWalk);
  std::string text;
  for (int64_t i = 0; i < state.range(0); ++i) text += character;
  mrb_value string = mrb_str_new(mrb, text.data(), static_cast<mrb_int>(text.size()));
  mrb_gc_register(mrb, string);
  for (auto _ : state) {
    mrb_value walked = mrb_funcall(mrb, mrb_top_self(mrb), "walk", 1, string);
    if (mrb->exc != nullptr || mrb_integer(walked) != state.range(0)) std::abort();
  }
  mrb_close(mrb);
}

BENCHMARK_CAPTURE(BM_CharWalk, ascii, "a")->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CharWalk, kana, "\xE3\x81\x82")
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

// `script` defines run(n), which handles n kana in all and returns n; each iteration is one run in
// a fresh interpreter, so that no String is remembered from the run before.
void BM_KanaScript(benchmark::State& state, const char* script) {
  for (auto _ : state) {
    state.PauseTiming();
    mrb_state* mrb = mrb_open();
    RegisterRubyExtensions(mrb);
    mrb_load_string(mrb, script);
    state.ResumeTiming();
    mrb_value done =
        mrb_funcall(mrb, mrb_top_self(mrb), "run", 1, mrb_int_value(mrb, state.range(0)));
    if (mrb->exc != nullptr || mrb_integer(done) != state.range(0)) std::abort();
    state.PauseTiming();
    mrb_close(mrb);
    state.ResumeTiming();
  }
}

// Reads each new character of a String while appending to it.
constexpr char kGrowWhileReading[] =
    "def run(n); s = 'い'; i = 0; while i < n; s[i]; s << 'い'; i += 1; end; s.size - 1; end";

// Appends one character at a time and asks the size after each.
constexpr char kAppendAndSize[] =
    "def run(n); s = ''; c = 'い'; i = 0; while i < n; s << c; s.size; i += 1; end; s.size; end";

// Walks `strings` long Strings side by side, one character of each in turn.
#define KANA_IN_TURN(strings)                                       \
  "def run(n); ss = (0..." #strings ").map { 'い' * (n / " #strings \
  ") }; i = 0; while i < n / " #strings "; ss.each { |s| s[i] }; i += 1; end; n; end"

BENCHMARK_CAPTURE(BM_KanaScript, grow_while_reading, kGrowWhileReading)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KanaScript, append_and_size, kAppendAndSize)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KanaScript, four_strings_in_turn, KANA_IN_TURN(4))
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KanaScript, five_strings_in_turn, KANA_IN_TURN(5))
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KanaScript, sixteen_strings_in_turn, KANA_IN_TURN(16))
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
