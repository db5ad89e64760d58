#include "cli/userstore.h"

#include "platform/glib/keyfilestore.h"
#include "window/storedinputs.h"

#include <string>

namespace tovik::cli {

// Named after the stored defaults' application alone (TovikBit/TovikBit.conf),
// as the window program names it.
std::unique_ptr<SettingsStore> makeUserStore() {
  return std::make_unique<KeyFileStore>(std::string(stored::application));
}

} // namespace tovik::cli
