// What reading the stored defaults costs: the five reads of a start-up or a
// Restore, each from the file on disk, through the program's settings store.

#include "platform/qt/qtsettingsstore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

namespace {

void fiveReads(benchmark::State& state) {
  const QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
  QDir(config.path()).mkpath(QStringLiteral("TovikBit"));
  QFile file(config.filePath(QStringLiteral("TovikBit/TovikBit.conf")));
  if (!file.open(QIODevice::WriteOnly) ||
      file.write("[Default]\nAudio=1\nAudioBit=64\nLength=120\nSize=640\nVidSize=550\n") < 0) {
    state.SkipWithError("the settings file could not be written");
    return;
  }
  file.close();
  constexpr std::array<std::string_view, 5> keys = {"Length", "Size", "AudioBit", "Audio", "VidSize"};
  tovik::QtSettingsStore store(QStringLiteral("TovikBit"));
  for (auto _ : state) {
    for (const std::string_view key : keys) {
      benchmark::DoNotOptimize(store.read("TovikBit", "Default", key, ""));
    }
  }
}
BENCHMARK(fiveReads)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
