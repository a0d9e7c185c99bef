// JSON.generate and JSON.stringify: compact JSON text written straight into a Ruby string.
// Only C buffers are used, so whatever a to_s call raises leaves nothing to destroy.
#include "rubyext/json.h"

#include <mruby/array.h>
#include <mruby/hash.h>
#include <mruby/numeric.h>
#include <mruby/string.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "rubyext/utf8.h"

namespace {

// What is wrong with the byte sequence at p, which does not begin a well-formed UTF-8 character.
const char* Utf8Fault(const unsigned char* p, const unsigned char* end) {
  unsigned char lead = p[0];
  if (lead >= 0x80 && lead <= 0xBF) return "a continuation byte without a lead byte";
  if (lead == 0xC0 || lead == 0xC1) return "an overlong encoding";
  if (lead >= 0xF5 && lead <= 0xF7) return "a code point beyond U+10FFFF";
  if (lead >= 0xF8) return "a byte that never occurs in UTF-8";
  unsigned char second = end - p > 1 ? p[1] : 0;
  if ((second & 0xC0) == 0x80) {
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xF0 && second < 0x90)) {
      return "an overlong encoding";
    }
    if (lead == 0xED && second >= 0xA0) return "a surrogate half";
    if (lead == 0xF4 && second >= 0x90) return "a code point beyond U+10FFFF";
  }
  return "a truncated character";
}

// JSON text is UTF-8, so a string that is not (Shift-JIS bytes, binary data) is refused rather
// than written into text that no parser reads back.
void CheckUtf8(mrb_state* mrb, mrb_value text) {
  const char* bytes = RSTRING_PTR(text);
  const char* end = bytes + RSTRING_LEN(text);
  for (const char* p = bytes; p < end;) {
    mrb_int length = Utf8CharLength(p, end);
    if (length == 1 && static_cast<unsigned char>(*p) >= 0x80) {
      mrb_raisef(mrb, E_RUNTIME_ERROR, "JSON generate error: string is not UTF-8 (%s at byte %i)",
                 Utf8Fault(reinterpret_cast<const unsigned char*>(p),
                           reinterpret_cast<const unsigned char*>(end)),
                 static_cast<mrb_int>(p - bytes));
    }
    p += length;
  }
}

void AppendQuoted(mrb_state* mrb, mrb_value out, mrb_value text) {
  CheckUtf8(mrb, text);
  const char* bytes = RSTRING_PTR(text);
  mrb_int length = RSTRING_LEN(text);
  mrb_str_cat_lit(mrb, out, "\"");
  mrb_int run_start = 0;
  for (mrb_int i = 0; i < length; ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;  // UTF-8 passes through
    char escape[8];
    switch (c) {
      case '"':
        std::strcpy(escape, "\\\"");
        break;
      case '\\':
        std::strcpy(escape, "\\\\");
        break;
      case '\b':
        std::strcpy(escape, "\\b");
        break;
      case '\f':
        std::strcpy(escape, "\\f");
        break;
      case '\n':
        std::strcpy(escape, "\\n");
        break;
      case '\r':
        std::strcpy(escape, "\\r");
        break;
      case '\t':
        std::strcpy(escape, "\\t");
        break;
      default:
        std::snprintf(escape, sizeof escape, "\\u%04x", c);
        break;
    }
    mrb_str_cat(mrb, out, bytes + run_start, i - run_start);
    mrb_str_cat_cstr(mrb, out, escape);
    run_start = i + 1;
  }
  mrb_str_cat(mrb, out, bytes + run_start, length - run_start);
  mrb_str_cat_lit(mrb, out, "\"");
}

