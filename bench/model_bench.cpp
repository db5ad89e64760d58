// What the calculator's logic costs, with no toolkit: one committed input and
// one whole start-up of the window model.

#include "window/frmmain.h"

#include "defaults/storeddefaults.h"
#include "platform/launcher.h"
#include "platform/messageboxes.h"
#include "platform/settingsstore.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

namespace {

using tovik::Id;

// Keeps the five defaults in memory, so a start-up reads no disk.
class MemoryStore final : public tovik::SettingsStore {
public:
  Section readSection(std::string_view application, std::string_view section) override;
  void write(std::string_view application, std::string_view section, std::string_view key,
             std::string_view text) override;
  Outcome commit() override;
  std::string location() const override;

private:
  using Address = std::tuple<std::string, std::string, std::string>;
  std::map<Address, std::string> values_;
};

tovik::SettingsStore::Section MemoryStore::readSection(std::string_view application,
                                                       std::string_view section) {
  Section found;
  for (const auto& [address, text] : values_) {
    if (std::get<0>(address) == application && std::get<1>(address) == section) {
      found.emplace(std::get<2>(address), text);
    }
  }
  return found;
}

void MemoryStore::write(std::string_view application, std::string_view section, std::string_view key,
                        std::string_view text) {
  values_.insert_or_assign(Address{application, section, key}, std::string(text));
}

tovik::SettingsStore::Outcome MemoryStore::commit() {
  return {true, {}};
}

std::string MemoryStore::location() const {
  return {};
}

// Nothing measured here opens a box; answering No keeps any save from writing.
class SilentBoxes final : public tovik::MessageBoxes {
public:
  Answer show(std::string_view text, Buttons buttons, Icon icon) override;
};

tovik::MessageBoxes::Answer SilentBoxes::show(std::string_view, Buttons, Icon) {
  return Answer::No;
}

class NoBrowser final : public tovik::Launcher {
public:
  bool openUrl(std::string_view url) override;
};

bool NoBrowser::openUrl(std::string_view) {
  return false;
}

// A store as a returning user has it: all five keys saved once.
void fillStore(MemoryStore& store) {
  namespace d = tovik::defaults;
  for (const d::Key& key : {d::length, d::size, d::audioBit, d::audio, d::videoSize}) {
    store.write(d::application, d::section, key.name, key.builtIn);
  }
  store.commit();
}

// The view mirrors every change; counting them stands in for that listener,
// so the std::function call each change makes is part of the figure.
tovik::Subscription attachCountingView(tovik::frmMain& form, std::int64_t& changes) {
  return form.subscribe([&changes](Id, tovik::Property) { ++changes; });
}

// Enter in the length box: check, status refresh and rate. The text flips
// between two valid lengths so every commit computes and writes a new rate.
void commitLength(benchmark::State& state, bool audioMode) {
  MemoryStore store;
  fillStore(store);
  SilentBoxes boxes;
  NoBrowser browser;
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
    form.user().keyDown(Id::txtLength, tovik::frmMain::keyEnter);
    flip = !flip;
    benchmark::DoNotOptimize(form.model()[Id::txtVidRate].text.data());
  }
  if (!form.lengthOk() || form.model()[Id::txtVidRate].text.empty()) {
    state.SkipWithError("the commit did not produce a rate");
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
  MemoryStore store;
  if (state.range(0) != 0) {
    fillStore(store);
  }
  SilentBoxes boxes;
  NoBrowser browser;
  for (auto _ : state) {
    tovik::frmMain form(store, boxes, browser);
    form.Form_Load();
    benchmark::DoNotOptimize(form.model()[Id::txtVidRate].text.data());
  }
}
BENCHMARK(BM_Startup)->ArgName("savedDefaults")->Arg(0)->Arg(1);

} // namespace
