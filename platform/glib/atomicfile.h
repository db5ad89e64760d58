#pragma once

#include "platform/settingsstore.h"

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

// A file replaced whole or not at all, by a rename over it, in a folder opened
// once; it and the folders made for it belong to whom they are meant for.
//
// The new content is written to a temporary file beside the file. So that no
// temporary file outlives a save, not even one killed half-way:
// - it is born unnamed (O_TMPFILE), and given a name only once it is written
//   and synced, just before the rename: a save killed before then leaves
//   nothing at all, as the kernel drops an unnamed file with its last user;
// - it is locked (flock) from its birth until it is renamed into place, and a
//   save first removes the temporary files beside its file that no one holds
//   locked: those left by a save killed between the naming and the rename,
//   which alone are ever stale. A lock goes with its process, so a save still
//   running always holds its own, and no save removes it;
// - where the file system makes no unnamed files, it is named from its birth
//   and locked at once; one that a removal took before its lock was taken is
//   passed over for another.
namespace tovik::atomicfile {

// Whom a replacing file belongs to: an existing file's owner, group and mode,
// or, for a new file, the owner and group of its folder with the mode the
// umask leaves.
struct Owner {
  uid_t user;
  gid_t group;
  std::optional<mode_t> mode;
};

// How a temporary file comes to be; Named only where Unnamed cannot be.
enum class Birth { Unnamed, Named };

// What the names of the temporary files for `name` start with; sixteen hex
// digits follow. Hidden, and unlike any name a person gives a copy.
std::string temporaryPrefix(std::string_view name);

// Opens the folder at the absolute `path` for saving in, making the folders
// missing on the way (mode 0700): each one made takes the owner and group of
// the folder it is made in. Returns -1, with `why` set, when it cannot be
// opened, made or given its owner. `made` lists the folders made, outermost
// first, also on failure.
int openFolder(const std::string& path, std::vector<std::string>& made, std::string& why);

// Removes the folders a failed save made, innermost first; only empty ones go.
void removeMade(const std::vector<std::string>& made);

// Removes the temporary files beside `name` that no save is writing.
void removeStale(int folder, std::string_view name);

// Replaces `name` in `folder` with a file holding `text`, belonging to
// `owner`, synced to disk before the rename and the folder after it.
SettingsStore::Outcome replace(int folder, const std::string& name, std::string_view text, const Owner& owner,
                               Birth birth = Birth::Unnamed);

} // namespace tovik::atomicfile
