// Menu: one entry of the shared tab-bar and side-menu list. Its serialised form (the bundle file
// "DashboardTabBarItems" and the user defaults) is a dictionary whose keys are exactly the field
// names; every key is required when decoding. The first four entries of a loaded list are the tab
// bar's (isPrimary); the others are the side menu's.
//
// MenuListFetcher: loads that list: the bundle file, filtered by the tab filter strategies with the
// user's MenuAvailability, the heart-education entry placed, rearranged as the user saved it, and
// stored under "tabBarItemsList". Main thread only; holds no state besides its two fields.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace vantaline {

struct MenuAvailability;
class TabBarFilterStrategy;

struct Menu {
  static constexpr const char* tabBarItemsListKey = "tabBarItemsList";

  std::string name;
  std::string screenTitle;
  std::string description;
  std::string image;
  std::string menuImage;
  std::string deselectedImage;
  std::string storyBoard;
  std::string rootViewController;
  bool isEnabled = false;
  bool isPrimary = false;
  std::string id;
  bool isPremium = false;

  // Fails unless the value is a dictionary holding every field with a value of its type.
  static platform::Result<Menu> decode(const platform::Value& value);
  platform::Value encode() const;
};

class MenuListFetcher {
 public:
  static constexpr const char* tabBarRearrangeListKey = "tabBarRearrangeList";
  static constexpr const char* heartEducationIndexKey = "heartEducationIndex";
  static constexpr const char* heartEducationId = "HEART_EDUCATION";

  MenuListFetcher(int numberOfTabItemAtMainTabBar, std::string filePath)
      : numberOfTabItemAtMainTabBar(numberOfTabItemAtMainTabBar), filePath(std::move(filePath)) {}

  int numberOfTabItemAtMainTabBar;
  std::string filePath;

  // The list as the tab bar and the side menu show it; also stored under "tabBarItemsList". A
  // missing or unreadable bundle file gives (and stores) an empty list.
  std::vector<Menu> loadMenus(const MenuAvailability& availability) const;

  // JSON data of the list under the key; a failure is logged with the crash-reporting client
  // ("<failureMessage> for key: <key>") and recorded as non-fatal.
  static void store(const std::vector<Menu>& menus,
                    const std::string& key,
                    const std::string& failureMessage);
  // The user's arrangement ("tabBarRearrangeList"): JSON data of a list, or the older list of
  // dictionaries, which is converted and stored back as JSON data. None when absent, unreadable
  // or empty.
  static std::optional<std::vector<Menu>> loadSavedArrangement();

  // The strategies every entry must pass, in their order.
  static std::vector<std::unique_ptr<TabBarFilterStrategy>> filterStrategies();
  // The entries every strategy keeps, in their order.
  static std::vector<Menu> filter(const std::vector<Menu>& menus,
                                  const std::vector<std::unique_ptr<TabBarFilterStrategy>>& by,
                                  const MenuAvailability& availability);
  // Moves the first "HEART_EDUCATION" entry to the position of the list without its other copies;
  // a position outside that list, or no such entry, leaves the list as it is.
  static std::vector<Menu> moveHeartEducation(int64_t to, std::vector<Menu> menus);
  // isPrimary exactly for the first numberOfTabItemAtMainTabBar entries.
  std::vector<Menu> markPrimaryEntries(std::vector<Menu> menus) const;
  // Saved entries matched by id to the current ones (every match, in saved order), with the
  // current deselectedImage; stored under "tabBarRearrangeList".
  static std::vector<Menu> mergeSavedEntries(const std::vector<Menu>& current,
                                             const std::vector<Menu>& saved);
  // The saved list without its last entry, the current entries (without the last) it lacks, then
  // the current list's last entry.
  static std::vector<Menu> mergeNewEntries(const std::vector<Menu>& current,
                                           const std::vector<Menu>& saved);
  // The entries whose id is one of the ids, in their order.
  static std::vector<Menu> entries(const std::vector<Menu>& menus,
                                   const std::vector<std::string>& withIdsIn);

 private:
  std::vector<Menu> applyRearrangement(std::vector<Menu> menus,
                                       bool& changed,
                                       const MenuAvailability& availability) const;
  std::vector<Menu> applySavedArrangement(std::vector<Menu> menus,
                                          bool& changed,
                                          const MenuAvailability& availability) const;
  // Filter, heart-education placement and primary marks.
  std::vector<Menu> filterPlaceAndMark(const std::vector<Menu>& menus,
                                       const MenuAvailability& availability) const;
};

}  // namespace vantaline
