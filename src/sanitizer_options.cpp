// Built into the program only with HALVRIN_SANITIZE. The leak checker is told about two things
// and nothing else: the single-instance guard's handle, never closed on purpose (the mutex must
// stand until the process ends), and what libdbus keeps of the session-bus connection SDL tries
// on a real display (an outside library, whose memory the program never sees).
extern "C" const char* __lsan_default_suppressions() {
  return "leak:ClaimSingleInstance\n"
         "leak:libdbus-1.so\n";
}

// The runtime of GCC 12 takes a dynamic TLS block that happens to begin at a certain offset in
// its page for one laid out by an old glibc, and the leak checker's tracer then reads beyond it
// and dies at exit, reporting no leak but failing the run. Dynamic TLS comes from the libraries
// a real display loads (the GL driver); its blocks stay reachable through glibc's own records,
// so the checker loses nothing without the interception.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
