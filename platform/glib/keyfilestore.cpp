#include "platform/glib/keyfilestore.h"

#include <glib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tovik {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
// A CR is a blank too: a CRLF file saved as CRLF again keeps one per line.
constexpr std::string_view blanks = " \t\r";

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(blanks);
  return first == std::string_view::npos ? std::string_view()
                                         : text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// A group or key name as this program writes them: ASCII letters, digits and
// "-_." with blanks inside. Stricter than GKeyFile, so it never refuses one.
bool plainName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return g_ascii_isalnum(c) || c == ' ' || c == '-' || c == '_' || c == '.';
  });
}

GKeyFile* load(std::string_view file) {
  const std::string text = KeyFileStore::prepared(file);
  g_autoptr(GKeyFile) keys = g_key_file_new();
  if (!g_key_file_load_from_data(keys, text.data(), text.size(), G_KEY_FILE_KEEP_COMMENTS, nullptr)) {
    return nullptr;
  }
  return static_cast<GKeyFile*>(g_steal_pointer(&keys));
}

// What is at a path: nothing (no bytes, no `why`), something unusable, or a
// regular file of at most maxFileSize bytes. Nothing else is ever opened, so
// nothing blocks on a FIFO or reads a device.
struct OnDisk {
  std::optional<std::string> bytes;
  std::string why;
  mode_t mode = 0666;
  bool exists() const { return bytes || !why.empty(); }
};

OnDisk readFile(const std::string& path) {
  constexpr const char* notRegular = "it is not a regular file";
  constexpr const char* larger = "it is larger than 16 KiB";
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    return {{}, errno == ENOENT || errno == ENOTDIR ? "" : std::strerror(errno)};
  }
  if (::stat(path.c_str(), &info) != 0) {
    return {{}, errno == ENOENT ? "it is a link to a missing file" : std::strerror(errno)};
  }
  if (!S_ISREG(info.st_mode) || info.st_size > off_t{KeyFileStore::maxFileSize}) {
    return {{}, S_ISREG(info.st_mode) ? larger : notRegular};
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    return {{}, std::strerror(errno)};
  }
  // Looked at again, as it may have been swapped or grown since the look above;
  // one byte past the cap tells a file that grew. The buffer is on the stack,
  // where the compiler proves every read within it.
  const mode_t mode = info.st_mode & 07777;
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
  return {std::string(buffer, size), {}, mode};
}

// GKeyFile's escapes, used for every blank: a read trims those at either end.
std::string escaped(std::string_view text) {
  std::string value;
  for (const char c : text) {
    const std::size_t at = std::string_view(" \t\n\r\\").find(c);
    value += at == std::string_view::npos ? std::string(1, c) : std::string{'\\', "stnr\\"[at]};
  }
  return value;
}

// Writes the sections into the file at `path`, keeping everything else it holds.
SettingsStore::Outcome
commitFile(const std::string& path,
           const std::map<std::string, SettingsStore::Section, std::less<>>& sections) {
  const OnDisk before = readFile(path);
  if (before.exists() && !before.bytes) {
    return {false, before.why};
  }
  const std::string text = before.bytes.value_or("");
  if (text.find('\0') != std::string::npos) {
    return {false, "it holds NUL bytes, which a save would lose"};
  }
  // Renaming onto a link would replace the link: the file it names is written.
  std::error_code error;
  const std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
  if (error || g_mkdir_with_parents(target.parent_path().c_str(), 0700) != 0) {
    return {false, error ? error.message() : std::strerror(errno)};
  }

  g_autoptr(GKeyFile) keys = load(text);
  if (keys == nullptr) {
    return {false, "its layout cannot be read"};
  }
  for (const auto& [section, values] : sections) {
    for (const auto& [key, value] : values) {
      g_key_file_set_value(keys, section.c_str(), key.c_str(), escaped(value).c_str());
    }
  }
  gsize size = 0;
  g_autofree char* data = g_key_file_to_data(keys, &size, nullptr);
  // The byte-order mark and CRLF line ends stay.
  std::string written(text.starts_with(byteOrderMark) ? byteOrderMark : "");
  const std::string_view firstLine = std::string_view(text).substr(0, text.find('\n'));
  const bool crlf = firstLine.size() < text.size() && firstLine.ends_with('\r');
  for (const char c : std::string_view(data, size)) {
    written.append(crlf && c == '\n' ? "\r\n" : std::string_view(&c, 1));
  }

  // Saved means the values read back from the new file as they were given.
  for (const auto& [section, values] : sections) {
    const SettingsStore::Section back = KeyFileStore::sectionOf(written, section);
    for (const auto& [key, value] : values) {
      if (const auto found = back.find(key); found == back.end() || found->second != value) {
        return {false, "the value of " + key + " cannot be stored as it is"};
      }
    }
  }
  if (written.size() > KeyFileStore::maxFileSize) {
    return {false, "the file would be larger than 16 KiB"};
  }
  // A temporary file, checked writes, fsync, rename, fsync of the folder.
  g_autoptr(GError) problem = nullptr;
  const auto flags =
      static_cast<GFileSetContentsFlags>(G_FILE_SET_CONTENTS_CONSISTENT | G_FILE_SET_CONTENTS_DURABLE);
  if (!g_file_set_contents_full(target.c_str(), written.data(), static_cast<gssize>(written.size()), flags,
                                static_cast<int>(before.mode), &problem)) {
    return {false, problem->message};
  }
  // The new file was made under the umask; the old one's mode is kept.
  if (before.bytes) {
    ::chmod(target.c_str(), before.mode);
  }
  return {true, {}};
}

} // namespace

