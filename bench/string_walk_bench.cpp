// A script walking a String character by character, `i = 0; while i < s.size; s[i]; i += 1; end`,
// over ASCII text and over kana. The walk should take time in proportion to the characters: ten
// times the characters, about ten times the time.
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

}  // namespace

BENCHMARK_MAIN();
