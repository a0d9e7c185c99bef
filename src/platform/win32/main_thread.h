// The main thread owns the interpreter, the window and the device. Another thread that must
// end the process hands the job to it; the main thread picks it up whenever it pumps
// messages, sleeps or waits.
#pragma once

// Marks the calling thread as the main thread, and its process as the program's own (done
// once, at start-up).
void MarkMainThread();
bool IsMainThread();

// Whether this process is a copy of the program's made by fork, as SDL makes one to show its
// own box: what was set up for the program's own process (its shutdown, its exit handlers, its
// answer to a lost display) must never run there. Async-signal-safe.
bool InForkedCopy();

// From any other thread: queues `job` for the main thread and never returns (the thread
// waits for the process to end). Only the first job posted is run.
[[noreturn]] void HandOffToMainThread(void (*job)(void* context), void* context);

// On the main thread: runs a job handed over, if any, then a quit request taken without a
// window (see quit_signals.h). Called by every pump, sleep, wait and console read.
void RunHandedOffJob();

// The calling thread's id, as HasHandedOff takes it.
int CurrentThreadId();
// True once the thread has handed a job over: it will never run again, so whoever waits for
// it to finish something must stop waiting.
bool HasHandedOff(int threadId);
