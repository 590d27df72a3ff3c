// The morning and evening windows behind the pop-up: the four times and their defaults, which
// windows Save accepts, the stored windows put on the day shown, and a save that stores the record
// and tells the blood-pressure and overview screens to reload.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/NotificationExtensions.h"
#include "data/UserProfile.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/NotificationCenter.h"
#include "region/RegionSettingsManager.h"
#include "tests/VitalDataTestSupport.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/UserTimePref.h"
#include "vitals/bloodpressure/dashboard/MorningEveningViewModel.h"

namespace apptest {
namespace {

using namespace vantaline;

class MorningEveningWindowsTest : public VitalDataTest {
 protected:
  static constexpr const char* kUser = "windows@example.com";
  void SetUp() override {
    VitalDataTest::SetUp();
    UserProfileManager::setCurrentUserEmail(kUser);
  }
  static UserTimePref windows(int ms, int mm, int me, int mem, int es, int esm, int ee, int eem) {
    UserTimePref p;
    p.setMorningStartHours(ms);
    p.setMorningStartMinutes(mm);
    p.setMorningEndHours(me);
    p.setMorningEndMinutes(mem);
    p.setEveningStartHours(es);
    p.setEveningStartMinutes(esm);
    p.setEveningEndHours(ee);
    p.setEveningEndMinutes(eem);
    return p;
  }
};

TEST_F(MorningEveningWindowsTest, TypesAndDefaults) {
  EXPECT_EQ(rawValue(MorningEveningType::eveningEndTime), "eveningEndTime");
  EXPECT_EQ(morningEveningType("morningEndTime"), MorningEveningType::morningEndTime);
  EXPECT_FALSE(morningEveningType("noonTime"));
  // The defaults are the windows that apply without a choice: midnight to 11:59, noon to 23:59.
  EXPECT_EQ(defaultTime(MorningEveningType::morningStartTime).hour, 0);
  EXPECT_EQ(defaultTime(MorningEveningType::morningEndTime).minute, 59);
  EXPECT_EQ(defaultTime(MorningEveningType::eveningStartTime).hour, 12);
  EXPECT_EQ(defaultTime(MorningEveningType::eveningEndTime).hour, 23);
  // Nothing chosen: Save would store the defaults.
  MorningEveningViewModel model;
  const auto collected = model.collectTimePreference();
  EXPECT_EQ(collected.morningStartHours(), 0);
  EXPECT_EQ(collected.morningEndHours(), 11);
  EXPECT_EQ(collected.eveningStartHours(), 12);
  EXPECT_EQ(collected.eveningEndMinutes(), 59);
}

TEST_F(MorningEveningWindowsTest, WhichWindowsSaveAccepts) {
  struct Case {
    const char* name;
    UserTimePref record;
    bool valid;
  };
  const std::vector<Case> cases = {
      {"the defaults", windows(0, 0, 11, 59, 12, 0, 23, 59), true},
      {"03:00-11:59 and 15:00-02:59, span 1439", windows(3, 0, 11, 59, 15, 0, 2, 59), true},
      {"evening end 03:00 next day, span 1440", windows(3, 0, 11, 59, 15, 0, 3, 0), false},
      {"evening end 12:00 counts as next day", windows(3, 0, 11, 59, 15, 0, 12, 0), false},
      {"evening end 13:00 is today, before evening start", windows(3, 0, 11, 59, 15, 0, 13, 0),
       false},
      {"morning end equal to evening start", windows(3, 0, 11, 59, 11, 59, 2, 59), false},
      {"whole day today", windows(0, 0, 6, 0, 18, 0, 23, 59), true},
      {"morning start after morning end", windows(9, 0, 8, 0, 15, 0, 2, 59), false},
  };
  const auto today = platform::Clock::now();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto valid = MorningEveningViewModel::windowsAreValid(c.record, today);
    ASSERT_TRUE(valid);
    EXPECT_EQ(*valid, c.valid);
  }
}

TEST_F(MorningEveningWindowsTest, SaveStoresAndPostsThenLoadPutsTheWindowsOnTheDay) {
  std::vector<std::string> posted;
  auto& center = platform::NotificationCenter::defaultCenter();
  int token = 0;
  for (const auto& name :
       {notificationname::reloadBPData(), notificationname::reloadOverviewData()})
    center.addObserver(&token, name, platform::Value(), nullptr,
                       [&posted](const platform::Notification& n) { posted.push_back(n.name); });

  MorningEveningViewModel empty;
  empty.loadTimePreferences();
  EXPECT_FALSE(empty.userTimePref);
  EXPECT_FALSE(empty.morningStartTime || empty.eveningEndTime);

  auto record = windows(5, 30, 10, 0, 16, 15, 1, 45);
  ASSERT_TRUE(MorningEveningViewModel().saveTimePreferences(record));
  EXPECT_EQ(posted, (std::vector<std::string>{notificationname::reloadBPData(),
                                              notificationname::reloadOverviewData()}));
  center.removeObserver(&token);

  MorningEveningViewModel model;
  model.loadTimePreferences();
  ASSERT_TRUE(model.userTimePref && model.morningStartTime && model.eveningEndTime);
  const auto calendar = platform::Calendar::current();
  using C = platform::Calendar::Component;
  EXPECT_EQ(calendar.component(C::hour, *model.morningStartTime), 5);
  EXPECT_EQ(calendar.component(C::minute, *model.morningStartTime), 30);
  EXPECT_TRUE(calendar.isDate(*model.morningStartTime, model.selectedDate));
  // The evening end at 01:45 lies on the following day.
  EXPECT_FALSE(calendar.isDate(*model.eveningEndTime, model.selectedDate));
  EXPECT_EQ(calendar.component(C::hour, *model.eveningEndTime), 1);
  const auto again = model.collectTimePreference();
  EXPECT_EQ(again.eveningStartMinutes(), 15);
  EXPECT_EQ(again.morningEndHours(), 10);
}

TEST_F(MorningEveningWindowsTest, StoredWindowsLieOnTheDayAndTheEveningEndUpToNoonOnTheNext) {
  struct Case {
    const char* name;
    UserTimePref record;
    int eveningEndHour;
    bool eveningEndNextDay;
  };
  const std::vector<Case> cases = {
      {"06:00-10:00 and 18:00-23:00", windows(6, 0, 10, 0, 18, 0, 23, 0), 23, false},
      {"evening end 02:00", windows(6, 0, 10, 0, 18, 0, 2, 0), 2, true},
      {"evening end 12:00", windows(6, 0, 10, 0, 13, 0, 12, 0), 12, true},
      {"evening end 13:00", windows(6, 0, 10, 0, 11, 0, 13, 0), 13, false},
  };
  const auto calendar = platform::Calendar::current();
  using C = platform::Calendar::Component;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto record = c.record;
    ASSERT_TRUE(MorningEveningViewModel().saveTimePreferences(record));
    MorningEveningViewModel model;
    model.loadTimePreferences();
    for (auto* time : {&model.morningStartTime, &model.morningEndTime, &model.eveningStartTime}) {
      ASSERT_TRUE(*time);
      EXPECT_TRUE(calendar.isDate(**time, model.selectedDate));
      EXPECT_EQ(calendar.component(C::second, **time), 0);
    }
    ASSERT_TRUE(model.eveningEndTime);
    EXPECT_EQ(calendar.component(C::hour, *model.eveningEndTime), c.eveningEndHour);
    EXPECT_EQ(!calendar.isDate(*model.eveningEndTime, model.selectedDate), c.eveningEndNextDay);
  }
}

