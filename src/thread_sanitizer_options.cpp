// Built into the program and every test only with HALVRIN_TSAN. The first report ends the
// process with a status no test expects, so that a race always fails the run. Reports go to
// files in the build folder, where a test's child process (whose output the test keeps to
// itself) can leave them too; the suppressions file names only libraries outside the project.
extern "C" const char* __tsan_default_options() {
  return "halt_on_error=1:exitcode=66:second_deadlock_stack=1:"
         "log_path=\"" HALVRIN_TSAN_REPORTS "\":suppressions=\"" HALVRIN_TSAN_SUPPRESSIONS "\"";
}
