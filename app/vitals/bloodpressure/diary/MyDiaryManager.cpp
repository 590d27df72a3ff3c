/*
 * Turns the bundled JSON list into WhatIConsumed items, with loadConsumedItems reading the file
 * and consumedItem converting one entry at a time; nothing is cached, so each load reads the file
 * again.
 */
#include "vitals/bloodpressure/diary/MyDiaryManager.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "ui/Localization.h"

namespace vantaline {

MyDiaryManager& MyDiaryManager::shared() {
  // Created on first use and not deleted, so the reference stays valid even while other statics
  // are destroyed at exit.
  static MyDiaryManager* manager = new MyDiaryManager();
  return *manager;
}

WhatIConsumed MyDiaryManager::consumedItem(const platform::Value& dictionary) {
  WhatIConsumed item;
  if (const std::string* id = dictionary["id"].asString())
    item.id = *id;
  const std::string* title = dictionary["title"].asString();
  item.title = localized(title ? *title : std::string());
  const std::string* image = dictionary["image"].asString();
  item.image = image ? *image : std::string();
  const platform::Value selected = dictionary["selected"];
  // The type is checked first, so a number such as 1 counts as not selected.
  item.selected = selected.isBool() && selected.boolValue();
  return item;
}

std::vector<WhatIConsumed> MyDiaryManager::loadConsumedItems() const {
  auto path = platform::Bundle::main().pathForResource("WhatIConsumed", "json");
  if (!path)
    return {};
  auto bytes = platform::files::readFile(*path);
  if (!bytes)
    return {};
  auto list = platform::Json::parse(
      std::string_view(reinterpret_cast<const char*>(bytes->bytes()), bytes->size()));
  if (!list || !list->isArray()) {
    platform::Log::write(platform::LogLevel::Error, "MyDiaryManager",
                         "WhatIConsumed.json is not a list");
    return {};
  }
  std::vector<WhatIConsumed> items;
  for (const auto& entry : *list->asArray()) {
    // One entry that is not an object discards the whole list, including the items already
    // converted.
    if (!entry.isDictionary())
      return {};
    items.push_back(consumedItem(entry));
  }
  return items;
}

}  // namespace vantaline
