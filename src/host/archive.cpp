/*
 * Builds gArchiveIndex from the archives present and answers lookups from it. An index is a 32-bit
 * little-endian data start, then entries of a quoted name and a 32-bit size, ended by 'e'; members
 * lie back to back from that start.
 */
#include "host/archive.h"

#include <cstdio>

#include "host/fatal.h"
#include "platform/win32/files.h"

namespace {

constexpr size_t kMaxNameLength = 255;

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 0x20) : c; }

bool ReadUint32(FILE* file, uint32_t* value) {
  unsigned char b[4];
  if (std::fread(b, 1, 4, file) != 4) return false;
  *value = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
  return true;
}

void ArchiveFileName(int32_t archiveNo, char* out) { std::snprintf(out, 7, "%02d.rvk", archiveNo); }

}  // namespace

bool ReadArchiveIndex(FILE* file, int32_t archiveNo) {
  uint32_t position = 0;
  if (!ReadUint32(file, &position)) return false;
  for (;;) {
    int c = std::fgetc(file);
    if (c == 'e') return true;
    if (c != '"') return false;
    std::string name;
    for (;;) {
      int b = std::fgetc(file);
      if (b == EOF) return false;
      if (b == '"') break;
      // A name over 255 bytes makes the index count as broken.
      if (name.size() == kMaxNameLength) return false;
      name += LowerAscii(static_cast<char>(b));
    }
    uint32_t size = 0;
    if (!ReadUint32(file, &size)) return false;
    // Archives are read from 00 up, so a later archive's entry replaces an earlier one of the same
    // name.
    gArchiveIndex[name] = ArchiveEntry{archiveNo, position, size};
    position += size;
  }
}

void LoadArchiveIndex() {
  for (int32_t n = 0; n < 100; ++n) {
    char name[7];
    ArchiveFileName(n, name);
    FILE* file = FileOpen(name, "rb");
    if (file == nullptr) continue;
    bool intact = ReadArchiveIndex(file, n);
    std::fclose(file);
    if (!intact) FatalError("アーカイブ\"%s\"が壊れています！", name);
  }
}

bool FindArchiveEntry(const char* name, char* archiveName, uint32_t* offset, uint32_t* size) {
  std::string key;
  for (const char* p = name; *p && key.size() < kMaxNameLength; ++p) {
    // Folded like stored names: "Img/A.png" is looked up as "img\a.png".
    key += *p == '/' ? '\\' : LowerAscii(*p);
  }
  auto it = gArchiveIndex.find(key);
  if (it == gArchiveIndex.end()) return false;
  ArchiveFileName(it->second.archiveNo, archiveName);
  *offset = it->second.offset;
  *size = it->second.size;
  return true;
}
