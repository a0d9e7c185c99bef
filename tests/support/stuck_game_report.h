// What a failed wait needs to say: whether the game under test still runs, where its threads
// are, and what the X server's screens hold. A test on a busy machine that waited in vain for a
// window, a box or the game's end can then tell a slow game from a stuck one.
//
// The games the tests start and the servers they run are watched from start to end; at a test's
// first failure, every game still watched is described in the failure's output, with the window
// tree of every server still running; and the same, without the stacks, shortly before the test's
// time limit, at which the test is killed without a word.
#pragma once

#include <sys/types.h>

#include <string>

// Whether the process runs (or how it ended, if it has and is not yet reaped), its threads'
// stacks (gdb in batch mode where it is installed) or each thread's state from /proc, and its
// children.
std::string DescribeProcess(pid_t pid);

// Between a game's start and the moment it is reaped.
void WatchGame(pid_t pid);
void ForgetGame(pid_t pid);

// Between a server's start and its end.
void WatchDisplay(const std::string& display);
void ForgetDisplay(const std::string& display);
