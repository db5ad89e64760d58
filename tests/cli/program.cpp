/*
 * Runs the program under test as a child process inside a private temporary folder, which the
 * child sees as its configuration folders and its home. The constructor creates the folder and its
 * two configuration subfolders, and the destructor removes the whole tree. Both run and
 * runIntoClosedPipe go through spawn. spawn sets up the child's descriptors and environment, waits
 * for it to exit, and reads back what it wrote to its captured files. A test uses write to place
 * settings files before a run, and compares snapshot results from before and after a run to tell
 * whether the folder changed.
 */
#include "program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace tovik::testing {

namespace {

// A file that cannot be opened reads as an empty string, because its iterator begins at end of
// file.
std::string contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

ProgramHome::ProgramHome() {
  const char* tmp = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset. mkdtemp replaces the trailing six X's in place, so afterwards
  // the pattern buffer holds the created folder's name.
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/tovikbit-rate-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("no temporary folder");
  }
  root_ = pattern;
  configHome_ = root_ / "config";
  configDirs_ = root_ / "xdg";
  std::filesystem::create_directories(configHome_);
  std::filesystem::create_directories(configDirs_);
}

ProgramHome::~ProgramHome() {
  // Errors are swallowed so the destructor never throws; files left by the child or the test go
  // with the tree.
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

std::filesystem::path ProgramHome::userFile() const {
  return configHome_ / "TovikBit" / "TovikBit.conf";
}

std::filesystem::path ProgramHome::systemFile() const {
  return configDirs_ / "TovikBit" / "TovikBit.conf";
}

void ProgramHome::write(const std::filesystem::path& file, const std::string& text) const {
  // Missing parent folders are created first; an existing file is truncated and the text is
  // written byte for byte.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

ProgramRun ProgramHome::run(const std::vector<std::string>& arguments,
                            const std::filesystem::path& out) const {
  // -1 means no descriptor, so spawn opens `out`, or the folder's own "out" file when `out` is
  // empty.
  return spawn(arguments, out, -1);
}

ProgramRun ProgramHome::runIntoClosedPipe(const std::vector<std::string>& arguments) const {
  int ends[2];
  // O_CLOEXEC keeps both ends out of the child; the dup2 file action still gives the child
  // descriptor 1 as a copy of the write end.
  if (pipe2(ends, O_CLOEXEC) != 0) {
    throw std::runtime_error("no pipe");
  }
  // The read end is closed before the spawn, so the pipe has no reader by the time the child first
  // writes.
  close(ends[0]);
  // A non-empty path is passed so that spawn reads no output file back; the child's output goes
  // only to the pipe.
  ProgramRun run = spawn(arguments, root_ / "unused", ends[1]);
  // spawn has already waited for the child, so the write end is no longer needed.
  close(ends[1]);
  return run;
}

ProgramRun ProgramHome::spawn(const std::vector<std::string>& arguments, const std::filesystem::path& out,
                              int outDescriptor) const {
  const std::filesystem::path outFile = out.empty() ? root_ / "out" : out;
  const std::filesystem::path errFile = root_ / "err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard input is /dev/null, so the child can never block reading from the test's terminal.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (outDescriptor != -1) {
    posix_spawn_file_actions_adddup2(&actions, outDescriptor, 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

  // argv[0] is the same path that posix_spawn executes.
  std::vector<std::string> strings{TOVIKBIT_RATE};
  strings.insert(strings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // These pointers reach into `strings`, which is not resized afterwards and lives until
  // posix_spawn returns.
  for (std::string& s : strings) {
    argv.push_back(s.data());
  }
  argv.push_back(nullptr);
  // Only what the program may look at: its configuration folders, a home
  // that is not the user's, and the sanitizers' options when they are set.
  std::vector<std::string> environment{"XDG_CONFIG_HOME=" + configHome_.string(),
                                       "XDG_CONFIG_DIRS=" + configDirs_.string(), "HOME=" + root_.string(),
                                       "LC_ALL=C.UTF-8"};
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) {
      environment.push_back(std::string(name) + "=" + value);
    }
  }
  std::vector<char*> envp;
  for (std::string& s : environment) {
    envp.push_back(s.data());
  }
  envp.push_back(nullptr);

  pid_t pid = 0;
  // posix_spawn reports failure through its return value, not errno; nonzero means no child is
  // running.
  const int spawned = posix_spawn(&pid, TOVIKBIT_RATE, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    throw std::runtime_error("tovikbit-rate could not be started");
  }
  int wstatus = 0;
  // The wait is retried only when a signal interrupts it.
  while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  ProgramRun run;
  run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  // Only output that went to the folder's own file is read and deleted; a file the caller named is
  // left for the test.
  if (out.empty() && outDescriptor == -1) {
    run.out = contents(outFile);
    std::filesystem::remove(outFile);
  }
  // The error file is read and removed after every run, so each run's err holds only that run's
  // text.
  run.err = contents(errFile);
  std::filesystem::remove(errFile);
  return run;
}

std::string ProgramHome::snapshot() const {
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root_)) {
    std::ostringstream line;
    line << entry.path().string() << (entry.is_directory() ? "/" : "") << " " << std::oct
         << static_cast<unsigned>(entry.status().permissions());
    if (entry.is_regular_file()) {
      // A file's modification time is recorded along with its bytes, so rewriting a file with
      // identical contents still shows up as a change.
      line << " " << entry.last_write_time().time_since_epoch().count() << " " << contents(entry.path());
    }
    entries.push_back(line.str());
  }
  // The order of directory iteration is unspecified, so the lines are sorted to make two snapshots
  // comparable.
  std::sort(entries.begin(), entries.end());
  std::string all;
  for (const std::string& entry : entries) {
    all += entry + "\n";
  }
  return all;
}

} // namespace tovik::testing
