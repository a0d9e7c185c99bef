// Arbitrary bytes as pad.ini, read the way the program reads it: the keyboard's pad number and
// every key slot, into a buffer of the program's size and into the smallest ones.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_input.h"
#include "input/input_codes.h"
#include "platform/win32/profile.h"

namespace {

void ReadInto(const char* key, size_t size, const std::string& path) {
  char buffer[256];
  std::memset(buffer, 0x55, sizeof buffer);
  DWORD count = GetPrivateProfileStringA("KEYLIST", key, "  ", buffer, static_cast<DWORD>(size),
                                         path.c_str());
  if (count >= size || buffer[count] != '\0') __builtin_trap();
  for (size_t i = count + 1; i < sizeof buffer; ++i) {
    if (buffer[i] != 0x55) __builtin_trap();  // written past what was asked
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = PrivatePath("pad.ini");
  WriteBytes(path, data, size);
  GetPrivateProfileIntA("KEYLIST", "PADNO", 0, path.c_str());
  for (const NamedCode& slot : KeySlotNames) ReadInto(slot.name, 256, path);
  ReadInto("UP", 1, path);
  ReadInto("DOWN", 2, path);
  return 0;
}