KeyFileStore::KeyFileStore(std::string folder) : folder_(std::move(folder)), lastApplication_(folder_) {}

std::string KeyFileStore::pathOf(std::string_view application, std::string_view config) const {
  return std::string(config) + "/" + folder_ + "/" + std::string(application) + ".conf";
}

std::string KeyFileStore::pathOf(std::string_view application) const {
  const char* home = std::getenv("XDG_CONFIG_HOME");
  return pathOf(application,
                home != nullptr && home[0] == '/' ? home : std::string(g_get_home_dir()) + "/.config");
}

std::string KeyFileStore::prepared(std::string_view file) {
  if (file.starts_with(byteOrderMark)) {
    file.remove_prefix(byteOrderMark.size());
  }
  std::string text;
  bool inGroup = false;
  while (!file.empty()) {
    std::string_view line = file.substr(0, file.find('\n'));
    file.remove_prefix(std::min(file.size(), line.size() + 1));
    // GKeyFile would drop the rest of such a line.
    if (line.find('\0') != std::string_view::npos) {
      continue;
    }
    line = trimmed(line);
    const std::size_t equals = line.find('=');
    const std::string_view key = trimmed(line.substr(0, equals));
    const std::string_view rest = equals == std::string_view::npos ? "" : line.substr(equals + 1);
    const std::size_t comment = rest.find(';');
    const std::string_view value = trimmed(rest.substr(0, comment));
    if (line.starts_with('[')) {
      // The keys under a group that cannot be read are passed over with it.
      const std::string_view name = line.ends_with(']') ? trimmed(line.substr(1, line.size() - 2)) : "";
      inGroup = plainName(name);
      text.append(inGroup ? "[" : "#").append(inGroup ? name : line).append(inGroup ? "]" : "");
    } else if (inGroup && equals != std::string_view::npos && plainName(key) &&
               // Another encoding in the first group refuses the whole file.
               (key != "Encoding" || value == "UTF-8")) {
      // A comment after the value goes on a line of its own, above the key.
      if (comment != std::string_view::npos) {
        text.append("#").append(rest.substr(comment)).append("\n");
      }
      text.append(key).append("=").append(value);
    } else {
      // ";" comments, stray lines and anything GKeyFile might not read.
      text.append(line.empty() || line.starts_with('#') ? "" : "#").append(line);
    }
    text += '\n';
  }
  return text;
}

SettingsStore::Section KeyFileStore::sectionOf(std::string_view file, std::string_view section) {
  Section found;
  const std::string group(section);
  g_autoptr(GKeyFile) keys = load(file);
  g_auto(GStrv) names = keys ? g_key_file_get_keys(keys, group.c_str(), nullptr, nullptr) : nullptr;
  for (gchar** name = names; name != nullptr && *name != nullptr; ++name) {
    // A value that is not UTF-8 or holds a bad escape is passed over.
    if (g_autofree char* text = g_key_file_get_string(keys, group.c_str(), *name, nullptr)) {
      found.insert_or_assign(*name, text);
    }
  }
  return found;
}

SettingsStore::Section KeyFileStore::readSection(std::string_view application, std::string_view section) {
  lastApplication_ = application;
  OnDisk disk = readFile(pathOf(application));
  const char* dirs = std::getenv("XDG_CONFIG_DIRS");
  g_auto(GStrv) system = g_strsplit(dirs != nullptr && dirs[0] != '\0' ? dirs : "/etc/xdg", ":", 0);
  // The first administrator's file, while the user has none; relative
  // folders are passed over, as the base directory rules ask.
  for (gchar** dir = system; !disk.exists() && *dir != nullptr; ++dir) {
    if ((*dir)[0] == '/') {
      disk = readFile(pathOf(application, *dir));
    }
  }
  return disk.bytes ? sectionOf(*disk.bytes, section) : Section();
}

void KeyFileStore::write(std::string_view application, std::string_view section, std::string_view key,
                         std::string_view text) {
  lastApplication_ = application;
  pending_[std::string(application)][std::string(section)][std::string(key)] = text;
}

SettingsStore::Outcome KeyFileStore::commit() {
  Outcome outcome{true, {}};
  for (const auto& [application, sections] : std::exchange(pending_, {})) {
    if (Outcome one = commitFile(pathOf(application), sections); !one.stored) {
      outcome = std::move(one);
    }
  }
  return outcome;
}

std::string KeyFileStore::location() const {
  return pathOf(lastApplication_);
}

} // namespace tovik
