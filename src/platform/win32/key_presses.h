// The virtual keys that went down since they were last read, noted from the game window's
// events as they are pumped: a press that is let go before the next read still shows once.
#pragma once

#include <SDL.h>

void NoteKeyPresses(const SDL_Event& event);
// Whether the key went down since the previous call for it; forgets that press.
bool TakeKeyPress(int virtualKey);
