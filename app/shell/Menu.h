// Menu: one entry of the tab bar or the side menu. Its JSON form holds "name", the localisation key
// of its title (required text); other keys are left to the menu's own screens. The tab-bar list
// is stored JSON-encoded as data under the user default "tabBarItemsList".
#pragma once

#include <string>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace vantaline {

struct Menu {
  static constexpr const char* tabBarItemsListKey = "tabBarItemsList";

  std::string name;

  // Read by the side menu and the edit-menu screen: the entry's stable identifier, its side-menu
  // image and whether it is one of the tab bar's entries.
  std::string id;
  std::string menuImage;
  bool isPrimary = false;

  // Fails unless the value is a dictionary whose "name" is a text.
  static platform::Result<Menu> decode(const platform::Value& value);
  platform::Value encode() const;
};

}  // namespace vantaline
