// What the stored defaults cost: the one read of a start-up or a Restore,
// from the file on disk through the program's settings store, for a plain
// file, an empty store and the crafted files a hostile user could leave; and
// a save of the five values.
#include "platform/glib/keyfilestore.h"

#include "window/storedinputs.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string application(tovik::stored::application);
const std::string section(tovik::stored::section);
constexpr auto plain = "[Default]\nAudio=1\nAudioBit=64\nLength=120\nSize=640\nVidSize=550\n";

// A fresh configuration folder for the benchmark, removed after it.
class Config {
public:
  Config() : folder_(fs::temp_directory_path() / ("store_bench." + std::to_string(::getpid()))) {
    fs::create_directories(folder_ / application);
    ::setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
    ::setenv("XDG_CONFIG_DIRS", (folder_ / "system").c_str(), 1);
  }
  ~Config() { fs::remove_all(folder_); }
  Config(const Config&) = delete;
  Config& operator=(const Config&) = delete;

  bool write(const std::string& content) const {
    std::ofstream file(folder_ / application / (application + ".conf"), std::ios::binary | std::ios::trunc);
    return static_cast<bool>(file.write(content.data(), static_cast<std::streamsize>(content.size())));
  }

private:
  fs::path folder_;
};

// What stands in the file: 0 a plain saved set, 1 no file, 2 a group name
// as long as the cap allows, 3 the cap filled with short key lines after a
// long group name, 4 the cap filled with lines GKeyFile would refuse, 5 the
// cap filled with key lines in the store's own group, each with a comment.
std::string content(std::int64_t kind) {
  const std::size_t cap = tovik::KeyFileStore::maxFileSize;
  std::string text;
  switch (kind) {
  case 0:
    return plain;
  case 2:
    text.assign(cap - 100, 'g');
    return "[" + text + "]\n" + plain;
  case 3:
    text = "[" + std::string(cap / 2, 'g') + "]\n";
    while (text.size() + 8 < cap) {
      text += 'k';
      text += std::to_string(text.size() % 997);
      text += "=1\n";
    }
    return text;
  case 4:
    while (text.size() + 8 < cap) {
      text += "; x\n[a[\nx\n";
    }
    return text;
  case 5:
    text = "[Default]\n";
    while (text.size() + 16 < cap) {
      text += " k" + std::to_string(text.size() % 997) + " = \\q1 ; c\n";
    }
    return text;
  default:
    return {};
  }
}

void startRead(benchmark::State& state) {
  const Config config;
  if (state.range(0) != 1 && !config.write(content(state.range(0)))) {
    state.SkipWithError("the settings file could not be written");
    return;
  }
  tovik::KeyFileStore store(application);
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.readSection(section));
  }
}
BENCHMARK(startRead)->ArgName("file")->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

void save(benchmark::State& state) {
  const Config config;
  if (!config.write(plain)) {
    state.SkipWithError("the settings file could not be written");
    return;
  }
  tovik::KeyFileStore store(application);
  int round = 0;
  for (auto _ : state) {
    const std::string length = std::to_string(90 + (++round % 2));
    for (const char* key : {"Length", "Size", "Audio", "AudioBit", "VidSize"}) {
      store.write(section, key, length);
    }
    if (!store.commit().stored) {
      state.SkipWithError("the save failed");
      return;
    }
  }
}
BENCHMARK(save)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
