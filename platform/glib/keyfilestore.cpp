#include "platform/glib/keyfilestore.h"

#include <glib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tovik {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
// A CR is a blank too: a CRLF file saved as CRLF again keeps one per line.
constexpr std::string_view blanks = " \t\r";

struct KeyFileFree {
  void operator()(GKeyFile* file) const { g_key_file_free(file); }
};
using KeyFile = std::unique_ptr<GKeyFile, KeyFileFree>;

struct GFree {
  void operator()(void* memory) const { g_free(memory); }
};
using GText = std::unique_ptr<char, GFree>;

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool validUtf8(std::string_view text) {
  return g_utf8_validate_len(text.data(), text.size(), nullptr);
}

bool hasControl(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') {
      return true;
    }
  }
  return false;
}

// A group name GKeyFile takes: not empty, no brackets, no control characters.
bool validGroup(std::string_view name) {
  return !name.empty() && name.find_first_of("[]") == std::string_view::npos && !hasControl(name) &&
         validUtf8(name);
}

// A key name GKeyFile takes, or a stricter one: no brackets but those of a
// plain locale suffix ("Name[de_DE]"), no blank before that suffix.
bool validKey(std::string_view key) {
  if (key.empty() || hasControl(key) || !validUtf8(key)) {
    return false;
  }
  const std::size_t open = key.find('[');
  if (open == std::string_view::npos) {
    return key.find(']') == std::string_view::npos;
  }
  const std::string_view base = key.substr(0, open);
  if (trimmed(base) != base || base.empty() || key.back() != ']') {
    return false;
  }
  for (const char c : key.substr(open + 1, key.size() - open - 2)) {
    if (!g_ascii_isalnum(c) && c != '-' && c != '_' && c != '.' && c != '@') {
      return false;
    }
  }
  return true;
}

KeyFile load(std::string_view file) {
  const std::string text = KeyFileStore::prepared(file);
  KeyFile keys(g_key_file_new());
  const auto flags = static_cast<GKeyFileFlags>(G_KEY_FILE_KEEP_COMMENTS | G_KEY_FILE_KEEP_TRANSLATIONS);
  if (!g_key_file_load_from_data(keys.get(), text.data(), text.size(), flags, nullptr)) {
    return nullptr;
  }
  return keys;
}

std::string errorText(int error) {
  return std::strerror(error);
}

// What is at a path and, for a regular file of at most maxFileSize bytes, its
// bytes. Nothing but a regular file is ever opened, so nothing blocks on a
// FIFO or touches a device.
struct OnDisk {
  bool exists = false;
  std::optional<std::string> bytes; // none: not usable, for `why`
  std::string why;
  mode_t mode = 0;
};

OnDisk readFile(const std::string& path) {
  OnDisk disk;
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    disk.exists = errno != ENOENT && errno != ENOTDIR;
    disk.why = errorText(errno);
    return disk;
  }
  disk.exists = true;
  if (::stat(path.c_str(), &info) != 0) {
    disk.why = errno == ENOENT ? "it is a link to a missing file" : errorText(errno);
    return disk;
  }
  if (!S_ISREG(info.st_mode)) {
    disk.why = "it is not a regular file";
    return disk;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    disk.why = errorText(errno);
    return disk;
  }
  // It may have been swapped for something else since the look above.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    disk.why = "it is not a regular file";
  } else {
    disk.mode = info.st_mode & 07777;
    std::string bytes;
    char buffer[16384];
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) {
        continue;
      }
      if (got < 0) {
        disk.why = errorText(errno);
        break;
      }
      if (bytes.size() + static_cast<std::size_t>(got) > KeyFileStore::maxFileSize) {
        disk.why = "it is larger than 16 KiB";
        break;
      }
      if (got == 0) {
        disk.bytes = std::move(bytes);
        break;
      }
      bytes.append(buffer, static_cast<std::size_t>(got));
    }
  }
  ::close(fd);
  return disk;
}

std::string configHome() {
  const char* home = std::getenv("XDG_CONFIG_HOME");
  if (home != nullptr && home[0] == '/') {
    return home;
  }
  return std::string(g_get_home_dir()) + "/.config";
}

