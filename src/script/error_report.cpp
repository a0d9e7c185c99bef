#include "script/error_report.h"

#include <mruby.h>
#include <mruby/array.h>
#include <mruby/error.h>
#include <mruby/string.h>

namespace {

constexpr size_t kMaxReportLength = 1023;

bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

mrb_value CallInspect(mrb_state* mrb, void* exception) {
  return mrb_funcall(mrb, *static_cast<mrb_value*>(exception), "inspect", 0);
}

// The inspect text, or the class name when inspect raises or gives no String.
std::string InspectText(mrb_state* mrb, mrb_value exception) {
  mrb_bool failed = FALSE;
  mrb_value text = mrb_protect_error(mrb, CallInspect, &exception, &failed);
  if (failed || !mrb_string_p(text)) {
    mrb->exc = nullptr;
    return mrb_obj_classname(mrb, exception);
  }
  return std::string(RSTRING_PTR(text), RSTRING_LEN(text));
}

// Replaces from the white space before each `folder` up to one byte after it.
void ShortenFolder(std::string& text, const char* folder, size_t folderLength) {
  for (size_t from = 0;;) {
    size_t p = text.find(folder, from, folderLength);
    if (p == std::string::npos) return;
    size_t start = 0;
    for (size_t i = p; i >= 1; --i) {
      if (IsWhiteSpace(text[i])) {
        start = i;
        break;
      }
    }
    size_t end = p + folderLength + 1;
    if (end > text.size()) end = text.size();
    text.replace(start, end - start, "(binary)");
    from = start + 8;
  }
}

}  // namespace

std::string ComposeUncaughtErrorText(mrb_state* mrb, mrb_value exception, const char* scriptName) {
  std::string inspect = InspectText(mrb, exception);
  mrb_value backtrace = mrb_exc_backtrace(mrb, exception);
  std::string text;
  if (mrb_array_p(backtrace) && RARRAY_LEN(backtrace) > 0) {
    text.append(inspect).append("\n");
    for (mrb_int i = 0; i < RARRAY_LEN(backtrace); ++i) {
      mrb_value entry = mrb_ary_ref(mrb, backtrace, i);
      if (!mrb_string_p(entry)) continue;
      text += '\t';
      text.append(RSTRING_PTR(entry), RSTRING_LEN(entry));
      text += '\n';
    }
  } else {
    // Appended piece by piece: GCC's -Wrestrict misjudges a chain of temporaries here at -O3.
    text.append("\"").append(scriptName).append("\":").append(inspect).append("\n");
  }
  if (text.size() > kMaxReportLength) text.resize(kMaxReportLength);
  return text;
}

void ShortenLibraryPaths(std::string& text) {
  // The library was built where folders are separated by "/"; "\" is the other platform's.
  for (const char* folder : {"\\mrblib", "/mrblib"}) ShortenFolder(text, folder, 7);
  for (const char* folder : {"\\mrbgems", "/mrbgems"}) ShortenFolder(text, folder, 8);
}
