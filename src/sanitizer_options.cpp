// Built into the program only with HALVRIN_SANITIZE. The leak checker is told about two things
// and nothing else: the single-instance guard's handle, never closed on purpose (the mutex must
// stand until the process ends), and what libdbus keeps of the session-bus connection SDL tries
// on a real display (an outside library, whose memory the program never sees).
extern "C" const char* __lsan_default_suppressions() {
  return "leak:ClaimSingleInstance\n"
         "leak:libdbus-1.so\n";
}
