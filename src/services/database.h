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

void RegisterDatabaseModule(mrb_state* mrb);
