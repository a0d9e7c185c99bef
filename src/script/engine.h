// The interpreter: opening it with the script API, running scripts, raising script errors.
#pragma once

#include <mruby.h>

extern mrb_state* gMrb;

// Opens the interpreter into gMrb and registers the whole script API.
void RegisterRubyApi();

// Runs a UTF-8 script text under `name`; an uncaught error ends the program with its report.
void RunScript(const char* source, const char* name);
// Finds a script among the data files and runs it.
void RunScriptFile(const char* name);
