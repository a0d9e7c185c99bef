// String pairs kept across runs in the file "Halvrin.database" beside the executable.
#pragma once

#include <mruby.h>

#include <string>
#include <unordered_map>

extern std::unordered_map<std::string, std::string> gDatabase;

// Reads the database file into gDatabase (a missing file leaves it empty), once at start-up.
void LoadDatabase();
// Writes gDatabase back; an empty database removes the file. A save that cannot be made is
// reported on standard error and in a box.
void SaveDatabase();

// The file-level halves, for a given path. Reading returns false when the file exists but
// cannot be read, so that nothing overwrites data that could not be seen. Writing returns
// false when the pairs did not reach the file.
bool ReadDatabaseFile(const char* path, std::unordered_map<std::string, std::string>& pairs);
bool WriteDatabaseFile(const char* path, const std::unordered_map<std::string, std::string>& pairs);

void RegisterDatabaseModule(mrb_state* mrb);
