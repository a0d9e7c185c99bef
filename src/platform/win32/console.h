// The console of a windowed program. Standard output and input lead nowhere until the
// program allocates its console; the console is then the terminal the process was started
// from (whatever its standard output and input were at start). The console's code page is
// CP932: what the program writes to it is shown in UTF-8, and what is typed comes back in
// CP932. Reads return at the end of input, so nothing waits for a terminal that is not there.
#pragma once

#include <cstdio>

#include "platform/win32/kernel.h"

// Run first thing at the process entry: keeps the start-up terminal for the console and
// points standard output and input at nothing, as a windowed program's are.
void StartWithoutConsole();

// TRUE the first time; FALSE (ERROR_ACCESS_DENIED) once the process has its console. The
// process's standard input and output then lead to the console (its standard error always
// did); the bytes written to them directly are passed on unchanged.
BOOL AllocConsole();

// The console's input code page is CP932 for good: 932 is accepted, anything else refused.
BOOL SetConsoleCP(UINT codePage);

// With no handler and `add` TRUE, Ctrl+C typed in the console no longer ends the process
// (an interrupt the program already handles itself is left to it); `add` FALSE undoes that.
// Handler routines are not supported.
using PHANDLER_ROUTINE = BOOL (*)(DWORD controlType);
BOOL SetConsoleCtrlHandler(PHANDLER_ROUTINE handler, BOOL add);

constexpr DWORD STD_INPUT_HANDLE = static_cast<DWORD>(-10);
// The console's input (the only standard handle the program asks for); the handle is the
// process's own and is never closed.
HANDLE GetStdHandle(DWORD which);

constexpr DWORD ENABLE_PROCESSED_INPUT = 0x1;
constexpr DWORD ENABLE_LINE_INPUT = 0x2;
constexpr DWORD ENABLE_ECHO_INPUT = 0x4;
// On the console input: line editing and echo of a terminal follow the line-input and echo
// flags.
BOOL SetConsoleMode(HANDLE console, DWORD mode);

// Hands out the next typed line, CP932 bytes ending with "\r\n", at most `toRead` bytes per
// call (a double-byte character is never split); the rest of a longer line comes with the
// next calls. At the end of input it returns TRUE with nothing read.
BOOL ReadConsoleA(HANDLE console, void* buffer, DWORD toRead, DWORD* read, void* reserved);

// The C runtime's freopen for the console's device names: "CONOUT$" makes `stream`
// (standard output) write to the console, "CONIN$" makes it (standard input) read from it.
// Returns the stream that now stands for it; null when there is no console.
FILE* ConsoleFreopen(const char* device, const char* mode, FILE* stream);

// The C runtime's system() for the console's command interpreter, of which only the
// built-in "pause" is known: it shows the interpreter's prompt and waits for one key (or
// the end of input). Other commands are not run and give -1.
int ConsoleSystem(const char* command);
