/*
 * Waits for a forked child with waitpid and returns its exit status.
 */
#include "child_process.h"

#include <sys/wait.h>

int WaitForChild(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
