#include "private_runtime_dir.h"

#include <stdlib.h>

#include "platform/win32/private_dir.h"
#include "support/temp_dir.h"

const std::string& UsePrivateRuntimeDir() {
  // Lives as long as the process: the named-object folder is chosen once.
  static TempDir* runtime = new TempDir;
  static const std::string dir = [] {
    setenv("XDG_RUNTIME_DIR", runtime->Path().c_str(), 1);
    return NamedObjectDirectory();
  }();
  return dir;
}
