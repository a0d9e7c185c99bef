/*
 * Exposes the Develop script module. getcommandline splits gCommandLine into an Array of Strings
 * through ForEachCommandLineWord, with WordArray carrying the interpreter and the array through
 * the callback's context pointer. rvk, kvfjpeg and kvfpng pass their arguments on to the archive
 * and movie builders.
 */
#include "services/develop_module.h"

#include <mruby/array.h>
#include <mruby/string.h>

#include "host/app_paths.h"
#include "host/archive_builder.h"
#include "script/args.h"
#include "services/develop_command_line.h"
#include "services/develop_movies.h"

namespace {

struct WordArray {
  mrb_state* mrb;
  mrb_value array;
};

// Each word becomes a new String of exactly its length, because the bytes handed over are not
// NUL-terminated and the scratch buffer is reused for the next word.
void PushWord(void* context, const char* bytes, size_t length) {
  auto* words = static_cast<WordArray*>(context);
  mrb_ary_push(words->mrb, words->array,
               mrb_str_new(words->mrb, bytes, static_cast<mrb_int>(length)));
}

mrb_value Develop_getcommandline(mrb_state* mrb, mrb_value) {
  WordArray words{mrb, mrb_ary_new(mrb)};
  // Words arrive in order, so the Array follows the command line from left to right. A blank line
  // gives an empty Array.
  ForEachCommandLineWord(gCommandLine, PushWord, &words);
  return words.array;
}

mrb_value Develop_rvk(mrb_state* mrb, mrb_value) {
  const char* archivePath = nullptr;
  const char* folder = nullptr;
  mrb_get_args(mrb, "zz", &archivePath, &folder);
  BuildArchive(archivePath, folder);
  return mrb_nil_value();
}

mrb_value Develop_kvfjpeg(mrb_state* mrb, mrb_value) {
  const char* moviePath = nullptr;
  const char* folder = nullptr;
  mrb_float fps = 0;
  // All three arguments are required, and fps is read as a Float.
  mrb_get_args(mrb, "zzf", &moviePath, &folder, &fps);
  BuildKvfFromJpegFolder(moviePath, folder, fps);
  return mrb_nil_value();
}

mrb_value Develop_kvfpng(mrb_state* mrb, mrb_value) {
  const char* moviePath = nullptr;
  const char* folder = nullptr;
  mrb_float fps = 0;
  mrb_int quality = 0;
  mrb_get_args(mrb, "zzfi", &moviePath, &folder, &fps, &quality);
  BuildKvfFromPngFolder(moviePath, folder, fps, ToInt32(mrb, quality));
  return mrb_nil_value();
}

}  // namespace

// Each function is registered with MRB_ARGS_ANY, so the mrb_get_args call inside it decides which
// arguments are accepted.
void RegisterDevelopModule(mrb_state* mrb) {
  RClass* develop = mrb_define_module(mrb, "Develop");
  mrb_define_module_function(mrb, develop, "getcommandline", Develop_getcommandline,
                             MRB_ARGS_ANY());
  mrb_define_module_function(mrb, develop, "rvk", Develop_rvk, MRB_ARGS_ANY());
  mrb_define_module_function(mrb, develop, "kvfjpeg", Develop_kvfjpeg, MRB_ARGS_ANY());
  mrb_define_module_function(mrb, develop, "kvfpng", Develop_kvfpng, MRB_ARGS_ANY());
}
