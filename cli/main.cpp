// tovikbit-rate: the window's bit rates for scripts and terminals. It types
// the given values into the window's own model, commits them as a person
// would and prints what the window shows; it never writes the stored
// defaults and needs no display.
#include "cli/check.h"
#include "cli/fit.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/rate.h"
#include "cli/size.h"
#include "defaults/userstore.h"
#include "product/product.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <variant>

namespace {

bool write(std::FILE* stream, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

// A full disk or closed pipe on standard output is a failure, not a result.
int finish(int status) {
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    std::fputs("tovikbit-rate: the result could not be written\n", stderr);
    return 4;
  }
  return status;
}

} // namespace

int main(int argc, char** argv) {
  using namespace tovik::cli;
  // A closed pipe on standard output is a write that fails, and so status 4
  // with its message, rather than an end by a signal that no caller expects.
  std::signal(SIGPIPE, SIG_IGN);
  const Parsed parsed = parseArguments(argc, argv);
  if (const auto* error = std::get_if<UsageError>(&parsed)) {
    if (error->json) {
      write(stdout, "{\"error\":" + jsonString(error->message) + ",\"status\":2}\n");
    }
    std::fprintf(stderr, "tovikbit-rate: %s\n%s\n", error->message.c_str(), usageLine);
    return finish(2);
  }
  if (const auto* info = std::get_if<Info>(&parsed)) {
    if (*info == Info::Help) {
      write(stdout, helpText());
    } else {
      std::printf("tovikbit-rate (%.*s) %d.%d.%d\n", static_cast<int>(tovik::product::title.size()),
                  tovik::product::title.data(), tovik::product::versionMajor, tovik::product::versionMinor,
                  tovik::product::versionRevision);
    }
    return finish(0);
  }
  const Request& request = std::get<Request>(parsed);
  if (request.mode == Mode::Fit || request.mode == Mode::Check) {
    const MediaRun run = request.mode == Mode::Fit ? runFit(request) : runCheck(request);
    write(stdout, run.text.out);
    write(stderr, run.text.err);
    return finish(run.status);
  }
  if (request.mode == Mode::Size) {
    const SizeOutcome size = sizeOf(request);
    const Text text = request.json      ? sizeJson(size, *request.typed(tovik::Id::txtLength))
                      : request.explain ? sizeExplained(size, *request.typed(tovik::Id::txtLength))
                                        : sizePlain(size);
    write(stdout, text.out);
    return finish(0);
  }
  std::unique_ptr<tovik::SettingsStore> store =
      request.noDefaults ? nullptr : tovik::defaults::makeUserStore();
  const Outcome outcome = workOut(request, store.get());
  const Text text = request.json ? json(outcome) : request.explain ? explained(outcome) : plainText(outcome);
  write(stdout, text.out);
  write(stderr, text.err);
  return finish(outcome.status());
}
