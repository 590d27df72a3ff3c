/*
 * Turns a bundled property list into the ordered entries the dashboard shows, and converts single
 * entries to and from dictionaries. A load runs in a fixed order: read, filter, place, mark, apply
 * the user's arrangement, then decide whether the marks that came out of it may stand. The steps
 * pass the list along by value, so what outlasts a load is what they write to user defaults. The
 * arrangement's key is read and may be rewritten several times within one load, the last write
 * winning, while the final list goes under a key of its own. A failed write is reported and the
 * load goes on.
 */
#include "tabs/Menu.h"

#include <algorithm>
#include <set>

#include "base/Decodable.h"
#include "base/FileLoader.h"
#include "logging/CrashReporter.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "region/UserFeatureChecks.h"
#include "tabs/MenuAvailability.h"
#include "tabs/TabBarFilterStrategy.h"
#include "ui/UserDefaultsStore.h"

namespace vantaline {

namespace menufields {

platform::Result<std::string> text(const platform::Dictionary& entry, const char* key) {
  const platform::Value* value = entry.find(key);
  if (!value)
    return platform::fail(decoding::keyNotFound(key));
  // A value of another type is an error of its own, not converted, so a caller can tell a wrong
  // entry from an incomplete one.
  if (!value->isString())
    return platform::fail(decoding::typeMismatch());
  return value->stringValue();
}

platform::Result<bool> flag(const platform::Dictionary& entry, const char* key) {
  const platform::Value* value = entry.find(key);
  if (!value)
    return platform::fail(decoding::keyNotFound(key));
  if (!value->isBool())
    return platform::fail(decoding::typeMismatch());
  return value->boolValue();
}

std::string lowered(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// UserDefaults.setMenuList: JSON data of the list under the key, then synchronised.
tl::expected<void, platform::Error> setMenuList(const std::vector<Menu>& menus,
                                                const std::string& key) {
  auto saved = UserDefaultsStore::save(menus, key);
  // Only the message of the store's failure survives; it is wrapped in a platform error so that
  // store() can hand it to the crash reporter.
  if (!saved)
    return tl::unexpected(
        platform::Error::withDescription("UserDefaultsDataStore", 1, saved.error().message));
  return {};
}

}  // namespace menufields

// Reads the fields through two tables of key and pointer to member, texts before flags, and stops
// at the first failure; an entry lacking both "id" and "isEnabled" is reported for "id". A new
// field needs a row here and a pair in encode() under the same key, or lists written to user
// defaults no longer read back whole.
platform::Result<Menu> Menu::decode(const platform::Value& value) {
  const platform::Dictionary* entry = value.asDictionary();
  if (!entry)
    return platform::fail(decoding::typeMismatch());
  Menu menu;
  struct TextField {
    const char* key;
    std::string Menu::*field;
  };
  static const TextField texts[] = {
      {"name", &Menu::name},
      {"screenTitle", &Menu::screenTitle},
      {"description", &Menu::description},
      {"image", &Menu::image},
      {"menuImage", &Menu::menuImage},
      {"deselectedImage", &Menu::deselectedImage},
      {"storyBoard", &Menu::storyBoard},
      {"rootViewController", &Menu::rootViewController},
      {"id", &Menu::id},
  };
  for (const TextField& f : texts) {
    auto read = menufields::text(*entry, f.key);
    if (!read)
      return platform::fail(read.error());
    menu.*f.field = std::move(*read);
  }
  struct FlagField {
    const char* key;
    bool Menu::*field;
  };
  static const FlagField flags[] = {
      {"isEnabled", &Menu::isEnabled},
      {"isPrimary", &Menu::isPrimary},
      {"isPremium", &Menu::isPremium},
  };
  for (const FlagField& f : flags) {
    auto read = menufields::flag(*entry, f.key);
    if (!read)
      return platform::fail(read.error());
    menu.*f.field = *read;
  }
  return menu;
}

platform::Value Menu::encode() const {
  return platform::Dictionary{{"name", platform::Value(name)},
                              {"screenTitle", platform::Value(screenTitle)},
                              {"description", platform::Value(description)},
                              {"image", platform::Value(image)},
                              {"menuImage", platform::Value(menuImage)},
                              {"deselectedImage", platform::Value(deselectedImage)},
                              {"storyBoard", platform::Value(storyBoard)},
                              {"rootViewController", platform::Value(rootViewController)},
                              {"isEnabled", platform::Value(isEnabled)},
                              {"isPrimary", platform::Value(isPrimary)},
                              {"id", platform::Value(id)},
                              {"isPremium", platform::Value(isPremium)}};
}

// Returns nothing, so callers carry on with the list they hold even when the write failed.
void MenuListFetcher::store(const std::vector<Menu>& menus,
                            const std::string& key,
                            const std::string& failureMessage) {
  auto stored = menufields::setMenuList(menus, key);
  if (stored)
    return;
  CrashReporter::shared().log(failureMessage + " for key: " + key);
  CrashReporter::shared().recordError(stored.error());
}

std::optional<std::vector<Menu>> MenuListFetcher::loadSavedArrangement() {
  auto decoded = UserDefaultsStore::fetch<std::vector<Menu>>(tabBarRearrangeListKey);
  // A list that decodes but is empty counts as no arrangement, and the older form is not tried
  // then.
  if (decoded)
    return decoded->empty() ? std::nullopt : std::optional(std::move(*decoded));
  const platform::Value value =
      platform::UserDefaults::standard()->objectForKey(tabBarRearrangeListKey);
  const platform::Array* older = value.asArray();
  // One element that is not a dictionary rejects the whole array. An empty array passes this test,
  // is converted and stored, and gives none at the end.
  if (!older || !std::all_of(older->begin(), older->end(),
                             [](const platform::Value& v) { return v.isDictionary(); }))
    return std::nullopt;
  // The older form passes through JSON as the stored form does.
  platform::Result<std::vector<Menu>> converted =
      platform::Json::serialize(value)
          .and_then([](const std::string& json) { return platform::Json::parse(json); })
          .and_then([](const platform::Value& parsed) {
            return decoding::Decode<std::vector<Menu>>::from(parsed);
          });
  if (!converted) {
    CrashReporter::shared().log("Fail to convert [[string:any]] to [Menu]");
    CrashReporter::shared().recordError(converted.error());
    return std::nullopt;
  }
  // Storing the converted list replaces the older form, so the conversion is not needed again once
  // this write succeeds.
  store(*converted, tabBarRearrangeListKey,
        "Fail to store converted [Menu] from [[string:any]] to UserDefaults");
  if (converted->empty())
    return std::nullopt;
  return std::move(*converted);
}

// Builds new strategy objects on each call and gives the caller ownership. Because filter() wants
// the consent of all of them, a strategy has to accept the entries it is not concerned with; one
// that refused them would drop them from the list.
std::vector<std::unique_ptr<TabBarFilterStrategy>> MenuListFetcher::filterStrategies() {
  std::vector<std::unique_ptr<TabBarFilterStrategy>> strategies;
  strategies.push_back(std::make_unique<RewardsFeatureAvailabilityStrategy>("REWARDS"));
  for (const char* key : {"MEDICATION", "PREMIUM_REPORTS", "INSIGHTS", "CARE_TEAM"})
    strategies.push_back(std::make_unique<PremiumFeatureAvailabilityStrategy>(key));
  strategies.push_back(std::make_unique<HeartFeatureAvailabilityStrategy>("HEART_EDUCATION"));
  strategies.push_back(std::make_unique<SivaroFeatureAvailabilityStrategy>("SIVARO"));
  strategies.push_back(std::make_unique<IdeaFeatureAvailabilityStrategy>("IDEAS"));
  strategies.push_back(std::make_unique<ShopSignalFeatureAvailabilityStrategy>("SHOP"));
  strategies.push_back(std::make_unique<AfibReportFeatureAvailabilityStrategy>("AFIB_REPORT"));
  return strategies;
}

std::vector<Menu> MenuListFetcher::filter(
    const std::vector<Menu>& menus,
    const std::vector<std::unique_ptr<TabBarFilterStrategy>>& by,
    const MenuAvailability& availability) {
  std::vector<Menu> kept;
  for (const Menu& menu : menus) {
    // Stops at the first strategy that refuses; with no strategies the list is kept whole.
    if (std::all_of(by.begin(), by.end(), [&](const auto& strategy) {
          return strategy->isAvailable(menu, availability);
        }))
      kept.push_back(menu);
  }
  return kept;
}

std::vector<Menu> MenuListFetcher::moveHeartEducation(int64_t to, std::vector<Menu> menus) {
  auto found = std::find_if(menus.begin(), menus.end(),
                            [](const Menu& menu) { return menu.id == heartEducationId; });
  if (found == menus.end())
    return menus;
  // The position is checked against the list without heart-education entries, since the insertion
  // happens there. With A, H, B, C (H being heart education) the rest has 3 entries: 0 gives H, A,
  // B, C; 3 gives A, B, C, H; 4 changes nothing. Without this check, begin() + to could point
  // outside the vector.
  const auto restSize = std::count_if(menus.begin(), menus.end(),
                                      [](const Menu& menu) { return menu.id != heartEducationId; });
  // A position out of reach leaves the entry (and any copy of it) where it is.
  if (to < 0 || to > restSize)
    return menus;
  Menu entry = *found;
  std::vector<Menu> rest;
  for (Menu& menu : menus)
    if (menu.id != heartEducationId)
      rest.push_back(std::move(menu));
  rest.insert(rest.begin() + to, std::move(entry));
  return rest;
}

std::vector<Menu> MenuListFetcher::markPrimaryEntries(std::vector<Menu> menus) const {
  // Old marks are cleared as well as new ones set. The cast keeps the comparison signed, so a
  // negative count marks nothing instead of turning into a huge unsigned number.
  for (size_t i = 0; i < menus.size(); ++i)
    menus[i].isPrimary = static_cast<int64_t>(i) < numberOfTabItemAtMainTabBar;
  return menus;
}

// Joins the two lists by id. A saved entry without a current match drops out, and repeated ids
// multiply: two saved and two current entries with one id give four. Everything but the deselected
// image, including isPrimary, comes from the saved entry.
std::vector<Menu> MenuListFetcher::mergeSavedEntries(const std::vector<Menu>& current,
                                                     const std::vector<Menu>& saved) {
  std::optional<bool> premiumQuestionnaire;
  std::vector<Menu> merged;
  for (const Menu& savedEntry : saved) {
    for (const Menu& currentEntry : current) {
      if (currentEntry.id != savedEntry.id)
        continue;
      Menu entry = savedEntry;
      entry.deselectedImage = currentEntry.deselectedImage;
      if (entry.id == "PREMIUM_REPORTS") {
        // The questionnaire is asked about at most once per merge, and only if a premium reports
        // entry matched. A negative answer leaves the saved controller name alone.
        if (!premiumQuestionnaire)
          premiumQuestionnaire = isHealthQuestionnaireAnswered();
        if (*premiumQuestionnaire)
          entry.rootViewController = "PremiumReportSelectDateViewController";
      }
      merged.push_back(std::move(entry));
    }
  }
  store(merged, tabBarRearrangeListKey, "Fail to store rearrange [Menu] list into UserDefaults");
  return merged;
}

// With current A, B, C, D, M and saved B, A, M, the saved part gives B, A; the ids missing from it
// are C and D; M closes the list, giving B, A, C, D, M. The two early returns also keep end() - 1
// valid below.
std::vector<Menu> MenuListFetcher::mergeNewEntries(const std::vector<Menu>& current,
                                                   const std::vector<Menu>& saved) {
  if (current.empty())
    return saved;
  if (saved.empty())
    return {};
  std::vector<Menu> result(saved.begin(), saved.end() - 1);
  std::set<std::string> savedIds;
  for (const Menu& menu : result)
    savedIds.insert(menu.id);
  std::set<std::string> currentIds;
  for (auto it = current.begin(); it != current.end() - 1; ++it)
    currentIds.insert(it->id);
  std::vector<std::string> newIds;
  // set_difference needs sorted input, which the sets provide. Its output is in id order, so
  // entries() is used afterwards to bring the new entries back into the current list's order.
  std::set_difference(currentIds.begin(), currentIds.end(), savedIds.begin(), savedIds.end(),
                      std::back_inserter(newIds));
  const std::vector<Menu> head(current.begin(), current.end() - 1);
  for (Menu& menu : entries(head, newIds))
    result.push_back(std::move(menu));
  result.push_back(current.back());
  return result;
}

std::vector<Menu> MenuListFetcher::entries(const std::vector<Menu>& menus,
                                           const std::vector<std::string>& withIdsIn) {
  std::vector<Menu> selected;
  for (const Menu& menu : menus)
    if (std::find(withIdsIn.begin(), withIdsIn.end(), menu.id) != withIdsIn.end())
      selected.push_back(menu);
  return selected;
}

// The order matters. Filtering comes first so that the heart-education index counts only surviving
// entries, and marking comes last because a move shifts positions: with four tabs, moving the
// entry from index 6 to 2 pushes the one at index 3 to 4, where it loses its mark.
std::vector<Menu> MenuListFetcher::filterPlaceAndMark(const std::vector<Menu>& menus,
                                                      const MenuAvailability& availability) const {
  std::vector<Menu> list = filter(menus, filterStrategies(), availability);
  if (availability.isHeartEducationEnabled && availability.heartEducationIndex)
    list = moveHeartEducation(*availability.heartEducationIndex, std::move(list));
  return markPrimaryEntries(std::move(list));
}

std::vector<Menu> MenuListFetcher::applySavedArrangement(
    std::vector<Menu> menus,
    bool& changed,
    const MenuAvailability& availability) const {
  auto saved = loadSavedArrangement();
  if (!saved)
    return menus;
  // Up to 15 saved entries are joined with the current ones, which also rewrites the stored
  // arrangement; from 16 on the saved list is taken as it stands.
  std::vector<Menu> arranged =
      saved->size() <= 15 ? mergeSavedEntries(menus, *saved) : std::move(*saved);
  // Only the lengths are compared, not the ids. On a match the saved order and the saved primary
  // marks are returned without another filter or marking pass, and changed = false tells loadMenus
  // so.
  if (arranged.size() == menus.size()) {
    changed = false;
    return arranged;
  }
  changed = true;
  if (arranged.size() > menus.size()) {
    auto list = filterPlaceAndMark(arranged, availability);
    store(list, tabBarRearrangeListKey,
          "Fail to store rearrange filter [Menu] list into UserDefaults");
    return list;
  }
  // Fewer arranged than current entries: the missing ones are added before filtering, and the
  // result replaces what the join stored.
  auto list = filterPlaceAndMark(mergeNewEntries(menus, arranged), availability);
  store(list, tabBarRearrangeListKey,
        "Fail to store calculated filtered [Menu] list into UserDefaults");
  return list;
}

std::vector<Menu> MenuListFetcher::applyRearrangement(std::vector<Menu> menus,
                                                      bool& changed,
                                                      const MenuAvailability& availability) const {
  // With rearranging switched off, a saved arrangement is not even read, and changed keeps the
  // caller's value. Removing the edit entry can take a marked one away, leaving three marks of
  // four, which loadMenus then repairs.
  if (!RegionAppDisplaySettingsConfiguration::selected()->menuRearrangeEnabled) {
    std::erase_if(menus,
                  [](const Menu& menu) { return menufields::lowered(menu.id) == "editmenu"; });
    return menus;
  }
  return applySavedArrangement(std::move(menus), changed, availability);
}

std::vector<Menu> MenuListFetcher::loadMenus(const MenuAvailability& availability) const {
  auto shipped =
      FileLoader::load<std::vector<Menu>>(filePath, FileType::plist, PropertyListDecoder());
  std::vector<Menu> list = shipped ? std::move(*shipped) : std::vector<Menu>();
  list = filterPlaceAndMark(list, availability);
  // Starts as true and stays so when there is no saved arrangement or rearranging is off; only an
  // arrangement of matching length clears it.
  bool changed = true;
  list = applyRearrangement(std::move(list), changed, availability);
  const auto primaries =
      std::count_if(list.begin(), list.end(), [](const Menu& menu) { return menu.isPrimary; });
  // The four availability flags count only for a changed list.
  const bool flagsAllowChanges =
      !changed || (availability.isRewardAvailable && availability.isMedicationAvailable &&
                   availability.isInsightAvailable && availability.isCareTeamAvailable);
  // Existing marks stand only for a cloud user, and only if there are none or at least as many as
  // tabs. With four tabs, an arrangement of matching length with five marks keeps them, while one
  // with three is marked again by position.
  const bool keepMarks = flagsAllowChanges &&
                         (primaries == 0 || primaries >= numberOfTabItemAtMainTabBar) &&
                         availability.isCloudUser;
  if (!keepMarks)
    list = markPrimaryEntries(std::move(list));
  store(list, Menu::tabBarItemsListKey, "Fail to store final [Menu] into UserDefaults");
  return list;
}

}  // namespace vantaline
