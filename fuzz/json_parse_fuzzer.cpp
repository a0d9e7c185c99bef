// Arbitrary bytes into JSON.parse; whatever parses must be written by JSON.generate, without an
// error, as text that parses back to the same value (compared as text: the interpreter's Integers
// beyond 62 bits are not == to themselves).
#include "fuzz_interpreter.h"

#include <mruby/string.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const kRoundTrip = R"(
    lambda do |text|
      value = begin
        JSON.parse(text)
      rescue RuntimeError
        return
      end
      written = JSON.generate(value)
      again = JSON.generate(JSON.parse(written))
      raise ScriptError, "round trip changed #{text.inspect}" unless again == written
    end
  )";
  FuzzInterpreter ruby;
  mrb_value text = mrb_str_new(ruby.get(), reinterpret_cast<const char*>(data), size);
  ruby.Call(kRoundTrip, 1, &text);
  return 0;
}
