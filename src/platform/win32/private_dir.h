// Folders that only the current user can reach, for temporary files and named objects.
#pragma once

#include <string>

// Creates `path` with mode 0700 when missing; true when it is a real folder owned by this
// user and closed to everyone else (a folder planted by someone else is never used).
bool EnsurePrivateDirectory(const std::string& path);

// Folder for named kernel objects ("/" at the end); empty when none can be made. Its place
// depends only on the user id, so every start by one user sees the same objects whatever its
// environment. Kept in storage that is never destroyed: the exit sequence still uses it.
const char* NamedObjectDirectory();
// For tests: this process's named objects live in `dir` (a private folder, "/" at the end)
// instead. Only before the first named object is made; later calls change nothing.
void UseNamedObjectDirectory(const char* dir);

// The escaped file name standing for a kernel object's name: any byte except letters,
// digits, '.', '-' and '_' becomes %XX, so no name can reach outside the folder. Names too
// long for a file name are shortened and made unique by a hash of the whole name.
std::string NamedObjectFileName(const char* name);
