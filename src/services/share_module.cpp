/*
 * Exposes this process's gSharedChannel to scripts as the Share module. Each function forwards to
 * share_channel and turns a failure into ScriptError. create refuses while a mapping is open, and
 * read and write need an open one. open may replace an open channel, and delete is accepted in any
 * state.
 */
#include "services/share_module.h"

#include <mruby.h>
#include <mruby/string.h>

#include "script/args.h"
#include "script/script_error.h"
#include "services/share_channel.h"

namespace {

void RequireOpenChannel() {
  if (gSharedChannel.mapping == nullptr) {
    ScriptError("メモリマップドファイルがまだ開いていません。");
  }
}

mrb_value Share_create(mrb_state* mrb, mrb_value) {
  if (gSharedChannel.mapping != nullptr) ScriptError("メモリマップドファイルはもう開いています。");
  const char* name = nullptr;
  mrb_int size = 0;
  mrb_get_args(mrb, "zi", &name, &size);
  if (!CreateSharedChannel(gSharedChannel, name, ToInt32(mrb, size))) {
    ScriptError("メモリマップドファイルが作成できません。");
  }
  return mrb_nil_value();
}

mrb_value Share_open(mrb_state* mrb, mrb_value) {
  const char* name = nullptr;
  mrb_get_args(mrb, "z", &name);
  // open does not require a closed channel, because OpenSharedChannel lets go of any earlier
  // mapping itself.
  if (!OpenSharedChannel(gSharedChannel, name)) ScriptError("メモリマップドファイルが開けません。");
  return mrb_nil_value();
}

mrb_value Share_delete(mrb_state*, mrb_value) {
  DeleteSharedChannel(gSharedChannel);
  return mrb_nil_value();
}

mrb_value Share_read(mrb_state* mrb, mrb_value) {
  RequireOpenChannel();
  size_t length = 0;
  char* text = ReadSharedChannel(gSharedChannel, &length);
  // mrb_str_new takes length bytes from text into the new String, and text is released right
  // after.
  mrb_value result = mrb_str_new(mrb, text, static_cast<mrb_int>(length));
  delete[] text;
  return result;
}

mrb_value Share_write(mrb_state* mrb, mrb_value) {
  RequireOpenChannel();
  const char* text = nullptr;
  mrb_get_args(mrb, "z", &text);
  // The 'z' format yields a NUL-terminated C string. WriteSharedChannel cuts the text to fit the
  // mapping.
  ShareWriteLocked(text);
  return mrb_nil_value();
}

}  // namespace

void RegisterShareModule(mrb_state* mrb) {
  RClass* share = mrb_define_module(mrb, "Share");
  mrb_define_module_function(mrb, share, "create", Share_create, MRB_ARGS_ANY());
  mrb_define_module_function(mrb, share, "open", Share_open, MRB_ARGS_ANY());
  mrb_define_module_function(mrb, share, "delete", Share_delete, MRB_ARGS_ANY());
  mrb_define_module_function(mrb, share, "read", Share_read, MRB_ARGS_ANY());
  mrb_define_module_function(mrb, share, "write", Share_write, MRB_ARGS_ANY());
}
