// The main thread owns the interpreter, the window and the device. Another thread that must
// end the process hands the job to it; the main thread picks it up whenever it pumps
// messages, sleeps or waits.
#pragma once

// Marks the calling thread as the main thread (done once, at start-up).
void MarkMainThread();
bool IsMainThread();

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
