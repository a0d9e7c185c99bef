// The command line as one string, the way the system hands it to the program's entry.
#pragma once

#include <string>

// argv[1..] joined by blanks; an argument holding a blank or tab is wrapped in double quotes.
std::string JoinCommandLine(int argc, char** argv);
