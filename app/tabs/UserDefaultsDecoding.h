// Decoding of values stored JSON-encoded as data in the standard user defaults: the tab-bar list
// under "tabBarItemsList". UserDefaultsDataStoreFetchError (the typed store's) says why a read
// failed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "tabs/Menu.h"
#include "ui/UserDefaultsStore.h"

namespace vantaline {

// The tab-bar list under `key`: an error of dataNotFoundError ("The data you are looking for key:"
// + key + " are not found") when nothing, or no data, is stored there; decodingError ("Error
// decoding value for key: " + key) when the data is not a JSON list of menus; none for JSON null.
tl::expected<std::optional<std::vector<Menu>>, UserDefaultsDataStoreFetchError> decodedValue(
    const std::string& key);

}  // namespace vantaline
