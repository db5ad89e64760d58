#include "app/exitguard.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <csignal>
#include <unistd.h>
#endif

namespace tovik::app {

#ifdef Q_OS_UNIX

namespace {

volatile std::sig_atomic_t armedStatus = 0;

// In a signal handler, only async-signal-safe calls: _exit ends the process
// without running anything of the stalled teardown.
void endNow(int) {
  _exit(armedStatus);
}

} // namespace

int ExitGuard::arm(int status, std::chrono::seconds bound) {
  armedStatus = status;
  struct sigaction action {};
  action.sa_handler = endNow;
  sigemptyset(&action.sa_mask);
  sigaction(SIGALRM, &action, nullptr);
  alarm(static_cast<unsigned>(bound.count()));
  return status;
}

ExitGuard::~ExitGuard() {
  alarm(0);
  std::signal(SIGALRM, SIG_DFL);
}

#else

int ExitGuard::arm(int status, std::chrono::seconds) {
  return status;
}

ExitGuard::~ExitGuard() = default;

#endif

} // namespace tovik::app
