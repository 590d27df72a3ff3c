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

// The bundled list as read; none when it is missing or unreadable.
std::optional<platform::Value> loadList() {
  auto path = platform::Bundle::main().pathForResource(RewardInfo::historyItemsResource, "plist");
  if (!path)
    return std::nullopt;
  auto parsed = platform::PropertyList::parseFile(*path);
  if (!parsed)
    return std::nullopt;
  return std::move(*parsed);
}

}  // namespace rewardinfo

RewardHistoryTable RewardHistoryTable::load() {
  RewardHistoryTable table;
  table.list_ = rewardinfo::loadList();
  return table;
}

std::optional<RewardHistoryItem> RewardHistoryTable::lookUp(const std::string& category) const {
  if (!list_)
    return std::nullopt;
  auto entries = rewardinfo::loadEntries(*list_);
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

std::vector<std::string> RewardHistoryTable::ids() const {
  std::vector<std::string> ids;
  auto entries = list_ ? rewardinfo::loadEntries(*list_) : std::nullopt;
  if (!entries)
    return ids;
  for (rewardinfo::Entry entry : *entries)
    if (auto id = rewardinfo::text(entry, "id"))
      ids.push_back(*id);
  return ids;
}

std::optional<RewardHistoryItem> RewardInfo::lookUpHistoryItem() const {
  return RewardHistoryTable::load().lookUp(category);
}

std::vector<std::string> rewardHistoryItemIds() {
  return RewardHistoryTable::load().ids();
}

}  // namespace vantaline
