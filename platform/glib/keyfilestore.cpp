#include "platform/glib/keyfilestore.h"

#include "platform/glib/atomicfile.h"
#include "platform/glib/handedits.h"

#include <glib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tovik {

namespace {

// $HOME when it is absolute, else the user database's home folder. GLib takes
// an empty or relative $HOME as it stands, which would put the file wherever
// the program was started, or at the root.
std::string homeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') {
    return home;
  }
  std::string buffer(64 * 1024, '\0');
  passwd entry{};
  passwd* found = nullptr;
  return ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
                 found->pw_dir != nullptr && found->pw_dir[0] == '/'
             ? found->pw_dir
             : "";
}

// A file's name as a person may be shown it: a byte that is not UTF-8, and
// a character that would steer a terminal or the text's layout (controls,
// line and paragraph separators, bidirectional overrides), as \xNN or \u{N}.
std::string printable(std::string_view name) {
  std::string text;
  while (!name.empty()) {
    const gunichar c = g_utf8_get_char_validated(name.data(), static_cast<gssize>(name.size()));
    // (gunichar)-1 and -2 stand for bytes that are not UTF-8.
    const bool valid = c <= 0x10FFFF;
    const GUnicodeType type = valid ? g_unichar_type(c) : G_UNICODE_CONTROL;
    const bool steers = type == G_UNICODE_CONTROL || type == G_UNICODE_LINE_SEPARATOR ||
                        type == G_UNICODE_PARAGRAPH_SEPARATOR || (c >= 0x202A && c <= 0x202E) ||
                        (c >= 0x2066 && c <= 0x2069);
    const auto length =
        valid ? static_cast<std::size_t>(g_utf8_skip[static_cast<unsigned char>(name.front())]) : 1;
    if (steers) {
      char escape[16];
      std::snprintf(escape, sizeof escape, valid && c >= 0x80 ? "\\u{%X}" : "\\x%02X",
                    valid ? c : static_cast<unsigned char>(name.front()));
      text += escape;
    } else {
      text.append(name.substr(0, length));
    }
    name.remove_prefix(length);
  }
  return text;
}

// What is at a path: nothing (no bytes, no `why`), something unusable, or a
// regular file of at most maxFileSize bytes. Nothing else is ever opened, so
// nothing blocks on a FIFO or reads a device. A link is followed only when
// asked to.
struct OnDisk {
  std::optional<std::string> bytes;
  std::string why;
  struct stat info {};
  bool exists() const { return bytes || !why.empty(); }
};

