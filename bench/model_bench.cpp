// What the calculator's logic costs, with no toolkit: one committed input and
// one whole start-up of the window model.

#include "window/frmmain.h"

#include "fakes/fakes.h"
#include "window/storedinputs.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using tovik::Id;

// The tests' fakes: the store keeps the five defaults in memory, so a
// start-up reads no disk; the boxes answer No to anything unasked, which keeps
// any save from writing, and count it, since nothing measured here opens one.
using tovik::fakes::Boxes;
using tovik::fakes::Launcher;
using tovik::fakes::Store;

// A store as a returning user has it: every stored input saved once.
void fillStore(Store& store) {
  namespace stored = tovik::stored;
  for (const stored::Input& input : stored::inputs) {
    store.write(stored::section, input.key, input.builtIn);
  }
  store.commit();
}

// The view mirrors every change; counting them stands in for that listener,
// so the std::function call each change makes is part of the figure.
tovik::Subscription attachCountingView(tovik::frmMain& form, std::int64_t& changes) {
  return form.model().subscribe([&changes](Id, tovik::Property) { ++changes; });
}

// Enter in the length box: check, status refresh and rate. The text flips
// between two valid lengths so every commit computes and writes a new rate.
void commitLength(benchmark::State& state, bool audioMode) {
  Store store;
  fillStore(store);
  Boxes boxes;
  Launcher browser;
  tovik::frmMain form(store, boxes, browser);
  form.Form_Load();
  if (audioMode) {
    form.user().click(Id::optAudio);
  }
  std::int64_t changes = 0;
  const tovik::Subscription view = attachCountingView(form, changes);

  bool flip = false;
  for (auto _ : state) {
    form.user().type(Id::txtLength, flip ? "90" : "120");
    form.user().keyDown(Id::txtLength, tovik::keyEnter);
    flip = !flip;
    benchmark::DoNotOptimize(form.model()[Id::txtVidRate].text.data());
  }
  if (!form.lengthOk() || form.model()[Id::txtVidRate].text.empty()) {
    state.SkipWithError("the commit did not produce a rate");
  } else if (!boxes.shown.empty()) {
    state.SkipWithError("a commit opened a message box");
  }
  state.counters["changes/commit"] =
      benchmark::Counter(static_cast<double>(changes), benchmark::Counter::kAvgIterations);
}

void BM_CommitLength_VideoMode(benchmark::State& state) {
  commitLength(state, false);
}
BENCHMARK(BM_CommitLength_VideoMode);

void BM_CommitLength_AudioMode(benchmark::State& state) {
  commitLength(state, true);
}
BENCHMARK(BM_CommitLength_AudioMode);

// The model's part of a start-up: every control created, the load event run
// and the first rate shown. Argument 0 starts with an empty store (first run,
// built-in values), 1 with the five keys saved.
void BM_Startup(benchmark::State& state) {
  Store store;
  if (state.range(0) != 0) {
    fillStore(store);
  }
  Boxes boxes;
  Launcher browser;
  for (auto _ : state) {
    tovik::frmMain form(store, boxes, browser);
    form.Form_Load();
    benchmark::DoNotOptimize(form.model()[Id::txtVidRate].text.data());
    // The fake notes every key read; dropped each time so the list does not
    // grow with the run (its capacity stays, so this costs no allocation).
    store.reads.clear();
  }
  if (!boxes.shown.empty()) {
    state.SkipWithError("a start-up opened a message box");
  }
}
BENCHMARK(BM_Startup)->ArgName("savedDefaults")->Arg(0)->Arg(1);

} // namespace
