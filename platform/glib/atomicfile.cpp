#include "platform/glib/atomicfile.h"

#include <glib.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tovik::atomicfile {

namespace {

// Tries at fresh random names; a clash is as good as impossible.
constexpr int attempts = 100;

std::string temporaryName(std::string_view name) {
  char digits[17];
  std::snprintf(digits, sizeof digits, "%08" PRIx32 "%08" PRIx32, g_random_int(), g_random_int());
  return temporaryPrefix(name) + digits;
}

bool sameFile(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// Whether `fd` is still the file named `name` in `folder`.
bool stillNamed(int folder, const std::string& name, int fd) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(fd, &opened) == 0 && ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         sameFile(opened, named);
}

// A temporary file, locked from its birth; `name` is empty while it has none.
struct Temporary {
  int fd = -1;
  std::string name;
};

// A new temporary file, or fd -1 with errno set.
Temporary create(int folder, std::string_view name, mode_t mode, Birth birth) {
  if (birth == Birth::Unnamed) {
    const int fd = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd >= 0) {
      // Nobody else can hold an unnamed file; a file system without locks
      // (ENOLCK) saves all the same, and its stale files are never removed.
      ::flock(fd, LOCK_EX | LOCK_NB);
      return {fd, {}};
    }
    // Kernels and file systems without unnamed files say so in these ways.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      return {};
    }
  }
  for (int attempt = 0; attempt < attempts; ++attempt) {
    std::string temporary = temporaryName(name);
    const int fd =
        ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0 && errno != EEXIST) {
      return {};
    }
    if (fd < 0) {
      continue;
    }
    // Between its making and its lock, a save that removes stale files may
    // have taken it for one: it holds the lock now, or has removed it.
    const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (!taken && stillNamed(folder, temporary, fd)) {
      return {fd, std::move(temporary)};
    }
    if (stillNamed(folder, temporary, fd)) {
      ::unlinkat(folder, temporary.c_str(), 0);
    }
    ::close(fd);
  }
  errno = EEXIST;
  return {};
}

// Links an unnamed file into the folder under a temporary name.
bool giveName(int folder, std::string_view name, Temporary& file) {
  const std::string self = "/proc/self/fd/" + std::to_string(file.fd);
  for (int attempt = 0; attempt < attempts; ++attempt) {
    std::string temporary = temporaryName(name);
    // Without /proc, a process links by the descriptor itself only when it
    // may read any file, or on Linux 6.10 and later.
    if (::linkat(AT_FDCWD, self.c_str(), folder, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
        (errno == ENOENT && ::linkat(file.fd, "", folder, temporary.c_str(), AT_EMPTY_PATH) == 0)) {
      file.name = std::move(temporary);
      return true;
    }
    if (errno != EEXIST) {
      return false;
    }
  }
  return false;
}

} // namespace

std::string temporaryPrefix(std::string_view name) {
  std::string prefix = ".";
  return prefix.append(name).append(".saving-");
}

int openFolder(const std::string& path, std::vector<std::string>& made, std::string& why) {
  int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0 || errno != ENOENT) {
    why = fd >= 0 ? "" : std::strerror(errno);
    return fd;
  }
  g_autofree gchar* parentName = g_path_get_dirname(path.c_str());
  g_autofree gchar* baseName = g_path_get_basename(path.c_str());
  if (path == parentName) {
    why = std::strerror(ENOENT);
    return -1;
  }
  const int parent = openFolder(parentName, made, why);
  if (parent < 0) {
    return -1;
  }
  struct stat owner {};
  const bool making = ::fstat(parent, &owner) == 0 && ::mkdirat(parent, baseName, 0700) == 0;
  if (making) {
    made.push_back(path);
  }
  // Another save may have made it meanwhile; it is then left as it is.
  fd = making || errno == EEXIST
           ? ::openat(parent, baseName, O_RDONLY | O_DIRECTORY | O_CLOEXEC | (making ? O_NOFOLLOW : 0))
           : -1;
  struct stat info {};
  if (fd >= 0 && making &&
      (::fstat(fd, &info) != 0 || ((info.st_uid != owner.st_uid || info.st_gid != owner.st_gid) &&
                                   ::fchown(fd, owner.st_uid, owner.st_gid) != 0))) {
    why = std::string(
              "a folder made for it cannot be given the owner and group of the folder it is made in: ") +
          std::strerror(errno);
    ::close(std::exchange(fd, -1));
  } else if (fd < 0) {
    why = std::strerror(errno);
  }
  ::close(parent);
  return fd;
}

