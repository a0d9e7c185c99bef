// Arbitrary bytes left in the shared channel by another process: reading takes the text up to
// its first NUL and never past the mapping; writing a text back cuts it to fit. The first byte
// picks the channel's size.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/win32/filemapping.h"
#include "services/share_channel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const std::string name = "halvrin-fuzz-share-" + std::to_string(getpid());
  SharedChannel channel{};
  if (!CreateSharedChannel(channel, name.c_str(), 1 + data[0])) __builtin_trap();
  auto* view = static_cast<char*>(MapViewOfFile(channel.mapping, FILE_MAP_WRITE, 0, 0, 0));
  MEMORY_BASIC_INFORMATION info{};
  if (view == nullptr || VirtualQuery(view, &info, sizeof info) != sizeof info) __builtin_trap();
  size_t room = info.RegionSize;
  size_t written = std::min(size - 1, room);
  std::memcpy(view, data + 1, written);

  size_t length = 0;
  char* text = ReadSharedChannel(channel, &length);
  if (length != strnlen(view, room) || std::memcmp(text, view, length) != 0 || text[length] != 0) {
    __builtin_trap();
  }
  WriteSharedChannel(channel, text);
  if (strnlen(view, room) != std::min(length, room - 1)) __builtin_trap();
  delete[] text;
  UnmapViewOfFile(view);
  DeleteSharedChannel(channel);
  return 0;
}
