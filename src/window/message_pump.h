// The pump of the frame loop and of the device reset.
#pragma once

// Dispatches every waiting message to its window; false as soon as one of them has made the
// player quit (gQuitRequested), with the rest left waiting, and false once the player has quit.
bool PumpMessages();
