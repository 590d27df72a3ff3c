#include "rewards/RewardInfo.h"

#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"

namespace vantaline {

namespace rewardinfo {

using Entry = const platform::Dictionary*;

// The list as maps of text to text; none when any entry is not such a map.
std::optional<std::vector<Entry>> loadEntries(const platform::Value& list) {
  const platform::Array* array = list.asArray();
  if (!array)
    return std::nullopt;
  std::vector<Entry> entries;
  for (const platform::Value& value : *array) {
    const platform::Dictionary* entry = value.asDictionary();
    if (!entry)
      return std::nullopt;
    for (const auto& [key, field] : *entry)
      if (!field.isString())
        return std::nullopt;
    entries.push_back(entry);
  }
  return entries;
}

std::optional<std::string> text(Entry entry, const char* key) {
  const platform::Value* value = entry->find(key);
  return value && value->isString() ? std::optional<std::string>(*value->asString()) : std::nullopt;
}

// The look of a full entry (image, colour and both names present) under the given id.
std::optional<RewardHistoryItem> look(Entry entry, const std::string& id) {
  auto image = text(entry, "image");
  auto color = text(entry, "color");
  auto categoryName = text(entry, "categoryName");
  auto progress = text(entry, "progressTrackedName");
  if (!image || !color || !categoryName || !progress)
    return std::nullopt;
  return RewardHistoryItem{id, *image, *color, *categoryName, *progress};
}

}  // namespace rewardinfo

std::optional<RewardHistoryItem> RewardInfo::historyItem() const {
  auto path = platform::Bundle::main().pathForResource(historyItemsResource, "plist");
  if (!path)
    return std::nullopt;
  auto parsed = platform::PropertyList::parseFile(*path);
  if (!parsed)
    return std::nullopt;
  auto entries = rewardinfo::loadEntries(*parsed);
  if (!entries || entries->empty())
    return std::nullopt;
  std::optional<RewardHistoryItem> candidate;
  for (rewardinfo::Entry entry : *entries)
    if (rewardinfo::text(entry, "id") == category)
      if (auto full = rewardinfo::look(entry, category))
        candidate = std::move(full);
  if (candidate)
    return candidate;
  return rewardinfo::look(entries->back(), category);
}

}  // namespace vantaline
