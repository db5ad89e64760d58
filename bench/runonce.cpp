// Runs a program once and prints "<wall ms> <peak RSS KiB> <CPU ms>" on
// stdout: wall time from just before the fork to the child's exit, and the
// child's ru_maxrss and user + system time from wait4. GNU time's %e counts
// in hundredths of a second, too coarse to compare start-ups of a few tens of
// milliseconds to ten per cent; CPU time shifts less than wall time when other
// work shares the machine.
// With --limit, a program that has not ended after that many seconds is
// stopped: its threads' backtraces go to stderr (when gdb is installed), it is
// killed, and nothing is printed on stdout; the exit status is then 124, as
// timeout(1)'s. A run that hangs is thus never counted as a measurement.
// Usage: tovikbit_runonce [--limit SECONDS] program [argument ...]; exits with
// the program's status.

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

extern char** environ;

namespace {

constexpr int exitHung = 124;

volatile sig_atomic_t limitPassed = 0;

void onAlarm(int) {
  limitPassed = 1;
}

double ms(const timeval& t) {
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

double nowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Where a hung program stands, on stderr: the one thing that tells a hang in
// the program from one in the toolkit or the display server.
void printBacktraces(pid_t child) {
  const std::string pid = std::to_string(child);
  const char* const argv[] = {"gdb",  "-batch", "-nx", "-p", pid.c_str(), "-ex", "thread apply all bt",
                              nullptr};
  // All of gdb's output to stderr: stdout carries the measurement alone.
  posix_spawn_file_actions_t toStderr;
  posix_spawn_file_actions_init(&toStderr);
  posix_spawn_file_actions_adddup2(&toStderr, STDERR_FILENO, STDOUT_FILENO);
  pid_t gdb = 0;
  // posix_spawnp takes the arguments as char* const[], and leaves them as they are.
  const int spawned = posix_spawnp(&gdb, "gdb", &toStderr, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&toStderr);
  if (spawned != 0) {
    std::fputs("tovikbit_runonce: no backtrace (gdb is not installed)\n", stderr);
    return;
  }
  int status = 0;
  while (waitpid(gdb, &status, 0) < 0 && errno == EINTR) {
  }
}

} // namespace

int main(int argc, char* argv[]) {
  int first = 1;
  unsigned limit = 0;
  if (argc > 2 && std::strcmp(argv[1], "--limit") == 0) {
    char* end = nullptr;
    const unsigned long seconds = std::strtoul(argv[2], &end, 10);
    if (end == argv[2] || *end != '\0' || seconds == 0 || seconds > 3600) {
      std::fprintf(stderr, "tovikbit_runonce: --limit takes 1 to 3600 seconds (got '%s')\n", argv[2]);
      return 2;
    }
    limit = static_cast<unsigned>(seconds);
    first = 3;
  }
  if (argc <= first) {
    std::fputs("usage: tovikbit_runonce [--limit SECONDS] program [argument ...]\n", stderr);
    return 2;
  }
  const double start = nowMs();
  const pid_t child = fork();
  if (child < 0) {
    std::perror("tovikbit_runonce: fork");
    return 2;
  }
  if (child == 0) {
    execvp(argv[first], argv + first);
    std::fprintf(stderr, "tovikbit_runonce: cannot run %s: %s\n", argv[first], std::strerror(errno));
    _exit(127);
  }
  if (limit > 0) {
    // No SA_RESTART: the alarm breaks the wait below.
    struct sigaction action {};
    action.sa_handler = onAlarm;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, nullptr);
    alarm(limit);
  }
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      std::perror("tovikbit_runonce: wait4");
      return 2;
    }
    if (limitPassed != 0) {
      std::fprintf(stderr, "tovikbit_runonce: %s (pid %d) did not end within %u s; stopped\n", argv[first],
                   static_cast<int>(child), limit);
      printBacktraces(child);
      kill(child, SIGKILL);
      while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
      return exitHung;
    }
  }
  alarm(0);
  const double wallMs = nowMs() - start;
  std::printf("%.3f %ld %.3f\n", wallMs, usage.ru_maxrss, ms(usage.ru_utime) + ms(usage.ru_stime));
  if (WIFEXITED(status)) {
    return WEXITSTATUS(status);
  }
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}
