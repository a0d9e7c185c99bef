/*
 * Backs the Database script module with the in-memory map gDatabase. get, set, delete and clear
 * change only the map; only save, or a host call to SaveDatabase, writes it to the file beside the
 * executable. LoadDatabase records whether an existing file could not be read, and saves are then
 * skipped so that data never seen is not overwritten.
 */
#include "services/database.h"

#include <mruby.h>
#include <mruby/string.h>

#include <cstdio>

#include "host/app_paths.h"
#include "host/codepage.h"
#include "host/shutdown.h"
#include "platform/win32/msgbox.h"
#include "services/database_file.h"
#include "window/window_handle.h"

namespace {

// A file that exists but could not be read is left alone for the whole run.
bool gDatabaseFileUnreadable = false;

std::string DatabasePath() { return std::string(gExeDir) + "Halvrin.database"; }

// A save that did not reach the file is never dropped silently.
void ReportUnsavedDatabase(const std::string& path) {
  char text[MAX_FULL_PATH + 128];
  // snprintf cuts a message longer than the buffer. The text is in the system code page, so it is
  // converted to UTF-8 for standard error, while the box takes it as it is.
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
  // A missing key gives nil rather than an empty string, so scripts can tell the two apart.
  if (it == gDatabase.end()) return mrb_nil_value();
  return mrb_str_new(mrb, it->second.data(), it->second.size());
}

mrb_value Database_set(mrb_state* mrb, mrb_value) {
  const char* key = nullptr;
  const char* value = nullptr;
  mrb_get_args(mrb, "zz", &key, &value);
  // An existing key is overwritten. The change stays in memory until a save.
  gDatabase[key] = value;
  return mrb_nil_value();
}

mrb_value Database_delete(mrb_state* mrb, mrb_value) {
  const char* key = nullptr;
  mrb_get_args(mrb, "z", &key);
  // Erasing a key that is absent does nothing.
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

void LoadDatabase() {
  // A missing file counts as read, so only a file that exists but cannot be opened or measured
  // blocks later saves.
  gDatabaseFileUnreadable = !ReadDatabaseFile(DatabasePath().c_str(), gDatabase);
  gStartup.databaseLoaded = true;
}

void SaveDatabase() {
  // A save skipped this way makes no report, unlike one that fails.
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
