// The database file: records of a length-prefixed key and value, then an end marker.
#pragma once

#include <string>
#include <unordered_map>

// Reading returns false when the file exists but cannot be read, so that nothing overwrites
// data that could not be seen.
bool ReadDatabaseFile(const char* path, std::unordered_map<std::string, std::string>& pairs);
// Writing returns false when the pairs did not reach the file, which then holds exactly what
// it held before. An empty map removes the file.
bool WriteDatabaseFile(const char* path, const std::unordered_map<std::string, std::string>& pairs);
