#include "input/pad_config.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "host/app_paths.h"
#include "host/fatal.h"
#include "input/input_backend.h"
#include "input/input_state.h"
#include "platform/win32/profile.h"

namespace {

constexpr const char* kSection = "KEYLIST";

int32_t CodeFromName(const char* name) {
  for (const NamedCode& input : InputNames) {
    if (std::strcmp(input.name, name) == 0) return input.code;
  }
  return 0;
}

// The value as the message box may show it: control bytes, which could break the message or
// the line logged for it, are written as \xNN. They are never part of a double-byte
// character, so the rest of the text passes unchanged.
std::string Printable(const char* value) {
  std::string shown;
  for (const char* c = value; *c; ++c) {
    const auto byte = static_cast<unsigned char>(*c);
    if (byte < 0x20 || byte == 0x7F) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    } else {
      shown += *c;
    }
  }
  return shown;
}

}  // namespace

void LoadPadConfig() {
  const std::string path = std::string(gExeDir) + "pad.ini";
  std::memset(gKeyMap, 0, sizeof gKeyMap);
  gKeyboardPad = static_cast<int32_t>(GetPrivateProfileIntA(kSection, "PADNO", 0, path.c_str()));
  for (const NamedCode& entry : KeySlotNames) {
    char value[256];
    GetPrivateProfileStringA(kSection, entry.name, "", value, sizeof value, path.c_str());
    if (value[0] == '\0') continue;
    const int32_t code = CodeFromName(value);
    if (code == 0) FatalError("pad.iniの記述に誤りがあります。:%s", Printable(value).c_str());
    gKeyMap[entry.code] = code;
  }
  std::memset(gPads, 0, sizeof gPads);
  std::memset(&gMouse, 0, sizeof gMouse);
  InputBackend& io = CurrentInputBackend();
  for (DWORD pad = 0; pad < 4; ++pad) {
    XINPUT_STATE state{};
    gPadConnected[pad] = io.GetPadState(pad, &state) == ERROR_SUCCESS;
  }
}
