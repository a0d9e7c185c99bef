// Files as the program names them: "\" separates folders, and, as on the file system the
// games were made on, a name that does not exist exactly is looked up ignoring ASCII case.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/win32/types.h"

// The path to hand to the file system: "\" read as "/", and each missing component replaced
// by the one entry of its folder that matches it ignoring ASCII case, if there is one.
std::string NativePath(const char* path);

// fopen on the native path, close-on-exec, of regular files only: anything else (a folder,
// a FIFO, a device) cannot be opened, and the open never waits. When it fails, errno tells
// why, as fopen's does; something other than a regular file gives EISDIR for a folder and
// EACCES for the rest.
FILE* FileOpen(const char* path, const char* mode);
// Positions the stream at an absolute 64-bit offset; true on success.
bool FileSeek(FILE* file, uint64_t offset);
// Takes the disk space for the file's first `length` bytes, so that writing them cannot meet
// a full disk; the contents stay as they are. False when the space could not be had.
bool FileReserve(FILE* file, uint64_t length);
// Cuts or extends the file to exactly `length` bytes; true on success.
bool FileSetLength(FILE* file, uint64_t length);
// Sends everything written so far to the disk and waits until it is there; false when any of
// it could not be written.
bool FileFlushToDisk(FILE* file);
// Something (a file or a folder) exists at the path.
bool PathExists(const char* path);
// Length of a regular file; -1 when it is no readable regular file.
int64_t FileLength(const char* path);

// Which file a path names, whatever name reaches it (links and "a/../b" forms agree).
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};
// False when nothing is at the path.
bool GetFileIdentity(const char* path, FileIdentity* identity);

BOOL SetCurrentDirectoryA(LPCSTR path);
DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer);
BOOL DeleteFileA(LPCSTR path);

constexpr DWORD MOVEFILE_REPLACE_EXISTING = 1;
BOOL MoveFileExA(LPCSTR existing, LPCSTR target, DWORD flags);

// Directory listing. Only regular files and real folders are listed: symbolic links and
// special files are left out, so a walk never leaves the folder it was given.
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
struct WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  char cFileName[MAX_PATH];
};
// The pattern is a folder followed by "*.*" (or "*"); other patterns are not used here.
HANDLE FindFirstFileA(LPCSTR pattern, WIN32_FIND_DATAA* data);
BOOL FindNextFileA(HANDLE find, WIN32_FIND_DATAA* data);
BOOL FindClose(HANDLE find);
inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));
