/*
 * Adds uputs, uprint and uprintf to Object and redefines Kernel's p, so that script strings, held
 * as UTF-8, reach the console in the system code page. Every entry point reads its arguments as
 * one splat; the three u-functions take at most 32 of them through GetValues. uputs prints through
 * PutsNested, which walks arrays recursively. uprint and uprintf convert their strings with
 * ToAnsiString and pass them to the interpreter's own print and printf. p converts each value's
 * inspect text. Each converted C string is allocated with new[] and released with delete[] after
 * use.
 */
#include "services/print_functions.h"

#include <mruby.h>
#include <mruby/array.h>
#include <mruby/string.h>

#include <cstdio>
#include <cstring>

#include "host/codepage.h"

namespace {

constexpr mrb_int kMaxValues = 32;

struct Values {
  mrb_value items[kMaxValues];
  mrb_int count;
};

// Up to 32 values of any kind, as the parser's "|" followed by 32 "o" reads them.
Values GetValues(mrb_state* mrb) {
  const mrb_value* argv = nullptr;
  mrb_int argc = 0;
  mrb_get_args(mrb, "*", &argv, &argc);
  // More than 32 arguments raise an argument error that reports argc against the range 0 to 32.
  if (argc > kMaxValues) mrb_argnum_error(mrb, argc, 0, kMaxValues);
  Values values{};
  values.count = argc;
  for (mrb_int i = 0; i < argc; ++i) values.items[i] = argv[i];
  return values;
}

// The String's text up to its first NUL, in the system code page (release with delete[]).
char* ToAnsi(mrb_value string) {
  const char* bytes = RSTRING_PTR(string);
  // strnlen is bounded by RSTRING_LEN, so the scan never reads past the string's bytes and any
  // text after an embedded NUL is dropped.
  size_t length = strnlen(bytes, static_cast<size_t>(RSTRING_LEN(string)));
  char* utf8 = new char[length + 1];
  std::memcpy(utf8, bytes, length);
  utf8[length] = '\0';
  // Utf8ToAnsi is given a NUL-terminated copy. Its result is handed on to the caller, who releases
  // it.
  char* ansi = Utf8ToAnsi(utf8);
  delete[] utf8;
  return ansi;
}

mrb_value ToAnsiString(mrb_state* mrb, mrb_value string) {
  char* ansi = ToAnsi(string);
  mrb_value result = mrb_str_new_cstr(mrb, ansi);
  delete[] ansi;
  return result;
}

// Each array being printed gets one entry linked to the array that contains it, so the chain is
// the path from the outermost array down to the current one.
struct ArrayPath {
  const RArray* array;
  const ArrayPath* outer;
};

void PutsText(const char* text) {
  std::fputs(text, stdout);
  std::fputc('\n', stdout);
}

void PutsNested(mrb_state* mrb, mrb_value value, const ArrayPath* outer) {
  if (mrb_array_p(value)) {
    for (const ArrayPath* p = outer; p != nullptr; p = p->outer) {
      // An array already on the path prints as [...] instead of recursing without end; for a =
      // [1]; a << a, uputs a prints 1 and then [...].
      if (p->array == mrb_ary_ptr(value)) return PutsText("[...]");
    }
    ArrayPath here{mrb_ary_ptr(value), outer};
    mrb_int length = RARRAY_LEN(value);
    for (mrb_int i = 0; i < length; ++i) {
      // Saving and restoring the arena for each element keeps the temporaries of each conversion
      // from piling up in the GC arena over a long array.
      int arena = mrb_gc_arena_save(mrb);
      // Beyond the current end (the array shrank meanwhile) this reads nil.
      PutsNested(mrb, mrb_ary_ref(mrb, value, i), &here);
      mrb_gc_arena_restore(mrb, arena);
    }
    return;
  }
  char* text = ToAnsi(mrb_obj_as_string(mrb, value));
  size_t length = std::strlen(text);
  while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r')) --length;
  // With trailing CR and LF trimmed, PutsText adds the only line end; "ab\r\n" prints as ab
  // followed by one newline.
  text[length] = '\0';
  PutsText(text);
  delete[] text;
}

mrb_value Object_uputs(mrb_state* mrb, mrb_value) {
  Values values = GetValues(mrb);
  for (mrb_int i = 0; i < values.count; ++i) PutsValue(mrb, values.items[i]);
  return mrb_nil_value();
}

mrb_value Object_uprint(mrb_state* mrb, mrb_value) {
  Values values = GetValues(mrb);
  for (mrb_int i = 0; i < values.count; ++i) {
    // Each value becomes its to_s text and then code-page bytes, so Object's print receives only
    // converted Strings.
    values.items[i] = ToAnsiString(mrb, mrb_obj_as_string(mrb, values.items[i]));
  }
  mrb_funcall_argv(mrb, mrb_obj_value(mrb->object_class), mrb_intern_lit(mrb, "print"),
                   values.count, values.items);
  return mrb_nil_value();
}

mrb_value Object_uprintf(mrb_state* mrb, mrb_value) {
  Values values = GetValues(mrb);
  for (mrb_int i = 0; i < values.count; ++i) {
    // Only Strings are converted, the format string among them. Numbers keep their type, so
    // printf's numeric directives still get numbers.
    if (mrb_string_p(values.items[i])) values.items[i] = ToAnsiString(mrb, values.items[i]);
  }
  mrb_funcall_argv(mrb, mrb_obj_value(mrb->object_class), mrb_intern_lit(mrb, "printf"),
                   values.count, values.items);
  return mrb_nil_value();
}

// The interpreter's own p writes the inspect text's UTF-8 bytes, which the console reads in the
// code page like everything printed; converted first, like uputs, it shows as the script wrote it.
mrb_value Kernel_p(mrb_state* mrb, mrb_value) {
  const mrb_value* argv = nullptr;
  mrb_int argc = 0;
  mrb_get_args(mrb, "*", &argv, &argc);
  for (mrb_int i = 0; i < argc; ++i) {
    int arena = mrb_gc_arena_save(mrb);
    char* text = ToAnsi(mrb_inspect(mrb, argv[i]));
    PutsText(text);
    delete[] text;
    mrb_gc_arena_restore(mrb, arena);
  }
  if (argc == 0) return mrb_nil_value();
  // Returns what Ruby's p returns: nil for no arguments, the argument itself for one, and an array
  // of all of them for several.
  return argc == 1 ? argv[0] : mrb_ary_new_from_values(mrb, argc, argv);
}

}  // namespace

void PutsValue(mrb_state* mrb, mrb_value value) { PutsNested(mrb, value, nullptr); }

void RegisterPrintFunctions(mrb_state* mrb) {
  RClass* object = mrb->object_class;
  mrb_define_method(mrb, object, "uputs", Object_uputs, MRB_ARGS_ANY());
  mrb_define_method(mrb, object, "uprint", Object_uprint, MRB_ARGS_ANY());
  mrb_define_method(mrb, object, "uprintf", Object_uprintf, MRB_ARGS_ANY());
  // Defining p as a module function of Kernel over the interpreter's own p makes every receiver
  // use the converting version.
  mrb_define_module_function(mrb, mrb->kernel_module, "p", Kernel_p, MRB_ARGS_ANY());
}
