#include "services/database_file.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/win32/files.h"

namespace {

bool ReadInt32(FILE* file, int32_t* value) {
  unsigned char b[4];
  if (std::fread(b, 1, 4, file) != 4) return false;
  *value =
      static_cast<int32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24));
  return true;
}

// Reads one length-prefixed field, cut at its first NUL; false when the file ends first or
// the length is negative. Nothing is allocated for a length the file cannot hold.
bool ReadField(FILE* file, int64_t fileLength, std::string* field) {
  int32_t length = 0;
  if (!ReadInt32(file, &length) || length < 0) return false;
  if (length > fileLength - ftello(file)) return false;
  std::string bytes(static_cast<size_t>(length), '\0');
  if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) return false;
  *field = bytes.substr(0, std::strlen(bytes.c_str()));
  return true;
}

void AppendInt32(std::string& out, int32_t value) {
  auto v = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>(v >> shift);
}

std::string FileBytes(const std::unordered_map<std::string, std::string>& pairs) {
  std::string bytes;
  for (const auto& [key, value] : pairs) {
    AppendInt32(bytes, static_cast<int32_t>(key.size()));
    bytes += key;
    AppendInt32(bytes, static_cast<int32_t>(value.size()));
    bytes += value;
  }
  AppendInt32(bytes, -1);
  return bytes;
}

// Unbuffered, so that a write that failed leaves nothing in the stream to be written later,
// over bytes put back since.
FILE* OpenUnbuffered(const char* path, const char* mode) {
  FILE* file = FileOpen(path, mode);
  if (file != nullptr) std::setvbuf(file, nullptr, _IONBF, 0);
  return file;
}

bool ReadAll(FILE* file, std::string* bytes) {
  char buffer[1 << 16];
  while (size_t read = std::fread(buffer, 1, sizeof buffer, file)) bytes->append(buffer, read);
  return std::ferror(file) == 0;
}

// The file becomes exactly `bytes`, and only counts as written once the disk holds them. It
// is cut to length last, so that until the new bytes are safe the old ones keep their space.
bool WriteAll(FILE* file, const std::string& bytes) {
  return FileSeek(file, 0) && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
         FileFlushToDisk(file) && FileSetLength(file, bytes.size()) && FileFlushToDisk(file);
}

// Written beside the old file and renamed over it only when complete, so a full disk or a
// crash never leaves a cut database behind.
bool WriteBeside(const char* path, const std::string& tempPath, FILE* file,
                 const std::string& bytes) {
  bool written = WriteAll(file, bytes);
  written = std::fclose(file) == 0 && written;
  if (written && MoveFileExA(tempPath.c_str(), path, MOVEFILE_REPLACE_EXISTING)) return true;
  DeleteFileA(tempPath.c_str());
  return false;
}

// Rewrites the file where it stands. The space for the new bytes is taken before the first
// old byte is overwritten, and the old bytes, kept aside, go back if a write fails all the
// same; only a crash during the write can cut the file.
bool RewriteInPlace(const char* path, const std::string& bytes) {
  FILE* file = OpenUnbuffered(path, "r+b");
  if (file == nullptr && !PathExists(path)) file = OpenUnbuffered(path, "w+b");
  if (file == nullptr) return false;
  std::string old;
  bool written = false;
  if (ReadAll(file, &old) && FileReserve(file, bytes.size())) {
    written = WriteAll(file, bytes);
    if (!written) WriteAll(file, old);
  }
  return std::fclose(file) == 0 && written;
}

}  // namespace

bool ReadDatabaseFile(const char* path, std::unordered_map<std::string, std::string>& pairs) {
  pairs.clear();
  if (!PathExists(path)) return true;
  int64_t fileLength = FileLength(path);
  FILE* file = fileLength < 0 ? nullptr : FileOpen(path, "rb");
  if (file == nullptr) return false;
  std::string key, value;
  while (ReadField(file, fileLength, &key) && ReadField(file, fileLength, &value)) {
    pairs[key] = value;
  }
  std::fclose(file);
  return true;
}

bool WriteDatabaseFile(const char* path,
                       const std::unordered_map<std::string, std::string>& pairs) {
  if (pairs.empty() && (DeleteFileA(path) || !PathExists(path))) return true;
  // An empty database whose file cannot be removed becomes the end marker alone, read as no
  // pairs.
  std::string bytes = FileBytes(pairs);
  if (pairs.empty()) return RewriteInPlace(path, bytes);
  std::string tempPath = std::string(path) + ".part";
  if (FILE* file = OpenUnbuffered(tempPath.c_str(), "wb")) {
    return WriteBeside(path, tempPath, file, bytes);
  }
  // The old file takes the save only where the folder refuses new files (a game installed
  // read-only with a writable database) or the temporary name is taken. A full disk or an
  // exhausted inode table never sends it there: the old file stays as it was.
  bool folderRefuses = errno == EACCES || errno == EPERM || errno == EISDIR;
  return folderRefuses && RewriteInPlace(path, bytes);
}
