// The hooks the entry script defines on the module Game.
#pragma once

// Calls Game.<name> with no arguments; its result is not used. An error it raises leaves
// through the caller, as an error of the script that called Game.window.
void CallGameHook(const char* name);
