/*
 * Builds the key-file store of the stored defaults' application, which holds the user's defaults.
 */
#include "defaults/userstore.h"

#include "platform/glib/keyfilestore.h"
#include "window/storedinputs.h"

namespace tovik::defaults {

std::unique_ptr<SettingsStore> makeUserStore() {
  return std::make_unique<KeyFileStore>(stored::application);
}

} // namespace tovik::defaults
