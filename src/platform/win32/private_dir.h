// Folders that only the current user can reach, for temporary files and named objects.
#pragma once

#include <string>

// Creates `path` with mode 0700 when missing; true when it is a real folder owned by this
// user and closed to everyone else (a folder planted by someone else is never used).
bool EnsurePrivateDirectory(const std::string& path);

// Folder for named kernel objects ("/" at the end); empty when none can be made.
const std::string& NamedObjectDirectory();

// The escaped file name standing for a kernel object's name: any byte except letters,
// digits, '.', '-' and '_' becomes %XX, so no name can reach outside the folder. Names too
// long for a file name are shortened and made unique by a hash of the whole name.
std::string NamedObjectFileName(const char* name);
