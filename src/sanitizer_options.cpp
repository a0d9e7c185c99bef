// Built into the program only with HALVRIN_SANITIZE. The single-instance guard's handle is
// never closed on purpose (the mutex must stand until the process ends), so the leak checker
// is told about it, and about nothing else.
extern "C" const char* __lsan_default_suppressions() { return "leak:ClaimSingleInstance\n"; }
