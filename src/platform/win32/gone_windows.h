// The program's windows that another X client destroyed behind its back, as a tool that closes
// windows or a session manager may. Xlib's default answer to an error about such a window ends
// the process from inside Xlib, before the game could finish; an error saying that one of these
// windows does not exist is only noted here instead, as is the server's word that one was
// destroyed. An error about a window that names none of them is held until the next pump asks
// the server about each of them: it is dropped if one is gone, and otherwise goes on. Every other
// X error still goes to the handler that was in place. A connection to the server that is lost
// takes every window with it, and nothing may use it any more. Where SDL's video does not run on
// X, no window is ever gone.
#pragma once

#include <functional>

struct SDL_Window;
union SDL_Event;
struct _XDisplay;

// Once SDL's video has started.
void StartNotingGoneWindows();
// Counts the X window now behind `window` as one of the program's: from its creation, and again
// wherever SDL may have made the window anew (its first renderer). It stays counted after it is
// destroyed, for the errors of requests still on their way.
void WatchWindow(SDL_Window* window);
// Before the program destroys `window` itself: it no longer counts as a window that could be
// gone.
void NoteWindowDestroyed(SDL_Window* window);
// At each pump: an error held since the last one is dropped if a window is gone, and goes to the
// handler that was in place otherwise.
void SettleHeldXError();
// The X event inside SDL's system event: a watched window destroyed is noted.
void NoteWindowSystemEvent(const SDL_Event& event);
// Whether the X window behind `window` no longer exists.
bool SdlWindowGone(SDL_Window* window);
// The X display and window behind `window`; false where SDL's video does not run on X.
bool XWindowBehind(SDL_Window* window, _XDisplay** display, unsigned long* xWindow);
// Makes `requests` and waits for the server's answer to each of them: whether one failed. Their
// errors go nowhere else, except that an error about one of the program's windows still notes it
// gone. For requests about windows that may be gone, the program's own or another client's.
bool XRequestsFail(_XDisplay* display, const std::function<void()>& requests);
// Whether the connection to the X server is lost.
bool DisplayLost();
// On the main thread: asks the server whether the connection is still there, where SDL's video
// has a window on X; a connection lost runs the action below.
void ConfirmDisplayConnection();
// Runs, on the thread that found the connection lost, in place of Xlib's own exit: it must end
// the process without using the connection, and without the exit handlers of the libraries that
// still would (the GL driver's). Without one, Xlib ends the process as it does by default. In a
// copy of the process made by fork, which shows SDL's box on a connection of its own, a lost
// connection ends the copy at once and the action never runs.
void SetDisplayLostAction(void (*action)());
