// For death tests of fatal errors: the forked child is the thread that shows the box and
// exits, and the box answers at once.
#pragma once

#include <cstdlib>

#include "platform/win32/main_thread.h"

inline void BecomeFatalErrorChild() {
  setenv("HALVRIN_MSGBOX_ANSWERS", "ok", 1);
  MarkMainThread();
}
