// The automatic sleep settings: the hours shown, picked and stored with the app's one clock (a
// 12-hour phone without watch settings stores 9 PM as 21), the picker's wheels, the switch, and
// that leaving without a change syncs nothing.
#include <gtest/gtest.h>

#include "data/UserWatchSettings.h"
#include "platform/foundation/Locale.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Switch.h"
#include "region/RegionSettingsManager.h"
#include "tests/VitalDataTestSupport.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"
#include "vitals/sleep/settings/AutoSleepViewController.h"

namespace apptest::autosleepsettingstest {
namespace {

using namespace vantaline;

// Drives the automatic sleep settings screen without an app window: a fixture stores a watch
// settings record for one user, opens the screen by hand and reads the record back through the
// same email. The tests send picks and switch changes straight to the view controller, then
// compare what its labels show with what the database holds. Storage keeps day hours from 0 to 23,
// whatever clock is displayed. The locale and the app language are shared state, so they are set
// before a screen is opened and put back afterwards.
constexpr const char* kEmail = "sleeper@example.org";

class AutoSleepSettingsTest : public VitalDataTest {
 protected:
  // The base set-up runs first, then the user and locale are set. The US locale gives the 12-hour
  // clock that the test without stored settings relies on.
  void SetUp() override {
    VitalDataTest::SetUp();
    UserProfileManager::setCurrentUserEmail(kEmail);
    platform::Locale::setCurrent(platform::Locale("en_US"));
  }
  void TearDown() override {
    platform::Locale::setCurrent(std::nullopt);
    VitalDataTest::TearDown();
  }
  // Hours are day hours even when is24Hour is false, so 22 is shown as 10 PM. The update policy
  // lets a record be written over one already stored for the same email.
  void storeWatch(int64_t start, int64_t stop, bool is24Hour, bool autoSleep = true) {
    UserWatchSettings settings;
    settings.setEmailAddress(kEmail);
    settings.setSleepStartTime(start);
    settings.setSleepStopTime(stop);
    settings.setIs24Hour(is24Hour);
    settings.setIsAutoSleep(autoSleep);
    ASSERT_TRUE(
        database_->write([&] { database_->add(settings, platform::db::UpdatePolicy::all); }));
  }
  // Asking for the view loads it, and the appearance call is made by hand because no window shows
  // the screen. A record must be stored before this call for the labels to reflect it.
  std::shared_ptr<AutoSleepViewController> openScreen() {
    auto screen = std::make_shared<AutoSleepViewController>();
    screen->view();
    screen->viewWillAppear(false);
    return screen;
  }
  // Without a record the result is {-1, -1}, which no real hour can match, so a comparison fails
  // instead of crashing.
  static std::pair<int64_t, int64_t> stored() {
    auto record = UserWatchSettings::find(kEmail);
    return record ? std::pair{record->sleepStartTime(), record->sleepStopTime()}
                  : std::pair<int64_t, int64_t>{-1, -1};
  }
};

TEST_F(AutoSleepSettingsTest, TwelveHourClockShowsPicksAndStoresOneClock) {
  const std::string am = localized("def_am"), pm = localized("def_pm");
  storeWatch(22, 6, false);
  auto screen = openScreen();
  EXPECT_EQ(screen->startTimeLabel->text(), "10");
  EXPECT_EQ(screen->startTimeMeridianLabel->text(), pm);
  EXPECT_EQ(screen->endTimeLabel->text(), "6");
  EXPECT_EQ(screen->endTimeMeridianLabel->text(), am);
  EXPECT_FALSE(screen->startTimeMeridianLabel->isHidden());

  struct Case {
    std::string hour;
    bool isAM;
    int64_t stored;
  };
  // The tag tells the pick handlers which of the two times they change, so it has to be set before
  // a pick.
  screen->autoSleepViewTag = AutoSleepViewTag::startTime;
  // Twelve is the special case: 12 AM is 0 and 12 PM stays 12, while 9 PM is 9 + 12 = 21. The
  // order matters too, since the checks after the loop expect the last case, 9 AM, to be left in
  // place.
  for (const auto& c :
       {Case{"12", true, 0}, Case{"12", false, 12}, Case{"9", false, 21}, Case{"9", true, 9}}) {
    screen->didSelectHour(c.hour);
    screen->didSelectMeridian(c.isAM ? am : pm, c.isAM);
    EXPECT_EQ(stored().first, c.stored) << c.hour << (c.isAM ? " AM" : " PM");
  }
  EXPECT_EQ(screen->startTimeLabel->text(), "9");
  EXPECT_EQ(screen->startTimeMeridianLabel->text(), am);
  EXPECT_EQ(stored().second, 6) << "the end hour stays";

  // A text that is no number is shown but changes nothing.
  screen->didSelectHour("x1");
  EXPECT_EQ(screen->startTimeLabel->text(), "x1");
  EXPECT_EQ(stored().first, 9);

  // The 12-hour picker has an hour wheel that starts at 1 and a second wheel for the meridian.
  // titleForRow takes the row first and the wheel second.
  auto picker = AutosleepTimeView::create(true);
  EXPECT_EQ(picker->timePicker->numberOfComponents(), 2);
  EXPECT_EQ(picker->timePicker->numberOfRowsInComponent(0), 12);
  EXPECT_EQ(picker->timePicker->titleForRow(0, 0), "1");
  EXPECT_EQ(picker->timePicker->titleForRow(1, 1), pm);
}

// "7 AM" reads as closely as "10 PM": each meridian follows its own hour's digits, also after a
// pick changes the hour's width.
TEST_F(AutoSleepSettingsTest, EachMeridianFollowsItsHourAtTheSameGap) {
  // The two hours differ in width, "10" against "7", so a meridian placed at a fixed position
  // would show up as unequal gaps.
  storeWatch(22, 7, false);
  auto screen = openScreen();
  screen->view()->setFrame(platform::ui::Rect(0, 0, 375, 667));
  // Measures between the drawn texts, not the label frames, which can be wider than their text.
  // Layout is brought up to date on each call because a pick changes the digits, and both
  // rectangles are converted to one coordinate space before they are subtracted.
  auto gap = [&](const platform::ui::Label& hour, const platform::ui::Label& meridian) {
    screen->view()->layoutIfNeeded();
    const auto digits = hour.convertRectTo(hour.drawnTextRect(), nullptr);
    const auto word = meridian.convertRectTo(meridian.drawnTextRect(), nullptr);
    return word.minX() - digits.maxX();
  };
  const double tenPM = gap(*screen->startTimeLabel, *screen->startTimeMeridianLabel);
  const double sevenAM = gap(*screen->endTimeLabel, *screen->endTimeMeridianLabel);
  EXPECT_GT(tenPM, 2);
  EXPECT_LE(tenPM, 12);
  EXPECT_NEAR(sevenAM, tenPM, 1);
  screen->autoSleepViewTag = AutoSleepViewTag::startTime;
  screen->didSelectHour("9");
  EXPECT_NEAR(gap(*screen->startTimeLabel, *screen->startTimeMeridianLabel), tenPM, 1) << "9 PM";
}

TEST_F(AutoSleepSettingsTest, WithoutWatchSettingsATwelveHourPickIsStoredAsTheDayHour) {
  auto screen = openScreen();
  EXPECT_EQ(screen->startTimeLabel->text(), "9");
  EXPECT_EQ(screen->startTimeMeridianLabel->text(), localized("def_pm"));
  EXPECT_EQ(screen->endTimeLabel->text(), "7");
  screen->autoSleepViewTag = AutoSleepViewTag::startTime;
  // Picks the hour already shown. The PM on display turns 9 into 21, and the end hour of 7 is
  // stored along with it.
  screen->didSelectHour("9");
  EXPECT_EQ(stored(), (std::pair<int64_t, int64_t>{21, 7}));
}

TEST_F(AutoSleepSettingsTest, TwentyFourHourClockHasOneWheelAndNoMeridians) {
  platform::Locale::setCurrent(platform::Locale("de_DE"));
  storeWatch(22, 6, true);
  auto screen = openScreen();
  EXPECT_EQ(screen->startTimeLabel->text(), "22");
  EXPECT_TRUE(screen->startTimeMeridianLabel->isHidden());
  EXPECT_TRUE(screen->endTimeMeridianLabel->isHidden());
  screen->autoSleepViewTag = AutoSleepViewTag::endTime;
  // Midnight is "0" on this clock and must be taken as a real hour. Only the end changes, so the
  // start stays 22.
  screen->didSelectHour("0");
  EXPECT_EQ(stored(), (std::pair<int64_t, int64_t>{22, 0}));
  auto picker = AutosleepTimeView::create(false);
  EXPECT_EQ(picker->timePicker->numberOfComponents(), 1);
  EXPECT_EQ(picker->timePicker->numberOfRowsInComponent(0), 24);
  EXPECT_EQ(picker->timePicker->titleForRow(23, 0), "23");
}

TEST_F(AutoSleepSettingsTest, SwitchOffDisablesTheTimesAndOnlyAChangeIsSynced) {
  storeWatch(22, 6, false, true);
  auto screen = openScreen();
  EXPECT_TRUE(screen->autoSleepSwitch->isOn());
  EXPECT_TRUE(screen->startTimeSelectionButton->isEnabled());
  EXPECT_FALSE(screen->viewModel->isUpdated);
  screen->autoSleepSwitch->setOn(false);
  // The test sends the action itself after setting the new state, standing in for a user's tap, so
  // the handler finds the switch already off.
  screen->autoSleepSwitch->sendActions(platform::ui::ControlEvent::valueChanged);
  EXPECT_FALSE(screen->startTimeSelectionButton->isEnabled());
  EXPECT_FALSE(screen->endTimeSelectionButton->isEnabled());
  EXPECT_FALSE(UserWatchSettings::find(kEmail)->isAutoSleep());
  EXPECT_FALSE(UserWatchSettings::find(kEmail)->isSynced());
  EXPECT_TRUE(screen->viewModel->isUpdated);

  // Shown again: read from storage, nothing pending.
  screen->viewWillDisappear(false);
  screen->viewWillAppear(false);
  EXPECT_FALSE(screen->viewModel->isUpdated);
  EXPECT_FALSE(screen->autoSleepSwitch->isOn());
  EXPECT_EQ(screen->navigationItem().title, localized("auto_sleep_label"));
}

// With automatic sleep off the hours cannot be picked, and they look it: each time's title, hour
// and meridian are drawn faded, and drawn in full again once the switch is on.
TEST_F(AutoSleepSettingsTest, TheHoursLookInactiveWhileTheSwitchIsOff) {
  storeWatch(22, 7, false, false);
  auto screen = openScreen();
  screen->view()->setFrame(platform::ui::Rect(0, 0, 375, 667));
  // The darkest channel drawn over the label's text on white: near 0 for the navy digits, light
  // when they are faded.
  auto darkest = [&](const platform::ui::Label& label) {
    // Layout comes before the picture, so that the label's rectangle matches the pixels drawn.
    screen->view()->layoutIfNeeded();
    // At scale 1 a point is one pixel, which lets the loops below use view coordinates as pixel
    // positions.
    auto picture = platform::ui::snapshotImage(*screen->view(), 1);
    EXPECT_TRUE(picture);
    if (!picture)
      return 0;
    const auto area = label.convertRectTo(label.drawnTextRect(), screen->view().get());
    // Starts at the lightest value, so any darker channel replaces it.
    int least = 255;
    for (int y = int(area.minY()); y < int(area.maxY()); ++y)
      for (int x = int(area.minX()); x < int(area.maxX()); ++x)
        if (auto p = picture->pixel(x, y))
          least = std::min({least, int(p->red), int(p->green), int(p->blue)});
    return least;
  };
  // Off comes first because the stored record opens the screen that way; the second round switches
  // the same screen on.
  for (const bool on : {false, true}) {
    SCOPED_TRACE(on ? "switched on" : "switched off");
    if (on) {
      screen->autoSleepSwitch->setOn(true);
      screen->autoSleepSwitch->sendActions(platform::ui::ControlEvent::valueChanged);
    }
    for (const auto& label :
         {screen->startTitleLabel, screen->startTimeLabel, screen->startTimeMeridianLabel,
          screen->endTitleLabel, screen->endTimeLabel, screen->endTimeMeridianLabel}) {
      SCOPED_TRACE(label->text());
      // The limits leave a band from 110 to 140 that satisfies neither state, so a half-faded
      // label fails both ways.
      if (on)
        EXPECT_LT(darkest(*label), 110) << "drawn in full";
      else
        EXPECT_GT(darkest(*label), 140) << "drawn faded";
    }
  }
  EXPECT_LT(darkest(*screen->autoSleepInfoLabel), 110) << "the explanation is always read";
}

// The explanation stays on screen with the switch off, so in every language it says the hours
// apply while the screen's switch is on instead of stating that the watch records them.
TEST_F(AutoSleepSettingsTest, TheExplanationTiesTheHoursToTheSwitch) {
  storeWatch(22, 7, false, false);
  auto& regions = RegionSettingsManager::shared();
  for (const char* language : {"en-US", "de-DE", "ja", "ar"}) {
    SCOPED_TRACE(language);
    // The language is set before the screen is made, and each language gets a new screen.
    regions.setAppLanguage(language);
    auto screen = openScreen();
    ASSERT_FALSE(screen->autoSleepSwitch->isOn());
    const std::string info = screen->autoSleepInfoLabel->text();
    const std::string switchName = screen->navigationItem().title;
    // An empty name would be found in any text, and the search below would then prove nothing.
    ASSERT_FALSE(switchName.empty());
    EXPECT_NE(info.find(switchName), std::string::npos)
        << "\"" << info << "\" reads as if the watch recorded sleep with the switch off";
  }
  // The region settings are shared, so the last language would otherwise carry over into later
  // tests.
  regions.resetAppLanguage();
}

}  // namespace
}  // namespace apptest::autosleepsettingstest
