/*
 * Supplies the shared manager, the mapping from tracking keys to tile ids, and the bundled item
 * lists. The list accessors share one lazy loader that remembers its outcome, failure included.
 * They return references into the manager, so reloadItemLists also changes what earlier callers
 * still refer to.
 */
#include "region/VitalsFeatureManager.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "platform/testing/Reset.h"

namespace vantaline {

VitalsFeatureManager& VitalsFeatureManager::shared() {
  // The object is made once and stays at one address. The reset assigns a fresh manager into it,
  // which empties switches and cached lists while references to it remain valid.
  static VitalsFeatureManager* instance = [] {
    auto* made = new VitalsFeatureManager();
    platform::testing::registerReset("vantaline.VitalsFeatureManager",
                                     [made] { *made = VitalsFeatureManager(); });
    return made;
  }();
  return *instance;
}

std::optional<int64_t> VitalsFeatureManager::tileForTrackingKey(const std::string& key) {
  static const std::pair<const char*, int64_t> kKeys[] = {
      {"ekg", ekgTile},
      {"overview", overviewTile},
      {"bp", bloodPressureTile},
      {"sleep", sleepTile},
      {"weight", weightTile},
      {"activity", activityTile},
      {"musclefat", muscleFatTile},
      {"temperature", temperatureTile},
      {"oxygen", oxygenTile},
      {"cardiogram", cardiogramTile},
  };
  // key is a std::string, so this compares characters and not pointers.
  for (const auto& [name, tile] : kKeys)
    if (key == name)
      return tile;
  return std::nullopt;
}

std::optional<int64_t> VitalsFeatureManager::itemID(const platform::Dictionary& item) {
  const platform::Value* id = item.find("id");
  // There is no conversion: an id stored as the text "103" counts as none.
  if (!id || !id->isInteger())
    return std::nullopt;
  return id->longLongValue();
}

std::optional<VitalsFeatureManager::ItemList> VitalsFeatureManager::loadPlistArray(
    const std::string& name) {
  auto path = platform::Bundle::main().pathForResource(name, "plist");
  if (!path)
    return std::nullopt;
  auto parsed = platform::PropertyList::parseFile(*path);
  if (!parsed || !parsed->asArray())
    return std::nullopt;
  ItemList items;
  for (const platform::Value& entry : *parsed->asArray()) {
    const platform::Dictionary* item = entry.asDictionary();
    // One bad element rejects the whole file, so callers don't get a partial list. An empty array
    // gives an empty list, which differs from nullopt.
    if (!item)
      return std::nullopt;
    items.push_back(*item);
  }
  return items;
}

const std::optional<VitalsFeatureManager::ItemList>& VitalsFeatureManager::lazyList(
    LazyList& list,
    const std::string& name) {
  // The separate flag is needed because nullopt is also a remembered result; without it a missing
  // file would be looked up on each call.
  if (!list.loaded) {
    list.items = loadPlistArray(name);
    list.loaded = true;
  }
  return list.items;
}

const std::optional<VitalsFeatureManager::ItemList>& VitalsFeatureManager::dashboardItemList() {
  return lazyList(dashboardItems_, dashboardItemPlist);
}

const std::optional<VitalsFeatureManager::ItemList>& VitalsFeatureManager::historyItemList() {
  return lazyList(historyItems_, historyOptionPlist);
}

const std::optional<VitalsFeatureManager::ItemList>& VitalsFeatureManager::overviewItemList() {
  return lazyList(overviewItems_, overviewItemPlist);
}

void VitalsFeatureManager::reloadItemLists() {
  // Setting loaded to true makes the next accessor call use this result instead of parsing again.
  dashboardItems_ = {true, loadPlistArray(dashboardItemPlist)};
  historyItems_ = {true, loadPlistArray(historyOptionPlist)};
  overviewItems_ = {true, loadPlistArray(overviewItemPlist)};
}

}  // namespace vantaline
