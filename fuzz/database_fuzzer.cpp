// Arbitrary bytes as the database file: loading keeps the complete records, and saving them
// and loading again gives exactly the same records.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "fuzz_input.h"
#include "services/database_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string input = PrivatePath("input.database");
  static const std::string saved = PrivatePath("saved.database");
  WriteBytes(input, data, size);
  std::unordered_map<std::string, std::string> loaded, reloaded;
  if (!ReadDatabaseFile(input.c_str(), loaded)) __builtin_trap();
  WriteDatabaseFile(saved.c_str(), loaded);
  if (!ReadDatabaseFile(saved.c_str(), reloaded) || reloaded != loaded) __builtin_trap();
  return 0;
}
