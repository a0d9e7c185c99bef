#include "platform/win32/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <strings.h>
#include <cstdlib>
#include <mutex>

#include "platform/win32/main_thread.h"

namespace {

struct FaceAlias {
  const char* windowsName;
  const char* family;
};

// The Japanese faces that come with Windows, by their English and Japanese names.
constexpr FaceAlias kAliases[] = {
    {"MS Gothic", "IPAGothic"},     {"ＭＳ ゴシック", "IPAGothic"},
    {"MS PGothic", "IPAPGothic"},   {"ＭＳ Ｐゴシック", "IPAPGothic"},
    {"MS UI Gothic", "IPAPGothic"}, {"Meiryo", "IPAPGothic"},
    {"メイリオ", "IPAPGothic"},     {"Meiryo UI", "IPAPGothic"},
    {"Yu Gothic", "IPAPGothic"},    {"游ゴシック", "IPAPGothic"},
    {"Yu Gothic UI", "IPAPGothic"}, {"MS Mincho", "IPAMincho"},
    {"ＭＳ 明朝", "IPAMincho"},     {"MS PMincho", "IPAPMincho"},
    {"ＭＳ Ｐ明朝", "IPAPMincho"},  {"Yu Mincho", "IPAPMincho"},
    {"游明朝", "IPAPMincho"},
};

bool SameName(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

bool HasFamily(FcPattern* font, const std::string& family) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (SameName(reinterpret_cast<const char*>(name), family.c_str())) return true;
  }
  return false;
}

// fontconfig's configuration is loaded once, and its calls are serialised: older versions are
// not safe to call from several threads at once.
std::mutex gFontconfigLock;
bool gFontconfigReady = false;

// Gives fontconfig's caches back at exit, so that leak checkers see only the program's own.
void FinishFontconfig() {
  // A copy of the process made by fork (SDL's box) may hold the lock of a thread it lacks.
  if (InForkedCopy()) return;
  std::lock_guard<std::mutex> hold(gFontconfigLock);
  FcFini();
  gFontconfigReady = false;
}

bool StartFontconfig() {
  if (gFontconfigReady) return true;
  if (!FcInit()) return false;
  std::atexit(FinishFontconfig);
  gFontconfigReady = true;
  return true;
}

}  // namespace

std::string FamilyForFaceName(const std::string& faceName) {
  if (faceName.empty()) return kDefaultFamily;
  for (const FaceAlias& alias : kAliases) {
    if (SameName(faceName.c_str(), alias.windowsName)) return alias.family;
  }
  return faceName;
}

bool FindFontFile(const std::string& family, FontLocation* location) {
  std::lock_guard<std::mutex> hold(gFontconfigLock);
  if (!StartFontconfig()) return false;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return false;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* font = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!font) return false;
  bool found = false;
  FcChar8* file = nullptr;
  int index = 0;
  if (HasFamily(font, family) && FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch) {
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    location->file = reinterpret_cast<const char*>(file);
    location->index = index;
    found = true;
  }
  FcPatternDestroy(font);
  return found;
}
