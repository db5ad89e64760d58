#include "defaults/userstore.h"

#include "defaults/storeddefaults.h"
#include "platform/glib/keyfilestore.h"

namespace tovik::defaults {

std::unique_ptr<SettingsStore> makeUserStore() {
  return std::make_unique<KeyFileStore>(application);
}

} // namespace tovik::defaults