// The folders of $XDG_CONFIG_DIRS, most important first; relative ones are
// ignored, as the base directory rules ask.
std::vector<std::string> systemConfigDirs() {
  const char* dirs = std::getenv("XDG_CONFIG_DIRS");
  std::string_view list = dirs != nullptr && dirs[0] != '\0' ? dirs : "/etc/xdg";
  std::vector<std::string> found;
  while (!list.empty()) {
    const std::string_view dir = list.substr(0, list.find(':'));
    if (dir.starts_with('/')) {
      found.emplace_back(dir);
    }
    list.remove_prefix(std::min(list.size(), dir.size() + 1));
  }
  return found;
}

// `text` as GKeyFile's raw value: its own escapes, and blanks at the end,
// which a read trims, escaped too.
std::string escaped(GKeyFile* keys, const std::string& section, const std::string& key,
                    const std::string& text) {
  g_key_file_set_string(keys, section.c_str(), key.c_str(), text.c_str());
  const std::string raw = GText(g_key_file_get_value(keys, section.c_str(), key.c_str(), nullptr)).get();
  const std::size_t end = raw.find_last_not_of(" \t") + 1; // npos + 1 is 0
  std::string value = raw.substr(0, end);
  for (const char c : std::string_view(raw).substr(end)) {
    value += c == ' ' ? "\\s" : "\\t";
  }
  return value;
}

SettingsStore::Outcome failed(std::string why) {
  return {false, std::move(why)};
}

// Writes the sections into the file at `path` (followed, when it is a link,
// to the regular file it names), keeping everything else the file holds.
SettingsStore::Outcome
commitFile(const std::string& path,
           const std::map<std::string, SettingsStore::Section, std::less<>>& sections) {
  const OnDisk before = readFile(path);
  std::string target = path;
  std::string text;
  mode_t mode = 0666;
  if (before.exists) {
    if (!before.bytes) {
      return failed(before.why);
    }
    // A save that dropped the bytes GKeyFile cannot hold would lose them.
    if (before.bytes->find('\0') != std::string::npos) {
      return failed("it holds NUL bytes, which a save would lose");
    }
    // Renaming onto a link would replace the link; its file is written instead.
    char* const real = realpath(path.c_str(), nullptr);
    if (real == nullptr) {
      return failed(errorText(errno));
    }
    target = real;
    std::free(real);
    text = *before.bytes;
    mode = before.mode;
  } else {
    const GText folder(g_path_get_dirname(path.c_str()));
    if (g_mkdir_with_parents(folder.get(), 0700) != 0) {
      return failed(errorText(errno));
    }
  }

  const KeyFile keys = load(text);
  if (!keys) {
    return failed("its layout cannot be read");
  }
  for (const auto& [section, values] : sections) {
    for (const auto& [key, value] : values) {
      g_key_file_set_value(keys.get(), section.c_str(), key.c_str(),
                           escaped(keys.get(), section, key, value).c_str());
    }
  }
  gsize size = 0;
  const GText data(g_key_file_to_data(keys.get(), &size, nullptr));
  std::string written = text.starts_with(byteOrderMark) ? std::string(byteOrderMark) : std::string();
  const std::size_t firstEnd = text.find('\n');
  const bool crlf = firstEnd != std::string::npos && firstEnd > 0 && text[firstEnd - 1] == '\r';
  for (const char c : std::string_view(data.get(), size)) {
    written += crlf && c == '\n' ? "\r\n" : std::string(1, c);
  }

  // Saved means the values read back from the new file as they were given.
  for (const auto& [section, values] : sections) {
    const SettingsStore::Section back = KeyFileStore::sectionOf(written, section);
    for (const auto& [key, value] : values) {
      const auto found = back.find(key);
      if (found == back.end() || found->second != value) {
        return failed("the value of " + key + " cannot be stored as it is");
      }
    }
  }
  if (written.size() > KeyFileStore::maxFileSize) {
    return failed("the file would be larger than 16 KiB");
  }

  GError* error = nullptr;
  const auto flags =
      static_cast<GFileSetContentsFlags>(G_FILE_SET_CONTENTS_CONSISTENT | G_FILE_SET_CONTENTS_DURABLE);
  if (!g_file_set_contents_full(target.c_str(), written.data(), static_cast<gssize>(written.size()), flags,
                                static_cast<int>(mode), &error)) {
    std::string why = error->message;
    g_error_free(error);
    return failed(why);
  }
  // The new file was made under the umask; the old one's mode is kept.
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0 && (info.st_mode & 07777) != mode) {
    ::chmod(target.c_str(), mode);
  }
  // Makes the rename itself last through a power cut; the file is in place
  // either way.
  const GText folder(g_path_get_dirname(target.c_str()));
  const int fd = ::open(folder.get(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  return {true, {}};
}

} // namespace

