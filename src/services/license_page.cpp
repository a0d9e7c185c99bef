#include "services/license_page.h"

#include <cstdio>

#include "host/app_paths.h"
#include "platform/win32/files.h"
#include "platform/win32/msgbox.h"
#include "platform/win32/shell.h"
#include "platform/win32/window.h"
#include "services/license_notices.h"

namespace {

// As a file written in the text mode of the C runtime the games were made with.
std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Written beside the page and renamed over it only when complete: a page is never rewritten
// once it exists, so a cut one would stay for good.
void WriteLicensePage(const char* path) {
  std::string temporary = std::string(path) + ".part";
  FILE* file = FileOpen(temporary.c_str(), "wb");
  if (file == nullptr) return;
  std::string bytes = LicensePageBytes();
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  ok = std::fclose(file) == 0 && ok;
  if (!ok || !MoveFileExA(temporary.c_str(), path, MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileA(temporary.c_str());
  }
}

}  // namespace

bool LicensePagePath(char* path, size_t size) {
  // Without a temporary folder the page has no place: never the current folder instead.
  if (gTempDir[0] == '\0') return false;
  char built[MAX_FULL_PATH];
  int n = std::snprintf(built, sizeof built, "%shalvrin_license.html", gTempDir);
  if (n < 0 || static_cast<size_t>(n) >= sizeof built || static_cast<size_t>(n) >= size) {
    return false;
  }
  std::snprintf(path, size, "%s", built);
  return true;
}

std::string LicensePageBytes() {
  return WithCrLf(
      "<HTML><HEAD><TITLE>License</TITLE></HEAD><BODY><H1>License</H1>"
      "<pre>" +
      LicenseNoticesText() + "</pre></BODY></HTML>");
}

void ShowLicensePage() {
  char path[MAX_FULL_PATH];
  // A path cut to fit would name another file: then there is no page to show.
  if (!LicensePagePath(path, sizeof path)) {
    MessageBoxA(nullptr, "ライセンス情報のページを書き込む一時フォルダがありません。", "エラー",
                MB_ICONERROR);
    return;
  }
  if (!PathExists(path)) WriteLicensePage(path);
  ShellExecuteA(nullptr, "open", path, nullptr, nullptr, SW_SHOW);
}
