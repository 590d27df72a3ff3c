/*
 * Loads the daily routine questions, overlays the answers already stored for today and writes the
 * user's answers back. loadTodaysTags() fills routineItems and saveTodaysTags() reads the same
 * list, so loading has to come first: saving with an empty list passes an empty set of answers to
 * today's record.
 */
#include "vitals/bloodpressure/diary/TagADayViewModel.h"

#include <map>

#include "base/Milliseconds.h"
#include "data/UserProfile.h"
#include "platform/db/Database.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/UserDailyTags.h"
#include "vitals/bloodpressure/diary/MyDiaryServices.h"

namespace vantaline {

namespace tagaday {

// A value that is not a string gives an empty text, so one missing field does not drop the whole
// entry.
std::string text(const platform::Value& entry, const char* key) {
  const std::string* value = entry[key].asString();
  return value ? *value : std::string();
}

int64_t startOfToday() {
  return milliseconds(platform::Calendar::current().startOfDay(platform::Date::now()));
}

std::optional<UserDailyTags> todaysRecord(platform::db::Database& database) {
  // The same start of day serves as both ends of the range, which limits the fetch to today.
  const int64_t today = startOfToday();
  auto days = UserDailyTags::fetch(today, today, true, database);
  if (!days || days->empty())
    return std::nullopt;
  // The copy is detached because the fetched list ends with this function while the record is used
  // further by the caller.
  return UserDailyTags(days->front().detachedCopy());
}

}  // namespace tagaday

void TagADayViewModel::loadRoutineItems() {
  // Cleared first, so every early return below leaves an empty list and not the one of an earlier
  // load.
  routineItems.clear();
  auto path = platform::Bundle::main().pathForResource("PersonalRoutines", "plist");
  if (!path)
    return;
  auto list = platform::PropertyList::parseFile(*path);
  if (!list || !list->isArray())
    return;
  // Items gather in a local list: an entry that is not a dictionary gives up the whole load
  // instead of leaving half of it.
  std::vector<std::shared_ptr<RoutineItem>> items;
  for (const auto& entry : *list->asArray()) {
    if (!entry.isDictionary())
      return;
    auto item = std::make_shared<RoutineItem>();
    item->title = localized(tagaday::text(entry, "title"));
    item->description = localized(tagaday::text(entry, "description"));
    item->image = tagaday::text(entry, "image");
    item->nightImage = tagaday::text(entry, "nightImage");
    // The keys stay unlocalized, as they are compared with those of stored tags and preferences.
    item->key = tagaday::text(entry, "key");
    item->alternateKey = tagaday::text(entry, "alternateKey");
    items.push_back(std::move(item));
  }
  routineItems = std::move(items);
}

void TagADayViewModel::loadTodaysTags() {
  loadRoutineItems();
  if (auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail())) {
    for (const auto& preference : profile->personalPreferences()) {
      // Only a preference stored as false removes its item; an item without a preference stays.
      if (preference.value())
        continue;
      for (auto it = routineItems.begin(); it != routineItems.end(); ++it)
        if ((*it)->key == preference.key()) {
          // erase() invalidates the iterator, so the loop must stop right after it.
          routineItems.erase(it);
          break;
        }
    }
  }
  auto database = platform::db::Database::open();
  // Without a database, or without a record for today, the questions remain listed with no stored
  // answers applied.
  if (!database)
    return;
  auto record = tagaday::todaysRecord(**database);
  if (!record)
    return;
  for (const auto& tag : record->tags())
    for (auto& item : routineItems)
      if (item->key == tag.key() || item->alternateKey == tag.key()) {
        // A tag may be stored under either of the item's keys; its true or false becomes the
        // matching choice.
        item->selectedIndex = tag.value() ? yesSelected : noSelected;
        break;
      }
}

bool TagADayViewModel::saveTodaysTags() {
  // Unanswered items, whose index lies below yesSelected, are left out, so false means an explicit
  // no. Answers go under key, even those that were found under alternateKey.
  std::map<std::string, bool> answers;
  for (const auto& item : routineItems)
    if (item->selectedIndex >= yesSelected)
      answers[item->key] = item->selectedIndex == yesSelected;
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(platform::LogLevel::Error, "TagADay",
                         "Today's tags were not saved: the database did not open");
    return false;
  }
  // Starts from today's stored record when there is one, so that the answers go into it; the first
  // save of a day starts from a new record.
  UserDailyTags record = tagaday::todaysRecord(**database).value_or(UserDailyTags());
  record.setTags(answers);
  if (!record.saveToday(**database))
    return false;  // logged by the write
  // Reached only after a successful write, so a failed save starts no sync.
  MyDiaryServices::shared()->syncProfile();
  return true;
}

}  // namespace vantaline
