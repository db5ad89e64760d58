// Runs a program once and prints "<wall ms> <peak RSS KiB> <CPU ms>" on
// stdout: wall time from just before the fork to the child's exit, and the
// child's ru_maxrss and user + system time from wait4. GNU time's %e counts
// in hundredths of a second, too coarse to compare start-ups of a few tens of
// milliseconds to ten per cent; CPU time shifts less than wall time when other
// work shares the machine.
// Usage: tovikbit_runonce program [argument ...]; exits with the program's
// status.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

double ms(const timeval& t) {
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

double nowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char* argv[]) {
  if (argc < 2) {
    std::fputs("usage: tovikbit_runonce program [argument ...]\n", stderr);
    return 2;
  }
  const double start = nowMs();
  const pid_t child = fork();
  if (child < 0) {
    std::perror("tovikbit_runonce: fork");
    return 2;
  }
  if (child == 0) {
    execvp(argv[1], argv + 1);
    std::fprintf(stderr, "tovikbit_runonce: cannot run %s: %s\n", argv[1], std::strerror(errno));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      std::perror("tovikbit_runonce: wait4");
      return 2;
    }
  }
  const double wallMs = nowMs() - start;
  std::printf("%.3f %ld %.3f\n", wallMs, usage.ru_maxrss, ms(usage.ru_utime) + ms(usage.ru_stime));
  if (WIFEXITED(status)) {
    return WEXITSTATUS(status);
  }
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}
