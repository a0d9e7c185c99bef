// The Console script module: the console window, opened once per run with a banner.
#pragma once

#include <mruby.h>

#include <cstdio>

extern bool gConsoleOpen;   // allocated, standard output and input lead to it
extern bool gConsoleQuiet;  // Console.open asked for no licence notices in the banner

// The first call allocates the console, points standard output and input at it and prints
// the banner; later calls do nothing.
void OpenConsole();

// The banner: with `withNotices`, first the licence notices under their own heading.
void WriteConsoleBanner(FILE* stream, bool withNotices);

void RegisterConsoleModule(mrb_state* mrb);
