// The endless frame loop: presents, pumps the window's messages and runs Game.update 60 times
// a second until the player quits.
#pragma once

// Never returns: the process ends from inside it with exit code 0, after Game.finalize.
[[noreturn]] void RunFrameLoop();