void removeMade(const std::vector<std::string>& made) {
  for (auto folder = made.rbegin(); folder != made.rend(); ++folder) {
    ::rmdir(folder->c_str());
  }
}

void removeStale(int folder, std::string_view name) {
  const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* const entries = listing >= 0 ? ::fdopendir(listing) : nullptr;
  if (entries == nullptr) {
    if (listing >= 0) {
      ::close(listing);
    }
    return;
  }
  const std::string prefix = temporaryPrefix(name);
  while (const dirent* entry = ::readdir(entries)) {
    const std::string_view found = entry->d_name;
    struct stat info {};
    // Only a regular file is ever opened, so nothing blocks or rewinds a tape.
    if (!found.starts_with(prefix) || found.size() != prefix.size() + 16 ||
        found.find_first_not_of("0123456789abcdef", prefix.size()) != std::string_view::npos ||
        ::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) {
      continue;
    }
    const int fd = ::openat(folder, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // Stale when nobody holds it, and still the file of that name.
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillNamed(folder, entry->d_name, fd)) {
      ::unlinkat(folder, entry->d_name, 0);
    }
    if (fd >= 0) {
      ::close(fd);
    }
  }
  ::closedir(entries);
}

SettingsStore::Outcome replace(int folder, const std::string& name, std::string_view text, const Owner& owner,
                               Birth birth) {
  Temporary file = create(folder, name, owner.mode ? 0600 : 0666, birth);
  if (file.fd < 0) {
    return {false, std::strerror(errno)};
  }
  // Whatever fails, the temporary file goes and the old one stays.
  const auto failed = [folder, &file](const std::string& why) -> SettingsStore::Outcome {
    const std::string reason = why + std::strerror(errno != 0 ? errno : EIO);
    if (!file.name.empty()) {
      ::unlinkat(folder, file.name.c_str(), 0);
    }
    ::close(file.fd);
    return {false, reason};
  };
  // Set before any byte is written: a save as root, or in a set-group-ID
  // folder, would otherwise give the file others.
  struct stat info {};
  errno = 0;
  if (::fstat(file.fd, &info) != 0 ||
      ((info.st_uid != owner.user || info.st_gid != owner.group) &&
       ::fchown(file.fd, owner.user, owner.group) != 0) ||
      (owner.mode && ::fchmod(file.fd, *owner.mode) != 0)) {
    return failed(owner.mode ? "its owner, group and mode cannot be kept: "
                             : "it cannot be given the owner and group of its folder: ");
  }
  for (std::size_t written = 0; written < text.size();) {
    errno = 0;
    const ssize_t wrote = TEMP_FAILURE_RETRY(::write(file.fd, text.data() + written, text.size() - written));
    if (wrote <= 0) {
      return failed({});
    }
    written += static_cast<std::size_t>(wrote);
  }
  if (::fsync(file.fd) != 0) {
    return failed({});
  }
  if (file.name.empty() && !giveName(folder, name, file)) {
    // With no /proc to link through, a file named from its birth does.
    if (errno == ENOENT) {
      ::close(file.fd);
      return replace(folder, name, text, owner, Birth::Named);
    }
    return failed({});
  }
  if (::renameat(folder, file.name.c_str(), folder, name.c_str()) != 0) {
    return failed({});
  }
  // Closed only now, as the lock marks the temporary file as in use until it
  // is in place; fsync has already reported what a close could.
  ::close(file.fd);
  // The new file is in place; this only makes the rename durable.
  ::fsync(folder);
  return {true, {}};
}

} // namespace tovik::atomicfile
