#pragma once

#include <chrono>

namespace tovik::app {

// How long the toolkit may take to close down once the event loop is done:
// many times what it takes (milliseconds), under sanitizers too.
inline constexpr std::chrono::seconds teardownBound{5};

// Ends the process once the window is closed, whatever the toolkit's own
// teardown does. Qt 6.4's Wayland client can deadlock while it closes the
// display connection: ~QWaylandDisplay waits for one of its event threads,
// which waits in wl_display_read_events for a read that is never made (a bare
// Qt window's exit as often as this program's). Made before the application,
// so that it outlives it, and armed with the event loop's status once the loop
// has returned; destroyed, it is disarmed, so nothing after the teardown is
// cut short.
class ExitGuard {
public:
  ExitGuard() = default;
  ExitGuard(const ExitGuard&) = delete;
  ExitGuard& operator=(const ExitGuard&) = delete;
  ~ExitGuard();

  // From now on the process ends with `status` if it is still running
  // `bound` later. Returns `status`.
  int arm(int status, std::chrono::seconds bound = teardownBound);
};

} // namespace tovik::app
