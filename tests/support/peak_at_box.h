// How much address space a game has reserved by the time it shows its first message box.
#pragma once

#include <sys/types.h>

#include "support/game_folder.h"

// The peak address space (VmPeak) of a live process so far, in kB; -1 when it cannot be read.
long VmPeakKb(pid_t pid);

struct PeakRun {
  GameRun run;
  long peakKb = -1;  // the process's peak address space (VmPeak) at its first box; -1: no box
};

// Runs a game that ends at its first message box. The box log is a FIFO that nobody reads
// until the peak has been taken, so the process waits at the box with all its memory still
// mapped; the box's line is then kept where GameRun expects it.
PeakRun RunToFirstBox(const GameFolder& game, RunOptions options);
