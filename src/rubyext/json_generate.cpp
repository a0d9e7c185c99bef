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

namespace {

void AppendQuoted(mrb_state* mrb, mrb_value out, mrb_value text) {
  const char* bytes = RSTRING_PTR(text);
  mrb_int length = RSTRING_LEN(text);
  mrb_str_cat_lit(mrb, out, "\"");
  mrb_int run_start = 0;
  for (mrb_int i = 0; i < length; ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;  // UTF-8 and all else pass through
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

void AppendArray(mrb_state* mrb, mrb_value out, mrb_value array, int depth) {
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

void AppendValue(mrb_state* mrb, mrb_value out, mrb_value value, int depth) {
  if (depth > kMaxJsonDepth) {
    mrb_raisef(mrb, E_RUNTIME_ERROR, "JSON generate error: nesting deeper than %d levels",
               kMaxJsonDepth);
  }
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
