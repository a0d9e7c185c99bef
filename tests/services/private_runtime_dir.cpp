#include "private_runtime_dir.h"

#include "platform/win32/private_dir.h"
#include "support/temp_dir.h"

const std::string& UsePrivateRuntimeDir() {
  // Lives as long as the process: the named-object folder is chosen once.
  static TempDir* runtime = new TempDir;
  static const std::string* dir = [] {
    UseNamedObjectDirectory((runtime->Path() + "/").c_str());
    return new std::string(NamedObjectDirectory());
  }();
  return *dir;
}
