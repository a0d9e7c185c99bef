/*
 * Resolves a script's data-file name to a path, an offset and a size, then reads those bytes. A
 * name starting with '|' is a path used as given; otherwise a file in the data folder wins over an
 * archive member of the same name.
 */
#include "host/datafile.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "host/app_paths.h"
#include "host/archive.h"
#include "host/fatal.h"
#include "host/message_name.h"
#include "platform/win32/files.h"

namespace {

// A loose file or folder found at `candidate`: offset 0 and the file's length (0 for a
// folder or anything that cannot be opened as a file).
bool ResolveLoose(const char* candidate, char* path, uint32_t* offset, uint32_t* size) {
  if (std::strlen(candidate) >= MAX_FULL_PATH || !PathExists(candidate)) return false;
  std::strcpy(path, candidate);
  *offset = 0;
  int64_t length = FileLength(candidate);
  *size = length < 0 ? 0 : length > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(length);
  return true;
}

}  // namespace

bool ResolveDataFile(const char* name, char* path, uint32_t* offset, uint32_t* size) {
  if (name[0] == '|') return ResolveLoose(name + 1, path, offset, size);

  char candidate[MAX_FULL_PATH];
  int n = std::snprintf(candidate, sizeof candidate, "%sdata\\%s", gExeDir, name);
  // A path that snprintf had to cut is not tried, so the name falls through to the archives.
  if (n > 0 && static_cast<size_t>(n) < sizeof candidate &&
      ResolveLoose(candidate, path, offset, size)) {
    return true;
  }

  char archiveName[7];
  uint32_t memberOffset = 0, memberSize = 0;
  if (!FindArchiveEntry(name, archiveName, &memberOffset, &memberSize)) return false;
  std::strcpy(path, archiveName);
  *offset = memberOffset;
  *size = memberSize;
  return true;
}

void GetFileExtension(const char* name, char* extension) {
  size_t length = std::strlen(name);
  size_t dot = 0;
  // Stops before index 0, so ".hidden" has no extension; "a.B.PNG" gives "png".
  for (size_t i = length; i-- > 1;) {
    if (name[i] == '.') {
      dot = i;
      break;
    }
  }
  size_t out = 0;
  if (dot != 0) {
    for (size_t i = dot + 1; i < length && out < MAX_PATH - 1; ++i) {
      char c = name[i];
      extension[out++] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 0x20) : c;
    }
  }
  extension[out] = '\0';
}

char* ReadDataFileBytes(const char* path, uint32_t offset, uint32_t size, uint32_t* bytesRead) {
  int64_t length = FileLength(path);
  if (length < 0) return nullptr;
  FILE* file = FileOpen(path, "rb");
  if (file == nullptr) return nullptr;
  // Clamped to what lies past the offset: a 100-byte file read at 90 for 20 bytes gives 10.
  uint64_t available = static_cast<uint64_t>(length) > offset ? length - offset : 0;
  uint32_t wanted = available < size ? static_cast<uint32_t>(available) : size;
  char* buffer = new (std::nothrow) char[static_cast<size_t>(wanted) + 1];
  if (buffer == nullptr) {
    std::fclose(file);
    FatalError("ファイル\"%s\"を読み込むためのメモリが足りません。", FileNameForMessage(path).text);
  }
  // A failed seek reads nothing, and an empty string comes back.
  size_t got = FileSeek(file, offset) ? std::fread(buffer, 1, wanted, file) : 0;
  std::fclose(file);
  buffer[got] = '\0';
  *bytesRead = static_cast<uint32_t>(got);
  return buffer;
}
