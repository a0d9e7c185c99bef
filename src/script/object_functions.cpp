/*
 * Adds loadscript, loadtext, sjis, utf8 and hvrtest as methods of Object, so scripts call them
 * without a receiver. loadtext finds a name among the data files, reads its bytes, applies
 * text-mode conversion and returns them as a String. sjis and utf8 share ConvertedString to move
 * text between UTF-8 and the system code page. A missing or unreadable file is raised into the
 * script through ScriptError.
 */
#include "script/object_functions.h"

#include <mruby.h>
#include <mruby/string.h>

#include "host/codepage.h"
#include "host/datafile.h"
#include "host/message_name.h"
#include "script/engine.h"
#include "script/script_error.h"

namespace {

mrb_value Object_loadscript(mrb_state* mrb, mrb_value) {
  const char* name = nullptr;
  mrb_get_args(mrb, "z", &name);
  RunScriptFile(name);
  return mrb_nil_value();
}

mrb_value Object_loadtext(mrb_state* mrb, mrb_value) {
  const char* name = nullptr;
  mrb_get_args(mrb, "z", &name);
  char path[MAX_FULL_PATH];
  uint32_t offset = 0, size = 0;
  // ScriptError never returns, so this check comes before anything is allocated that would need
  // freeing.
  if (!ResolveDataFile(name, path, &offset, &size)) {
    ScriptError("ファイル\"%s\"がありません。", FileNameForMessage(name).text);
  }
  uint32_t length = 0;
  char* text = ReadDataFileBytes(path, offset, size, &length);
  if (text == nullptr) ScriptError("ファイル\"%s\"を開けません。", FileNameForMessage(name).text);
  // The returned length goes unused: ConvertTextMode writes a NUL at the new end, and
  // mrb_str_new_cstr stops there.
  ConvertTextMode(text, length);
  mrb_value result = mrb_str_new_cstr(mrb, text);  // up to the first NUL byte
  delete[] text;
  return result;
}

mrb_value ConvertedString(mrb_state* mrb, char* (*convert)(const char*)) {
  const char* text = nullptr;
  mrb_get_args(mrb, "z", &text);
  char* converted = convert(text);
  mrb_value result = mrb_str_new_cstr(mrb, converted);
  delete[] converted;
  return result;
}

mrb_value Object_sjis(mrb_state* mrb, mrb_value) { return ConvertedString(mrb, Utf8ToAnsi); }

mrb_value Object_utf8(mrb_state* mrb, mrb_value) { return ConvertedString(mrb, AnsiToUtf8); }

mrb_value Object_hvrtest(mrb_state*, mrb_value) { return mrb_nil_value(); }

}  // namespace

size_t ConvertTextMode(char* text, size_t length) {
  size_t out = 0;
  for (size_t i = 0; i < length; ++i) {
    if (text[i] == '\x1A') break;
    // Only a CR directly followed by LF is dropped; a lone CR, or a CR as the last byte, is kept.
    // For example, "a\r\nb\r" with length 5 becomes "a\nb\r" with length 4.
    if (text[i] == '\r' && i + 1 < length && text[i + 1] == '\n') continue;
    text[out++] = text[i];
  }
  // The buffer needs one byte past length. When nothing is dropped, out equals length and the
  // terminator goes there.
  text[out] = '\0';
  return out;
}

void RegisterObjectFunctions(mrb_state* mrb) {
  RClass* object = mrb->object_class;
  mrb_define_method(mrb, object, "loadscript", Object_loadscript, MRB_ARGS_ANY());
  mrb_define_method(mrb, object, "loadtext", Object_loadtext, MRB_ARGS_ANY());
  mrb_define_method(mrb, object, "sjis", Object_sjis, MRB_ARGS_ANY());
  mrb_define_method(mrb, object, "utf8", Object_utf8, MRB_ARGS_ANY());
  mrb_define_method(mrb, object, "hvrtest", Object_hvrtest, MRB_ARGS_ANY());
}
