// Archives: files "00.rvk" to "99.rvk" in the current folder, each an index of member names
// and sizes followed by the members' bytes.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

struct ArchiveEntry {
  int32_t archiveNo;
  uint32_t offset;
  uint32_t size;
};

// Keyed by the stored form of the member name (ASCII letters lowered).
extern std::unordered_map<std::string, ArchiveEntry> gArchiveIndex;

// Reads the indexes of every archive present; a broken one is a fatal error.
void LoadArchiveIndex();

// Reads one archive's index into gArchiveIndex; false when it is broken.
bool ReadArchiveIndex(FILE* file, int32_t archiveNo);

// Looks a name up (case and "/" folded, first 255 bytes). When found, writes the archive's
// file name into `archiveName` (at least 7 bytes) and the member's place.
bool FindArchiveEntry(const char* name, char* archiveName, uint32_t* offset, uint32_t* size);
