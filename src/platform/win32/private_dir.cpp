/*
 * Makes per-user private directories and turns names into file names inside one.
 * EnsurePrivateDirectory accepts only a real directory owned by the user and narrows its
 * permissions; the named-object directory is chosen once, by whichever of NamedObjectDirectory or
 * UseNamedObjectDirectory runs first. NamedObjectFileName escapes each name into a file name and
 * shortens long ones with a hash.
 */
#include "platform/win32/private_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>

bool EnsurePrivateDirectory(const std::string& path) {
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  // lstat does not follow a link, so a symbolic link in the directory's place fails the check
  // below.
  if (lstat(path.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode) || st.st_uid != getuid()) return false;
  if ((st.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0) return false;
  return true;
}

namespace {

// Left empty when no directory could be chosen; callers test its first byte.
char gNamedObjectDirectory[PATH_MAX];
std::once_flag gNamedObjectDirectoryChosen;

void SetNamedObjectDirectory(const std::string& dir) {
  // A directory too long for the buffer leaves it empty.
  if (dir.size() < sizeof gNamedObjectDirectory) {
    std::memcpy(gNamedObjectDirectory, dir.c_str(), dir.size() + 1);
  }
}

}  // namespace

const char* NamedObjectDirectory() {
  std::call_once(gNamedObjectDirectoryChosen, [] {
    std::string base = "/tmp/halvrin-named-" + std::to_string(getuid());
    if (EnsurePrivateDirectory(base)) SetNamedObjectDirectory(base + "/");
  });
  return gNamedObjectDirectory;
}

void UseNamedObjectDirectory(const char* dir) {
  // Has no effect once NamedObjectDirectory has already chosen.
  std::call_once(gNamedObjectDirectoryChosen, [dir] { SetNamedObjectDirectory(dir); });
}

std::string NamedObjectFileName(const char* name) {
  std::string out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
    unsigned char c = *p;
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '.' || c == '-' || c == '_';
    // A leading dot is escaped, so "." or ".." can never come out; ".x" becomes "%2Ex".
    if (plain && !(out.empty() && c == '.')) {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      // Each escaped byte takes three characters, "/" becoming "%2F", plus the terminator.
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  // Escaping always puts two hex digits after "%", so a lone "%" meets no other name.
  if (out.empty()) return "%";
  // A file name has at most 255 bytes. A longer one keeps its start and gets the hash of
  // the whole name; "~" never comes out of the escaping, so it cannot meet a short name.
  constexpr size_t kLongest = 200, kKept = 160;
  if (out.size() <= kLongest) return out;
  // Two 64-bit hashes with different starts, mixed from the unescaped name.
  uint64_t a = 0xcbf29ce484222325ull, b = 0x84222325cbf29ce4ull;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
    a = (a ^ *p) * 0x100000001b3ull;
    b = (b ^ *p) * 0x100000001b3ull + 1;
  }
  char hash[40];
  std::snprintf(hash, sizeof hash, "~%016llx%016llx", static_cast<unsigned long long>(a),
                static_cast<unsigned long long>(b));
  // The result is 160 bytes, "~" and 32 hex digits: 193 in all, under the limit.
  return out.substr(0, kKept) + hash;
}