// The shortest text that this interpreter reads back as the same Float (its Floats carry a few
// bits less than a double), always with a fraction or an exponent so that it reads back as a
// Float. JSON has no NaN or infinity: they are written as null.
void AppendFloat(mrb_state* mrb, mrb_value out, mrb_float value) {
  if (!std::isfinite(value)) {
    mrb_str_cat_lit(mrb, out, "null");
    return;
  }
  char text[40];
  char* end = text;
  for (int precision = 1; precision <= 17; ++precision) {
    end = std::to_chars(text, text + sizeof text - 3, value, std::chars_format::general, precision)
              .ptr;
    mrb_float read_back = 0;
    std::from_chars(text, end, read_back);
    if (mrb_float(mrb_float_value(mrb, read_back)) == value) break;
  }
  if (std::find_if(text, end, [](char c) { return c == '.' || c == 'e'; }) == end) {
    *end++ = '.';
    *end++ = '0';
  }
  mrb_str_cat(mrb, out, text, end - text);
}

void AppendValue(mrb_state* mrb, mrb_value out, mrb_value value, int depth);

// The same limit as the parser's: an array or object inside kMaxJsonDepth others is refused.
void CheckNesting(mrb_state* mrb, int depth) {
  if (depth >= kMaxJsonDepth) {
    mrb_raisef(mrb, E_RUNTIME_ERROR, "JSON generate error: nesting deeper than %d levels",
               kMaxJsonDepth);
  }
}

void AppendArray(mrb_state* mrb, mrb_value out, mrb_value array, int depth) {
  CheckNesting(mrb, depth);
  mrb_str_cat_lit(mrb, out, "[");
  int arena = mrb_gc_arena_save(mrb);
  for (mrb_int i = 0; i < RARRAY_LEN(array); ++i) {
    if (i > 0) mrb_str_cat_lit(mrb, out, ",");
    AppendValue(mrb, out, mrb_ary_ref(mrb, array, i), depth + 1);
    mrb_gc_arena_restore(mrb, arena);
  }
  mrb_str_cat_lit(mrb, out, "]");
}

void AppendHash(mrb_state* mrb, mrb_value out, mrb_value hash, int depth) {
  CheckNesting(mrb, depth);
  mrb_value keys = mrb_hash_keys(mrb, hash);
  mrb_str_cat_lit(mrb, out, "{");
  int arena = mrb_gc_arena_save(mrb);
  for (mrb_int i = 0; i < RARRAY_LEN(keys); ++i) {
    if (i > 0) mrb_str_cat_lit(mrb, out, ",");
    mrb_value key = mrb_ary_ref(mrb, keys, i);
    AppendQuoted(mrb, out, mrb_obj_as_string(mrb, key));
    mrb_str_cat_lit(mrb, out, ":");
    AppendValue(mrb, out, mrb_hash_get(mrb, hash, key), depth + 1);
    mrb_gc_arena_restore(mrb, arena);
  }
  mrb_str_cat_lit(mrb, out, "}");
}

// `depth` counts the arrays and objects around the value.
void AppendValue(mrb_state* mrb, mrb_value out, mrb_value value, int depth) {
  if (mrb_nil_p(value)) {
    mrb_str_cat_lit(mrb, out, "null");
  } else if (mrb_true_p(value)) {
    mrb_str_cat_lit(mrb, out, "true");
  } else if (mrb_false_p(value)) {
    mrb_str_cat_lit(mrb, out, "false");
  } else if (mrb_integer_p(value)) {
    mrb_str_cat_str(mrb, out, mrb_integer_to_str(mrb, value, 10));
  } else if (mrb_float_p(value)) {
    AppendFloat(mrb, out, mrb_float(value));
  } else if (mrb_array_p(value)) {
    AppendArray(mrb, out, value, depth);
  } else if (mrb_hash_p(value)) {
    AppendHash(mrb, out, value, depth);
  } else {
    AppendQuoted(mrb, out, mrb_obj_as_string(mrb, value));
  }
}

}  // namespace

mrb_value JSON_generate(mrb_state* mrb, mrb_value) {
  mrb_value value;
  mrb_get_args(mrb, "o", &value);
  mrb_value out = mrb_str_new_capa(mrb, 64);
  AppendValue(mrb, out, value, 0);
  return out;
}
