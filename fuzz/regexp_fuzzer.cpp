// Arbitrary bytes into Regexp.new and a match: the first byte picks the options, the bytes up to
// the next NUL are the pattern, the rest is the text searched by every regexp form of String's
// methods, which also run their UTF-8 character counting over it.
#include "fuzz_interpreter.h"

#include <mruby/string.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const kExercise = R"(
    lambda do |pattern, options, text|
      re = begin
        Regexp.new(pattern, options)
      rescue RegexpError
        return
      end
      [
        -> { text =~ re; m = $~; m && [m.pre_match, m.post_match, m.names, m.to_a, m.offset(0), m.inspect] },
        -> { text.gsub(re, '<\0\1\&\`\\\\>') },
        -> { text.sub(re, '\k<n>') },
        -> { text.gsub(re) { |s| $~.captures.compact.join + s.reverse } },
        -> { text.scan(re) },
        -> { [Regexp.new("#{re}|x") =~ text, /a(?:#{re})/mix =~ text, Regexp.new(re.to_s).match?(text)] },
        -> { text.split(re) },
        -> { text.split(re, -1) },
        -> { [text.index(re), text[re], text.start_with?(re), re.match(text, 1), re.source, re.inspect] },
        -> { [text.size, text.reverse, text.chars, text[1, 3], text[-2..], text.center(40, text.empty? ? '.' : text)] },
        -> { [text.index(text[1] || ''), text.rindex(text[-1] || ''), (text.ord rescue nil)] },
      ].each do |step|
        begin
          step.call
        rescue RegexpError, IndexError, ArgumentError
        end
      end
    end
  )";
  if (size < 1 || size > 512) return 0;
  FuzzInterpreter ruby;
  mrb_state* mrb = ruby.get();
  const char* bytes = reinterpret_cast<const char*>(data) + 1;
  size_t rest = size - 1;
  const char* nul = static_cast<const char*>(std::memchr(bytes, 0, rest));
  size_t pattern_length = nul == nullptr ? rest : static_cast<size_t>(nul - bytes);
  mrb_value args[3] = {
      mrb_str_new(mrb, bytes, pattern_length),
      mrb_int_value(mrb, data[0] & 7),
      nul == nullptr ? mrb_str_new_lit(mrb, "")
                     : mrb_str_new(mrb, nul + 1, rest - pattern_length - 1),
  };
  ruby.Call(kExercise, 3, args);
  return 0;
}