TEST_F(MorningEveningWindowsTest, AFullOfflineUsersSaveStoresAndPostsButUploadsNothing) {
  int uploads = 0;
  auto installed = MorningEveningViewModel::setProfileUpload(
      [&uploads](std::function<void(std::optional<std::string>)>) { ++uploads; });
  auto record = windows(6, 0, 10, 0, 18, 0, 23, 0);
  ASSERT_TRUE(MorningEveningViewModel().saveTimePreferences(record));
  EXPECT_EQ(uploads, 1) << "a cloud user's save uploads";

  RegionSettingsManager::shared().saveCountrySelection(std::string("NL"));
  RegionSettingsManager::shared().setSelectedCountry(std::string("NL"));
  UserProfile profile;
  profile.setEmailAddress(kUser);
  profile.setCountry("NL");
  profile.setIsFullOffline(true);
  ASSERT_TRUE(database_->write([&] { database_->add(profile, platform::db::UpdatePolicy::all); }));
  ASSERT_TRUE(UserProfileManager::isFullOfflineUser());
  std::vector<std::string> posted;
  auto& center = platform::NotificationCenter::defaultCenter();
  int token = 0;
  for (const auto& name :
       {notificationname::reloadBPData(), notificationname::reloadOverviewData()})
    center.addObserver(&token, name, platform::Value(), nullptr,
                       [&posted](const platform::Notification& n) { posted.push_back(n.name); });
  auto offline = windows(5, 0, 9, 0, 17, 0, 22, 0);
  ASSERT_TRUE(MorningEveningViewModel().saveTimePreferences(offline));
  center.removeObserver(&token);
  EXPECT_EQ(posted.size(), 2u);
  EXPECT_EQ(uploads, 1) << "nothing uploaded for a full-offline user";
  EXPECT_EQ(UserTimePref::fetch(kUser)->morningStartHours(), 5);
  MorningEveningViewModel::setProfileUpload(std::move(installed));
}

}  // namespace
}  // namespace apptest
