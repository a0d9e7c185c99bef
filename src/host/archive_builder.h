// Writes an archive from the contents of a folder (a developer command).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

// Member name (relative path, "\" between folders) to size, of the build under way.
extern std::unordered_map<std::string, uint32_t> gArchiveBuildList;

void BuildArchive(const char* archivePath, const char* folder);
void CollectArchiveFiles(const std::string& prefix);
void WriteArchive(const char* archivePath);
