// The app settings' state and its row: which status each tracking item id holds, what a save
// writes (the ten keys, the night theme kept, an unknown stored key skipped), the row's layout by
// item tag, and the plain scenes the watch settings' button rows open by identifier.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "account/AppAndWatchSettingsViewModel.h"
#include "data/UserAppSettings.h"
#include "data/VitalsTracking.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"
#include "settings/AppSettingsTableCell.h"
#include "shell/CompositionRoot.h"
#include "tests/VitalDataTestSupport.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "user/UserProfileManager.h"

namespace apptest {
namespace {

using namespace vantaline;

// The helpers read the settings back from the store and not from the view model, so a check on
// them covers what a save wrote, not what the model still holds in memory.
class AppSettingsViewModelTest : public VitalDataTest {
 protected:
  static constexpr const char* kUser = "settings.model@example.com";
  void SetUp() override {
    VitalDataTest::SetUp();
    // The model's `load()` takes no user, so the address set here decides which record it works
    // on; it has to be the one `stored()` looks up.
    UserProfileManager::setCurrentUserEmail(kUser);
  }
  // A missing record fails the test but still gives a default value to read on with. ASSERT_TRUE
  // cannot stand here, because it returns without a value.
  static UserAppSettings stored() {
    auto record = UserAppSettings::find(kUser);
    EXPECT_TRUE(record);
    return record ? UserAppSettings(record->detachedCopy()) : UserAppSettings();
  }
  static std::map<std::string, bool> storedTracking() {
    std::map<std::string, bool> tracking;
    for (const auto& entry : stored().tracking())
      tracking[entry.key()] = entry.value();
    return tracking;
  }
};

TEST_F(AppSettingsViewModelTest, ItemIdsHoldTheirStatusAndASaveWritesTheTenKeys) {
  // A stored record with the night theme on, an unknown key and weight off.
  UserAppSettings record;
  record.setEmailAddress(kUser);
  record.setNightMode(true);
  record.setInsightsNotification(false);
  record.setTracking(std::vector<VitalsTracking>{VitalsTracking::make("weight", false),
                                                 VitalsTracking::make("steps", false)});
  ASSERT_TRUE(UserProfileManager::saveUserAppSettings(record));
  auto model = AppAndWatchSettingsViewModel::load();
  // Id 107 reads the `weight` entry stored above. The loop below leaves this id out, so weight is
  // still off in the final map.
  EXPECT_FALSE(model.status(107));
  EXPECT_FALSE(model.insightNotificationStatus) << "the switches load beside the skipped key";
  EXPECT_TRUE(model.notificationStatus);

  struct Case {
    int64_t id;
    bool hasStatus;
  };
  // `setStatus` returns whether the save went through, not whether the id is known: 102, and 98
  // and 111 at either end of the range, return true while `status` goes on reading false.
  for (const Case c : {Case{99, true}, Case{100, true}, Case{101, true}, Case{102, false},
                       Case{103, true}, Case{110, true}, Case{98, false}, Case{111, false}}) {
    SCOPED_TRACE(c.id);
    EXPECT_TRUE(model.setStatus(true, c.id)) << "every id saves";
    EXPECT_EQ(model.status(c.id), c.hasStatus);
  }
  // 99 and 100 are one status.
  model.setStatus(false, 99);
  EXPECT_FALSE(model.status(100));
  // Two entries are false: `weight`, as it was stored, and `overview`, after the call on 99 above.
  // `steps` is gone because a save replaces the stored list and does not merge into it.
  const std::map<std::string, bool> expected{
      {"activity", true},    {"bp", true},        {"cardiogram", true}, {"ekg", true},
      {"musclefat", true},   {"overview", false}, {"oxygen", true},     {"sleep", true},
      {"temperature", true}, {"weight", false}};
  EXPECT_EQ(storedTracking(), expected) << "ten keys, the unknown one gone";
  EXPECT_TRUE(stored().nightMode()) << "a save keeps the night theme";
  EXPECT_FALSE(stored().isSynced());
}

TEST_F(AppSettingsViewModelTest, TheRowsLayoutFollowsTheItemsTag) {
  // The nib names its classes as text, so they must be registered before it is loaded, or the cast
  // below finds no AppSettingsTableCell.
  registerApplicationClassesAndRecords();
  auto nib = platform::ui::Storyboard::nibNamed("AppSettingsTableCell");
  ASSERT_TRUE(nib);
  auto cell = std::dynamic_pointer_cast<AppSettingsTableCell>(
      nib->instantiateNib("AppSettingsTableCell", nullptr));
  ASSERT_TRUE(cell && cell->notificationSegmentControl && cell->settingButton && cell->helpButton);
  // The on and off pair has spaces at its ends and around the bar; the other option lists below
  // are joined by a bare bar.
  const std::string onOff = " " + localized("def_on") + " | " + localized("def_off") + " ";
  EXPECT_EQ(cell->segmentOptions, onOff);
  struct Case {
    int64_t tag;
    bool control, help, button;
    std::string options;  // of the control, when shown
    std::string buttonTitle;
  };
  const Case cases[] = {
      {501, true, true, false, onOff, ""},
      {506, true, false, false, localized("time_12hr_label") + "|" + localized("time_24hr_label"),
       ""},
      {507, true, false, false, localized("def_miles") + "|" + localized("def_km"), ""},
      {508, true, false, false, "MM/DD|DD/MM", ""},
      {509, false, false, true, "", localized("def_set")},
      {510, false, false, true, "", localized("def_set")},
      {511, false, false, true, "", localized("watch_settings_see_events")},
  };
  // One cell takes every tag in turn, as a reused row does, so `configure` must also hide what the
  // last tag showed: the help button of 501 has to be gone at 506, and the control of 508 at 509.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    AppTrackingItem item;
    item.tag = c.tag;
    item.title = "def_weight";
    item.status = false;
    cell->configure(item);
    EXPECT_EQ(!cell->notificationSegmentControl->isHidden(), c.control);
    EXPECT_EQ(!cell->helpButton->isHidden(), c.help);
    EXPECT_EQ(!cell->settingButton->isHidden(), c.button);
    EXPECT_EQ(cell->settingButton->tag(), c.tag);
    EXPECT_EQ(cell->settingsTitleLabel->text(), localized("def_weight"));
    // Segments count from 1, so off is 2. This holds for 509 to 511 too, where the control is
    // hidden.
    EXPECT_EQ(cell->notificationSegmentControl->selectedIndex(), 2) << "off shows the second";
    if (c.control) {
      EXPECT_EQ(cell->notificationSegmentControl->options(), c.options);
    }
    if (c.button) {
      EXPECT_EQ(cell->settingButton->currentTitle(), c.buttonTitle);
    }
  }
  cell->setSegmentEnabled(false);
  EXPECT_FALSE(cell->notificationSegmentControl->isEnabled());
  EXPECT_DOUBLE_EQ(cell->notificationSegmentControl->alpha(), 0.5);
}

TEST_F(AppSettingsViewModelTest, TheButtonRowsScenesOpenByIdentifier) {
  registerApplicationClassesAndRecords();
  const std::pair<const char*, const char*> scenes[] = {
      {"MyReminder", "WatchRemindersViewController"},
      {"Profile", "AutoSleepViewController"},
      {"Profile", "EventsViewController"},
      {"Profile", "WatchSettingsViewController"},
  };
  for (const auto& [storyboard, identifier] : scenes) {
    auto screen =
        platform::ui::Storyboard::named(storyboard)->instantiateViewController(identifier);
    ASSERT_TRUE(screen) << identifier;
    // Comparing the class name shows that the scene made its own class and not a plain base
    // controller.
    EXPECT_EQ(screen->className(), identifier);
  }
}

}  // namespace
}  // namespace apptest
