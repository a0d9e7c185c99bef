// The changes to a window that SDL makes on X by waiting for the window without a way out: its
// full-screen switch waits for the window to change, its borders for the window to be shown
// again, its show and hide for the server's word that the window was mapped or unmapped. Another
// client that destroys the window then leaves SDL waiting for ever. The program makes these
// changes with Xlib itself, with bounded waits, and asks nothing of a window known gone. SDL still
// follows the window from the events it reads: shown or hidden, its size and place.
#pragma once

struct SDL_Window;
struct SDL_Rect;

// Where SDL's video does not run on X, each leaves the change to SDL.

// A window manager frames the window or not (Motif hints), as it frames every window.
void SetSdlWindowBordered(SDL_Window* window, bool bordered);
// Full screen is the window manager's to give (_NET_WM_STATE_FULLSCREEN). Where no window manager
// runs, nobody would honour that request: the window is moved over `screen` instead, and leaving
// full screen is then only the caller placing the window back.
void SetSdlWindowFullScreen(SDL_Window* window, bool fullScreen, const SDL_Rect& screen);
void SetSdlWindowVisible(SDL_Window* window, bool visible);
