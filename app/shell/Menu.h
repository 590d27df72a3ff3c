// Menu: one entry of the tab bar or the side menu. Its JSON and property-list form is a
// dictionary whose keys are exactly the field names below, every one required. The tab-bar list
// is stored JSON-encoded as data under the user default "tabBarItemsList".
#pragma once

#include <string>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace vantaline {

struct Menu {
  static constexpr const char* tabBarItemsListKey = "tabBarItemsList";

  std::string name;

  // --- The rest of the entry: texts, images, the screen it opens and its marks ---
  std::string screenTitle;
  std::string description;
  std::string image;
  std::string menuImage;
  std::string deselectedImage;
  std::string storyBoard;
  std::string rootViewController;
  bool isEnabled = true;
  bool isPrimary = false;
  std::string id;
  bool isPremium = false;

  // Fails unless the value is a dictionary holding every field with a value of its type.
  static platform::Result<Menu> decode(const platform::Value& value);
  platform::Value encode() const;
};

}  // namespace vantaline
