/*
 * Lists image files by scanning the current folder once per extension. It keeps regular files
 * whose name ends in a dot and that extension, then sorts all the names together.
 */
#include "services/develop_image_list.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/files.h"

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool HasExtension(const char* name, const char* extension) {
  size_t nameLength = std::strlen(name);
  size_t extensionLength = std::strlen(extension);
  // Only the name is lowered, so each extension must be given in lower case. "A.PNG" matches
  // "png", and so does a name that is only ".png".
  if (nameLength <= extensionLength) return false;
  const char* dot = name + nameLength - extensionLength - 1;
  if (*dot != '.') return false;
  for (size_t i = 0; i < extensionLength; ++i) {
    if (LowerAscii(dot[1 + i]) != extension[i]) return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> ListFolderImages(std::initializer_list<const char*> extensions) {
  std::vector<std::string> names;
  // An extension listed twice adds each matching name twice.
  for (const char* extension : extensions) {
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA("*.*", &entry);
    // When the folder gives no entry at all, this extension is skipped.
    if (find == INVALID_HANDLE_VALUE) continue;
    do {
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      if (HasExtension(entry.cFileName, extension)) names.emplace_back(entry.cFileName);
    } while (FindNextFileA(find, &entry));
    FindClose(find);
  }
  // std::string compares as unsigned bytes, a prefix first.
  std::sort(names.begin(), names.end());
  return names;
}
