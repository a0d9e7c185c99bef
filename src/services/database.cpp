#include "services/database.h"

#include <mruby.h>
#include <mruby/string.h>

#include <cstdio>
#include <cstring>

#include "host/app_paths.h"
#include "host/codepage.h"
#include "host/shutdown.h"
#include "platform/win32/files.h"
#include "platform/win32/msgbox.h"
#include "window/window_handle.h"

namespace {

// A file that exists but could not be read is left alone for the whole run.
bool gDatabaseFileUnreadable = false;

std::string DatabasePath() { return std::string(gExeDir) + "Halvrin.database"; }

bool ReadInt32(FILE* file, int32_t* value) {
  unsigned char b[4];
  if (std::fread(b, 1, 4, file) != 4) return false;
  *value =
      static_cast<int32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24));
  return true;
}

bool WriteInt32(FILE* file, int32_t value) {
  auto v = static_cast<uint32_t>(value);
  unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                        static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
  return std::fwrite(b, 1, 4, file) == 4;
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

bool WriteField(FILE* file, const std::string& field) {
  return WriteInt32(file, static_cast<int32_t>(field.size())) &&
         std::fwrite(field.data(), 1, field.size(), file) == field.size();
}

bool WritePairsAndClose(FILE* file, const std::unordered_map<std::string, std::string>& pairs) {
  bool ok = true;
  for (const auto& [key, value] : pairs) {
    ok = ok && WriteField(file, key) && WriteField(file, value);
  }
  ok = ok && WriteInt32(file, -1);
  ok = std::fflush(file) == 0 && ok;
  return std::fclose(file) == 0 && ok;
}

// A save that did not reach the file is never dropped silently.
void ReportUnsavedDatabase(const std::string& path) {
  char text[MAX_FULL_PATH + 128];
  std::snprintf(text, sizeof text, "データベースファイル\"%s\"に保存できませんでした。",
                path.c_str());
  char* shown = AnsiToUtf8(text);
  std::fprintf(stderr, "%s\n", shown);
  delete[] shown;
  MessageBoxA(gHwnd, text, "エラー", MB_ICONERROR);
}

mrb_value Database_get(mrb_state* mrb, mrb_value) {
  const char* key = nullptr;
  mrb_get_args(mrb, "z", &key);
  auto it = gDatabase.find(key);
  if (it == gDatabase.end()) return mrb_nil_value();
  return mrb_str_new(mrb, it->second.data(), it->second.size());
}

mrb_value Database_set(mrb_state* mrb, mrb_value) {
  const char* key = nullptr;
  const char* value = nullptr;
  mrb_get_args(mrb, "zz", &key, &value);
  gDatabase[key] = value;
  return mrb_nil_value();
}

mrb_value Database_delete(mrb_state* mrb, mrb_value) {
  const char* key = nullptr;
  mrb_get_args(mrb, "z", &key);
  gDatabase.erase(key);
  return mrb_nil_value();
}

mrb_value Database_clear(mrb_state*, mrb_value) {
  gDatabase.clear();
  return mrb_nil_value();
}

mrb_value Database_save(mrb_state*, mrb_value) {
  SaveDatabase();
  return mrb_nil_value();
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
  // Written beside the old file and renamed over it only when complete, so a full disk or a
  // crash never leaves a cut database behind.
  std::string tempPath = std::string(path) + ".part";
  if (FILE* file = FileOpen(tempPath.c_str(), "wb")) {
    if (WritePairsAndClose(file, pairs) &&
        MoveFileExA(tempPath.c_str(), path, MOVEFILE_REPLACE_EXISTING)) {
      return true;
    }
    DeleteFileA(tempPath.c_str());
    return false;
  }
  // A folder that takes no new file (a game installed read-only with a writable database):
  // the file is rewritten in place, which only a crash during the write could cut. An empty
  // database that could not be removed becomes the end marker alone, read as no pairs.
  FILE* file = FileOpen(path, "wb");
  return file != nullptr && WritePairsAndClose(file, pairs);
}

void LoadDatabase() {
  gDatabaseFileUnreadable = !ReadDatabaseFile(DatabasePath().c_str(), gDatabase);
  gStartup.databaseLoaded = true;
}

void SaveDatabase() {
  if (gDatabaseFileUnreadable) return;
  std::string path = DatabasePath();
  if (!WriteDatabaseFile(path.c_str(), gDatabase)) ReportUnsavedDatabase(path);
}

void RegisterDatabaseModule(mrb_state* mrb) {
  RClass* database = mrb_define_module(mrb, "Database");
  mrb_define_module_function(mrb, database, "get", Database_get, MRB_ARGS_ANY());
  mrb_define_module_function(mrb, database, "set", Database_set, MRB_ARGS_ANY());
  mrb_define_module_function(mrb, database, "delete", Database_delete, MRB_ARGS_ANY());
  mrb_define_module_function(mrb, database, "clear", Database_clear, MRB_ARGS_ANY());
  mrb_define_module_function(mrb, database, "save", Database_save, MRB_ARGS_ANY());
}
