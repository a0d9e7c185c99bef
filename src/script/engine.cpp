#include "script/engine.h"

#include <mruby.h>
#include <mruby/compile.h>
#include <mruby/error.h>
#include <mruby/string.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "audio/sound_class.h"
#include "graphics/draw_module.h"
#include "graphics/texture_class.h"
#include "host/datafile.h"
#include "host/fatal.h"
#include "host/message_name.h"
#include "input/input_module.h"
#include "input/pad_config.h"
#include "movie/kvf_class.h"
#include "rubyext/rubyext.h"
#include "script/error_report.h"
#include "script/game_module.h"
#include "script/object_functions.h"
#include "services/console.h"
#include "services/database.h"
#include "services/develop_module.h"
#include "services/print_functions.h"
#include "services/share_module.h"
#include "text/font_class.h"

mrb_state* gMrb = nullptr;

namespace {

// How many script runs are under way; an error leaving a nested run goes back to the
// script that started it instead of ending the program.
int gRunDepth = 0;

struct ScriptRun {
  mrb_parser_state* parser;
  mrbc_context* context;
};

mrb_value ExecuteParsed(mrb_state* mrb, void* data) {
  auto* run = static_cast<ScriptRun*>(data);
  mrb_parser_state* parser = run->parser;
  run->parser = nullptr;
  mrb_value result = mrb_load_exec(mrb, parser, run->context);
  // The loader leaves an uncaught error pending instead of raising it.
  if (mrb->exc) {
    mrb_value exception = mrb_obj_value(mrb->exc);
    mrb->exc = nullptr;
    mrb_exc_raise(mrb, exception);
  }
  return result;
}

[[noreturn]] void ReportUncaughtError(mrb_value exception, const char* name) {
  std::string text = ComposeUncaughtErrorText(gMrb, exception, name);
  gMrb->exc = nullptr;
  ShortenLibraryPaths(text);
  FatalErrorUtf8(text.c_str());
}

}  // namespace

void RegisterRubyApi() {
  gMrb = mrb_open();
  if (gMrb == nullptr) FatalError("スクリプトエンジンを開始できませんでした。");
  RegisterRubyExtensions(gMrb);
  RegisterObjectFunctions(gMrb);
  RegisterPrintFunctions(gMrb);
  RegisterGameModule(gMrb);
  RegisterDrawModule(gMrb);
  RegisterFontClass(gMrb);
  DefineDrawConstants(gMrb);
  RegisterInputModule(gMrb);
  LoadPadConfig();
  RegisterTextureClass(gMrb);
  RegisterSoundClass(gMrb);
  RegisterKvfClass(gMrb);
  RegisterDatabaseModule(gMrb);
  RegisterConsoleModule(gMrb);
  RegisterShareModule(gMrb);
  RegisterDevelopModule(gMrb);
}

void RunScript(const char* source, const char* name) {
  int arena = mrb_gc_arena_save(gMrb);
  if (std::strncmp(source, "\xEF\xBB\xBF", 3) == 0) {
    FatalError("スクリプト\"%s\"にBOMがあります。UTF-8(BOMなし)での保存をお願いします。",
               FileNameForMessage(name).text);
  }
  mrbc_context* context = mrbc_context_new(gMrb);
  context->capture_errors = TRUE;
  mrbc_filename(gMrb, context, name);

  ScriptRun run{mrb_parse_string(gMrb, source, context), context};
  bool parsed = run.parser != nullptr && run.parser->nerr == 0;
  mrb_bool failed = FALSE;
  mrb_value result = mrb_nil_value();
  if (parsed) {
    ++gRunDepth;
    result = mrb_protect_error(gMrb, ExecuteParsed, &run, &failed);
    --gRunDepth;
  } else {
    // Let the loader turn the parse errors into the pending SyntaxError.
    mrb_load_exec(gMrb, run.parser, context);
    run.parser = nullptr;
    failed = gMrb->exc != nullptr;
    if (failed) result = mrb_obj_value(gMrb->exc);
  }
  if (run.parser) mrb_parser_free(run.parser);
  mrbc_context_free(gMrb, context);
  mrb_gc_arena_restore(gMrb, arena);
  if (!failed) return;

  gMrb->exc = nullptr;
  if (parsed && gRunDepth > 0) mrb_exc_raise(gMrb, result);
  mrb_gc_protect(gMrb, result);
  ReportUncaughtError(result, name);
}

void RunScriptFile(const char* name) {
  char path[MAX_FULL_PATH];
  uint32_t offset = 0, size = 0;
  if (!ResolveDataFile(name, path, &offset, &size)) {
    FatalError("ファイル\"%s\"が見つかりません。", FileNameForMessage(name).text);
  }
  uint32_t length = 0;
  char* source = ReadDataFileBytes(path, offset, size, &length);
  if (source == nullptr) FatalError("ファイル\"%s\"を開けません。", FileNameForMessage(name).text);
  // The run may end in an error raised back to a calling script, which never returns here:
  // keep the text in the interpreter's memory, where the garbage collector frees it.
  mrb_value holder = mrb_str_new(gMrb, source, length);
  delete[] source;
  int arena = mrb_gc_arena_save(gMrb);
  mrb_gc_protect(gMrb, holder);
  RunScript(RSTRING_PTR(holder), name);
  mrb_gc_arena_restore(gMrb, arena);
}
