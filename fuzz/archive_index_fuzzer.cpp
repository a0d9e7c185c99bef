// Arbitrary bytes as an archive's index: reading must stop or fail cleanly, and every name it
// stored must be found again by the lookup data files go through, at the place recorded.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "fuzz_input.h"
#include "host/archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* stream = OpenBytes(data, size);
  if (stream == nullptr) return 0;
  gArchiveIndex.clear();
  ReadArchiveIndex(stream, 42);
  std::fclose(stream);
  for (const auto& [name, entry] : gArchiveIndex) {
    // Names the lookup cannot spell: "/" is read as "\", and a NUL ends a script's string.
    if (name.find('/') != std::string::npos || name.find('\0') != std::string::npos) continue;
    char archiveName[7];
    uint32_t offset = 0, length = 0;
    if (!FindArchiveEntry(name.c_str(), archiveName, &offset, &length) ||
        std::strcmp(archiveName, "42.rvk") != 0 || offset != entry.offset || length != entry.size) {
      __builtin_trap();
    }
  }
  gArchiveIndex.clear();
  return 0;
}
