// Data files named by scripts: a "|" path, a file in the data folder, or an archive member.
#pragma once

#include <cstdint>

#include "platform/win32/types.h"

// When found, writes the path to open (into a buffer of MAX_FULL_PATH bytes), and the offset and
// size of the bytes to read there. When not found, writes nothing.
bool ResolveDataFile(const char* name, char* path, uint32_t* offset, uint32_t* size);

// The lower-cased text after the last "." (not counting a "." in first place); "" if none.
void GetFileExtension(const char* name, char* extension);

// Reads `size` bytes at `offset` of `path` into a new buffer with a NUL after them (released
// with delete[]), never more than the file holds; the count read goes to `bytesRead`. Null
// when the path is no readable file. An allocation that cannot be made is a fatal error.
char* ReadDataFileBytes(const char* path, uint32_t offset, uint32_t size, uint32_t* bytesRead);