OnDisk readFile(int folder, const char* name, bool followLink) {
  constexpr const char* notRegular = "it is not a regular file";
  constexpr const char* larger = "it is larger than 16 KiB";
  struct stat info {};
  if (::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
    return {{}, errno == ENOENT || errno == ENOTDIR ? "" : std::strerror(errno)};
  }
  if (followLink && ::fstatat(folder, name, &info, 0) != 0) {
    return {{}, errno == ENOENT ? "it is a link to a missing file" : std::strerror(errno)};
  }
  if (!S_ISREG(info.st_mode) || info.st_size > off_t{KeyFileStore::maxFileSize}) {
    return {{}, S_ISREG(info.st_mode) ? larger : notRegular};
  }
  const int fd =
      ::openat(folder, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
  if (fd < 0) {
    return {{}, std::strerror(errno)};
  }
  // Looked at again, as it may have been swapped or grown since the look above;
  // one byte past the cap tells a file that grew. The buffer is on the stack,
  // where the compiler proves every read within it.
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  char buffer[KeyFileStore::maxFileSize + 1];
  std::size_t size = 0;
  ssize_t got = 1;
  while (regular && got > 0 && size < sizeof buffer) {
    got = TEMP_FAILURE_RETRY(::read(fd, buffer + size, sizeof buffer - size));
    size += static_cast<std::size_t>(std::max<ssize_t>(got, 0));
  }
  const int error = got < 0 ? errno : 0;
  ::close(fd);
  if (error != 0 || !regular || size > KeyFileStore::maxFileSize) {
    return {{}, error != 0 ? std::strerror(error) : regular ? larger : notRegular};
  }
  return {std::string(buffer, size), {}, info};
}

// Writes the sections into the file at `path`, every other byte as it was.
SettingsStore::Outcome
commitFile(const std::string& path,
           const std::map<std::string, SettingsStore::Section, std::less<>>& sections) {
  if (path.empty()) {
    return {false, "no home folder is known"};
  }
  // A link (a dotfile folder) is resolved once, so that the file read is the
  // file replaced, however the link changes meanwhile.
  std::string file = path;
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    const std::unique_ptr<char, decltype(&std::free)> target(::realpath(path.c_str(), nullptr), &std::free);
    if (!target) {
      return {false, errno == ENOENT ? "it is a link to a missing file" : std::strerror(errno)};
    }
    file = target.get();
  }
  g_autofree gchar* folderName = g_path_get_dirname(file.c_str());
  g_autofree gchar* baseName = g_path_get_basename(file.c_str());
  const std::string name(baseName);
  std::vector<std::string> made;
  std::string why;
  const int folder = atomicfile::openFolder(folderName, made, why);
  if (folder < 0) {
    atomicfile::removeMade(made);
    return {false, why};
  }
  const OnDisk before = readFile(folder, name.c_str(), false);
  std::string text = before.bytes.value_or("");
  SettingsStore::Outcome outcome{true, {}};
  if (before.exists() && !before.bytes) {
    outcome = {false, before.why};
  } else if (before.bytes && (before.info.st_mode & S_IWUSR) == 0) {
    // A person who marks the file read-only means it to stay as it is; root,
    // who could write it, is refused too.
    outcome = {false, "it is read-only"};
  } else if (text.find('\0') != std::string::npos) {
    outcome = {false, "it holds NUL bytes, so it is no text file"};
  }
  for (const auto& [section, values] : sections) {
    text = handedits::withValues(text, section, values);
  }
  // Saved means the values read back from the new file as they were given.
  for (const auto& [section, values] : sections) {
    const SettingsStore::Section back = handedits::keysOf(text, section);
    for (const auto& [key, value] : values) {
      if (const auto found = back.find(key);
          outcome.stored && (found == back.end() || found->second != value)) {
        outcome = {false, "the value of " + key + " cannot be stored as it is"};
      }
    }
  }
  if (outcome.stored && text.size() > KeyFileStore::maxFileSize) {
    outcome = {false, "the file would be larger than 16 KiB"};
  }
  struct stat here {};
  if (outcome.stored && ::fstat(folder, &here) != 0) {
    outcome = {false, std::strerror(errno)};
  }
  if (outcome.stored) {
    atomicfile::removeStale(folder, name);
    // A new file belongs to whom its folder belongs, as the folder to whom
    // the folder it was made in does: a save as root (sudo -E) on a fresh
    // profile leaves the user able to save and read.
    const atomicfile::Owner owner =
        before.bytes ? atomicfile::Owner{before.info.st_uid, before.info.st_gid, before.info.st_mode & 07777}
                     : atomicfile::Owner{here.st_uid, here.st_gid, std::nullopt};
    outcome = atomicfile::replace(folder, name, text, owner);
  }
  ::close(folder);
  if (!outcome.stored) {
    atomicfile::removeMade(made);
  }
  return outcome;
}

} // namespace

KeyFileStore::KeyFileStore(std::string_view application) {
  const std::string name(application);
  const std::string file = "/" + name + "/" + name + ".conf";
  // Relative folders are passed over, as the base directory rules ask.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string home = homeFolder();
  path_ = config != nullptr && config[0] == '/' ? config + file
          : home.empty()                        ? ""
                                                : home + "/.config" + file;
  const char* dirs = std::getenv("XDG_CONFIG_DIRS");
  g_auto(GStrv) system = g_strsplit(dirs != nullptr && dirs[0] != '\0' ? dirs : "/etc/xdg", ":", 0);
  for (gchar** dir = system; *dir != nullptr; ++dir) {
    if ((*dir)[0] == '/') {
      systemPaths_.push_back(*dir + file);
    }
  }
}

SettingsStore::Section KeyFileStore::readSection(std::string_view section) {
  OnDisk disk;
  const std::string* path = &path_;
  // The first administrator's file, while the user has none.
  for (std::size_t i = 0; !disk.exists() && i <= systemPaths_.size(); ++i) {
    path = i == 0 ? &path_ : &systemPaths_[i - 1];
    disk = readFile(AT_FDCWD, path->c_str(), true);
  }
  readProblem_ = disk.why.empty() ? std::string() : printable(*path) + ": " + disk.why;
  return disk.bytes ? handedits::keysOf(*disk.bytes, section) : Section();
}

void KeyFileStore::write(std::string_view section, std::string_view key, std::string_view text) {
  pending_[std::string(section)][std::string(key)] = text;
}

SettingsStore::Outcome KeyFileStore::commit() {
  const auto sections = std::exchange(pending_, {});
  return sections.empty() ? Outcome{true, {}} : commitFile(path_, sections);
}

std::string KeyFileStore::location() const {
  return path_;
}

std::string KeyFileStore::readProblem() const {
  return readProblem_;
}

} // namespace tovik