// Until the program names its application, its location is that of the
// application named like the folder.
KeyFileStore::KeyFileStore(std::string folder) : folder_(std::move(folder)), lastApplication_(folder_) {}

std::string KeyFileStore::pathOf(std::string_view application) const {
  return configHome() + "/" + folder_ + "/" + std::string(application) + ".conf";
}

std::string KeyFileStore::prepared(std::string_view file) {
  if (file.starts_with(byteOrderMark)) {
    file.remove_prefix(byteOrderMark.size());
  }
  std::string text;
  text.reserve(file.size() + 64);
  bool inGroup = false;
  while (!file.empty()) {
    std::string_view line = file.substr(0, file.find('\n'));
    file.remove_prefix(std::min(file.size(), line.size() + 1));
    if (line.ends_with('\r')) {
      line.remove_suffix(1);
    }
    // GKeyFile would drop the rest of such a line.
    if (line.find('\0') != std::string_view::npos) {
      continue;
    }
    line = trimmed(line);
    const std::size_t equals = line.find('=');
    if (line.empty() || line.starts_with('#')) {
      text += line;
    } else if (line.starts_with('[')) {
      // The keys under a group that cannot be read are passed over with it.
      const std::string_view name = line.ends_with(']') ? trimmed(line.substr(1, line.size() - 2)) : "";
      inGroup = validGroup(name);
      text += inGroup ? "[" : "#";
      text += inGroup ? name : line;
      text += inGroup ? "]" : "";
    } else if (inGroup && equals != std::string_view::npos && validKey(trimmed(line.substr(0, equals))) &&
               validUtf8(line)) {
      const std::string_view key = trimmed(line.substr(0, equals));
      std::string_view value = line.substr(equals + 1);
      // A comment after the value goes on a line of its own, above the key.
      const std::size_t comment = value.find(';');
      if (comment != std::string_view::npos) {
        text += '#';
        text += value.substr(comment);
        text += '\n';
        value = value.substr(0, comment);
      }
      value = trimmed(value);
      // Any other encoding in the first group refuses the whole file.
      if (key == "Encoding" && value != "UTF-8") {
        text += '#';
      }
      text += key;
      text += '=';
      text += value;
    } else {
      // ";" comments, stray lines and anything GKeyFile cannot read.
      text += '#';
      text += line;
    }
    text += '\n';
  }
  return text;
}

SettingsStore::Section KeyFileStore::sectionOf(std::string_view file, std::string_view section) {
  Section found;
  const KeyFile keys = load(file);
  const std::string group(section);
  if (!keys || !g_key_file_has_group(keys.get(), group.c_str())) {
    return found;
  }
  gchar** names = g_key_file_get_keys(keys.get(), group.c_str(), nullptr, nullptr);
  for (gchar** name = names; name != nullptr && *name != nullptr; ++name) {
    // A value that is not UTF-8 or holds a bad escape is passed over.
    if (const GText text{g_key_file_get_string(keys.get(), group.c_str(), *name, nullptr)}) {
      found.insert_or_assign(*name, text.get());
    }
  }
  g_strfreev(names);
  return found;
}

SettingsStore::Section KeyFileStore::readSection(std::string_view application, std::string_view section) {
  lastApplication_ = application;
  OnDisk disk = readFile(pathOf(application));
  if (!disk.exists) {
    const std::string name = "/" + folder_ + "/" + std::string(application) + ".conf";
    for (const std::string& dir : systemConfigDirs()) {
      disk = readFile(dir + name);
      if (disk.exists) {
        break;
      }
    }
  }
  return disk.bytes ? sectionOf(*disk.bytes, section) : Section();
}

void KeyFileStore::write(std::string_view application, std::string_view section, std::string_view key,
                         std::string_view text) {
  lastApplication_ = application;
  pending_[std::string(application)][std::string(section)].insert_or_assign(std::string(key),
                                                                            std::string(text));
}

SettingsStore::Outcome KeyFileStore::commit() {
  Outcome outcome{true, {}};
  for (const auto& [application, sections] : pending_) {
    const Outcome one = commitFile(pathOf(application), sections);
    if (!one.stored) {
      outcome = one;
    }
  }
  pending_.clear();
  return outcome;
}

std::string KeyFileStore::location() const {
  return pathOf(lastApplication_);
}

} // namespace tovik
