// Where the font for a Windows face name is found on this system.
#pragma once

#include <string>

// The family of an empty face name, and of any name no installed font has.
inline constexpr const char* kDefaultFamily = "IPAGothic";

// The family to look for: the IPA font standing for a usual Japanese face of Windows (names
// compared with ASCII letters folded), IPA Gothic for an empty name, else the name itself.
std::string FamilyForFaceName(const std::string& faceName);

struct FontLocation {
  std::string file;
  int index = 0;
};

// Asks fontconfig for a font of exactly that family (ASCII letters folded); false when it
// knows none, also when it would only offer a substitute.
bool FindFontFile(const std::string& family, FontLocation* location);
