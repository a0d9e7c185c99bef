// Named shared memory: file mappings backed by memory rather than by a file of the caller.
//
// A mapping lives in the user's private folder for named objects, so a name (escaped into
// a file name there) never reaches anything outside it. Like a Windows section object, a
// mapping lives as long as some process holds a handle to it and dies with its last holder,
// even when that holder crashed: whoever comes next finds no trace of the old content.
#pragma once

#include <cstddef>

#include "platform/win32/files.h"
#include "platform/win32/kernel.h"
#include "platform/win32/mutex.h"

constexpr DWORD PAGE_READWRITE = 0x04;
constexpr DWORD FILE_MAP_WRITE = 0x0002;
constexpr DWORD FILE_MAP_READ = 0x0004;
constexpr DWORD FILE_MAP_ALL_ACCESS = 0xF001F;

// Creates the mapping `name` of the given size, zero-filled, or opens it when it exists
// (then with its own size and ERROR_ALREADY_EXISTS). Only memory-backed mappings
// (`file` INVALID_HANDLE_VALUE) with PAGE_READWRITE are made; a size of 0 is refused with
// ERROR_INVALID_PARAMETER. Handles are never passed on to programs started later.
HANDLE CreateFileMappingA(HANDLE file, SECURITY_ATTRIBUTES* attributes, DWORD protect,
                          DWORD sizeHigh, DWORD sizeLow, LPCSTR name);

// Opens the existing mapping `name`; null with ERROR_FILE_NOT_FOUND when nobody holds one.
HANDLE OpenFileMappingA(DWORD access, BOOL inheritHandle, LPCSTR name);

// Maps `bytes` of the mapping from the offset (a multiple of 64 KiB); 0 bytes maps the rest
// of the mapping. FILE_MAP_READ gives a read-only view. Null on failure.
void* MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, size_t bytes);
BOOL UnmapViewOfFile(const void* view);

struct MEMORY_BASIC_INFORMATION {
  void* BaseAddress;
  void* AllocationBase;
  DWORD AllocationProtect;
  size_t RegionSize;
  DWORD State;
  DWORD Protect;
  DWORD Type;
};

// Describes the view that holds `address`: its start and, in RegionSize, the bytes from
// `address` to the view's end (exactly, not rounded to pages). Only views made by
// MapViewOfFile are known; for any other address 0 is returned.
size_t VirtualQuery(const void* address, MEMORY_BASIC_INFORMATION* info, size_t length);
