#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Runs tovikbit-rate as a script would, with its configuration folders in a
// temporary folder of the test's own.
namespace tovik::testing {

struct ProgramRun {
  int status = -1; // the exit status; -1 when the program did not exit by itself
  std::string out;
  std::string err;
};

class ProgramHome {
public:
  ProgramHome();
  ~ProgramHome();
  ProgramHome(const ProgramHome&) = delete;
  ProgramHome& operator=(const ProgramHome&) = delete;

  // $XDG_CONFIG_HOME and the one folder of $XDG_CONFIG_DIRS.
  const std::filesystem::path& configHome() const { return configHome_; }
  const std::filesystem::path& configDirs() const { return configDirs_; }

  // The settings file the window program keeps its defaults in.
  std::filesystem::path userFile() const;
  std::filesystem::path systemFile() const;
  void write(const std::filesystem::path& file, const std::string& text) const;

  // Standard output goes to `out` when one is named (its text is then not kept).
  ProgramRun run(const std::vector<std::string>& arguments, const std::filesystem::path& out = {}) const;

  // Standard output is a pipe that nobody reads any more, as when the reader
  // of `tovikbit-rate ... | head` has gone.
  ProgramRun runIntoClosedPipe(const std::vector<std::string>& arguments) const;

  // Every file below the folder with its bytes, to tell that nothing changed.
  std::string snapshot() const;

private:
  // Standard output to the file, or to the descriptor when it is not -1.
  ProgramRun spawn(const std::vector<std::string>& arguments, const std::filesystem::path& out,
                   int outDescriptor) const;

  std::filesystem::path root_;
  std::filesystem::path configHome_;
  std::filesystem::path configDirs_;
};

} // namespace tovik::testing
