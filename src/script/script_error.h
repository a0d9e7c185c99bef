// Raising an error into the running script.
#pragma once

// A printf-style message in the system code page, raised as RuntimeError. Never returns:
// the caller must hold nothing that needs releasing.
[[noreturn]] void ScriptError(const char* format, ...) __attribute__((format(printf, 1, 2)));
