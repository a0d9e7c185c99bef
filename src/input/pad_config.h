// "pad.ini" beside the executable: which pad the keyboard drives and what its keys do.
#pragma once

// Reads the file once, at start-up before the window exists; clears every input value and
// probes the four pads. A value that names no input is a fatal error.
void LoadPadConfig();
