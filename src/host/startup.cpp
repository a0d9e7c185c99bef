#include "host/startup.h"

int WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return 0; }
