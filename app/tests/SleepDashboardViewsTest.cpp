// The dashboard's sleep views: the compact tile's and the full-size view's texts by night and
// goal state, the automatic-sleep row, the explanation pop-ups' texts by region, and the night
// graph's x labels (stride, start time, offset), marker, level lines and label cost.
#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>

#include "dashboard/overview/OverviewCards.h"
#include "data/UserGoals.h"
#include "data/UserWatchSettings.h"
#include "history/HistoryEmptyStateViews.h"
#include "platform/charts/ChartData.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Locale.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Switch.h"
#include "region/RegionSettingsManager.h"
#include "sync/SynchronizationManager.h"
#include "tests/ChartLabelSupport.h"
#include "tests/ImageTestSupport.h"
#include "tests/LanguageTestSupport.h"
#include "tests/RightToLeftTestSupport.h"
#include "tests/SleepNightSupport.h"
#include "tests/VitalDataTestSupport.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "user/UserProfileManager.h"
#include "vitals/sleep/Sleep.h"
#include "vitals/sleep/dashboard/SleepDetailsExtendedView.h"
#include "vitals/sleep/dashboard/SleepDetailsView.h"
#include "vitals/sleep/dashboard/SleepGraphView.h"

namespace apptest::sleepdashboardviewstest {
namespace {

using platform::Value;
using namespace vantaline;

// The current user's address and the key of the goal and watch records at once: SetUp signs it in,
// and storeGoal and storeWatch write under it. The three have to agree for a view to show what a
// test stored.
constexpr const char* kEmail = "sleeper@example.org";
// In milliseconds, the unit of a night's stored start and end. The graph tests work with dates in
// seconds instead and divide kNowMs by 1000 first.
constexpr int64_t kHourMs = 3'600'000;

// Converts the view's own bounds into the coordinates of `in`, so edges of views with different
// parents can be compared directly; a plain frame would be relative to each view's own parent.
double minXIn(const platform::ui::View& view, const platform::ui::View& in) {
  return view.convertRectTo(view.bounds(), &in).minX();
}

double maxXIn(const platform::ui::View& view, const platform::ui::View& in) {
  return view.convertRectTo(view.bounds(), &in).maxX();
}

// Each test fills the store through the store helpers and then builds a view, which reads the
// records as it refreshes. The store and the clock come from the base fixture; the user, the
// locale, the screen's device and the text direction are shared by the whole program and are set
// around each test here.
class SleepDashboardViewsTest : public VitalDataTest {
 protected:
  // The base runs first here and last in TearDown, so what this fixture sets stays inside the
  // base's lifetime. The en_US locale fixes the 12-hour clock that tests get unless they choose
  // another phone.
  void SetUp() override {
    VitalDataTest::SetUp();
    UserProfileManager::setCurrentUserEmail(kEmail);
    platform::Locale::setCurrent(platform::Locale("en_US"));
  }
  // Resets everything a test may have switched, whether or not it did: Arabic layout, the tablet
  // profile and the locale. Left in place, a tablet's or Arabic layout would change the positions
  // the next test measures.
  void TearDown() override {
    speakArabicLaidOut(false);
    platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named("phone"));
    platform::Locale::setCurrent(std::nullopt);
    VitalDataTest::TearDown();
  }
  // Writes with the update policy, so a second call in the same test changes the user's goal
  // instead of adding one: 0 and then 360 leaves 360. A goal of 0 is a stored goal, which the tile
  // tells apart from having none.
  void storeGoal(int64_t minutes) {
    auto goals = platform::db::Object::fromDictionary(
        UserGoals::schema(),
        platform::Dictionary{{"emailAddress", Value(kEmail)}, {"sleep", Value(minutes)}});
    // A fatal assertion can stand in a helper only if it returns void, and on failure it leaves
    // the helper, not the test that called it.
    ASSERT_TRUE(database_->write([&] { database_->add(goals, platform::db::UpdatePolicy::all); }));
  }
  // A night of `total` minutes ending a minute ago, one body-motion slot per 5 minutes.
  void storeNight(int64_t total, const std::vector<std::vector<int64_t>>& slots) {
    Sleep n;
    // With the test's now at 22:13:20 UTC the night ends at 22:12:20 UTC, which is 07:12 at the
    // nine hours set below.
    n.setEndDate(kNowMs - 60'000);
    // The night spans 8 hours whatever `total` is, so the shown start and end do not depend on the
    // sleep time: 14:12:20 UTC, or 23:12 local.
    n.setStartDate(n.endDate() - 8 * kHourMs);
    n.setTotalSleepTime(total);
    n.setBodyMotionSlots(slots);
    // The offset from UTC in seconds, held as text: 32400 / 3600 = 9 hours.
    n.setTimeZone("32400");
    // Called once both dates and the zone are set, so that it works from their final values; a
    // change to any of them belongs above this line.
    n.updateMeasurementLocalDates();
    ASSERT_TRUE(database_->write([&] { database_->add(n, platform::db::UpdatePolicy::all); }));
  }
  // The watch's automatic sleep, from the `start` hour to the `stop` hour (the record's own
  // hours when none are given).
  void storeWatch(bool autoSleep,
                  std::optional<int64_t> start = std::nullopt,
                  std::optional<int64_t> stop = std::nullopt) {
    UserWatchSettings settings;
    settings.setEmailAddress(kEmail);
    settings.setIsAutoSleep(autoSleep);
    // An hour that is not given is left unset rather than written as 0, since 0 would itself be an
    // hour, midnight.
    if (start)
      settings.setSleepStartTime(*start);
    if (stop)
      settings.setSleepStopTime(*stop);
    ASSERT_TRUE(
        database_->write([&] { database_->add(settings, platform::db::UpdatePolicy::all); }));
  }
  // Builds a new tile from what the store holds at this moment, so records have to be stored
  // before the call. The three refreshes fill the graph, the times and the automatic-sleep row;
  // layout comes last because the positions and the cut-text check depend on the texts already
  // being in place.
  std::shared_ptr<SleepDetailsView> tile() {
    auto view = SleepDetailsView::create(platform::ui::Rect(0, 0, 375, 700));
    view->refreshSleepGraph();
    view->updateSleepDetails();
    view->updateAutoSleepDisplay();
    view->layoutIfNeeded();
    return view;
  }
};

// Splits a text where its attributes change, which shows how numbers and units are styled apart; a
// text without runs gives an empty list.
std::vector<std::string> runTexts(const platform::graphics::AttributedString& text) {
  std::vector<std::string> out;
  for (const auto& run : text.runs())
    out.push_back(run.text);
  return out;
}

// Gives 0 for a text without runs, so that a size expectation fails with a number instead of
// reading past an empty list.
double firstSize(const platform::graphics::AttributedString& text) {
  return text.runs().empty() ? 0 : text.runs()[0].attributes.font->pointSize();
}

TEST_F(SleepDashboardViewsTest, DurationRowsOfBothViews) {
  const std::string hrs = localized("def_hrs"), hr = localized("def_hr"),
                    min = localized("def_min");
  // A missing duration and a duration of 0 are separate cases: the first reads "--", the second 0
  // with the minute unit. A full hour drops its minutes part, and the hour unit changes to the
  // plural from two hours on, so 125 = 2 x 60 + 5 takes the plural and 95 = 60 + 35 the singular.
  struct Case {
    std::optional<int64_t> minutes;
    std::pair<std::string, std::string> tile;
    std::string full;
  };
  for (const auto& c : {
           // The tile writes each duration as the full view does, its unit label empty.
           Case{std::nullopt, {"--", ""}, "--"},
           Case{0, {"0" + min, ""}, "0" + min},
           Case{45, {"45" + min, ""}, "45" + min},
           Case{59, {"59" + min, ""}, "59" + min},
           Case{60, {"1" + hr, ""}, "1" + hr},
           Case{65, {"1" + hr + " 5" + min, ""}, "1" + hr + " 5" + min},
           Case{95, {"1" + hr + " 35" + min, ""}, "1" + hr + " 35" + min},
           Case{125, {"2" + hrs + " 5" + min, ""}, "2" + hrs + " 5" + min},
       }) {
    // The -1 after the expectation only names the case without minutes in a failure message; it is
    // not passed to the views.
    EXPECT_EQ(SleepDetailsView::rowTexts(c.minutes), c.tile) << c.minutes.value_or(-1);
    EXPECT_EQ(SleepDetailsExtendedView::rowText(c.minutes), c.full) << c.minutes.value_or(-1);
  }
}

TEST_F(SleepDashboardViewsTest, TileShowsLastNightAndTheGoalShare) {
  // Goal and night are both needed for the share: 455 of 480 minutes is 94.79 %, and the expected
  // 94% shows that the fraction is dropped, not rounded up.
  storeGoal(480);
  storeNight(455, nightSlots(455));
  auto view = tile();
  const std::string hrs = localized("def_hrs"), min = localized("def_min");
  const auto total = view->sleepTimeHoursValueLabel->attributedText();
  // 455 = 7 x 60 + 35. Number and unit are separate runs, because the numbers are set at 22 points
  // and the units at 11; the space after each unit belongs to the unit's run.
  EXPECT_EQ(runTexts(total), (std::vector<std::string>{"7", hrs + " ", "35", min + " "}));
  EXPECT_DOUBLE_EQ(total.runs()[0].attributes.font->pointSize(), 22);
  EXPECT_DOUBLE_EQ(total.runs()[1].attributes.font->pointSize(), 11);
  EXPECT_EQ(view->goalAchievedValueLabel->text(), "94%");
  EXPECT_EQ(
      view->editGoalButton->attributedTitleForState(platform::ui::ControlState::normal)->string(),
      localized("def_edit_goal"));
  // Only the presence of the times is checked here; the test that follows pins their exact text.
  EXPECT_NE(view->sleepStartValueLabel->text(), "--");
  EXPECT_NE(view->sleepStopTimeValueLabel->text(), "--");
  // 455 minutes in 5-minute slots: 340 asleep, 75 of low and 40 of high movement.
  EXPECT_EQ(view->awakeTimeValueLabel->text(), "5" + hrs + " 40" + localized("def_min"));
  EXPECT_EQ(view->awakeTimeTitleLabel->text(), localized("asleep_time_label") + ":");
  EXPECT_FALSE(view->graphExpandButton->isHidden());
  ASSERT_TRUE(view->graphView);
  EXPECT_TRUE(view->graphView->noSleepContentInformationView->isHidden());

  // The chevron hides the movement rows and turns back.
  EXPECT_FALSE(view->collapsableButton->transform().isIdentity());
  view->collapsableButton->sendActions(platform::ui::ControlEvent::touchUpInside);
  EXPECT_TRUE(view->sleepMovementDetailsView->isHidden());
  EXPECT_TRUE(view->collapsableButton->transform().isIdentity());
}

// The times a night began and ended are written in the form the user reads times in, whatever
// the app's language and the phone's: 23:12 to 07:12 in Tokyo on a phone with a 24-hour clock.
TEST_F(SleepDashboardViewsTest, TileTimesFollowTheUsersClockInEveryLanguage) {
  storeNight(455, nightSlots(455));
  // Pairs an app language with a phone locale so that the two disagree. Both locales used have a
  // 24-hour clock, and the expected times are in Western digits even when the app speaks Arabic.
  struct Case {
    const char* language;
    const char* phone;
  } const cases[] = {{"ar", "de_DE"}, {"en-US", "ja_JP"}, {"en-US", "de_DE"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " on " + c.phone);
    RegionSettingsManager::shared().setAppLanguage(c.language);
    platform::Locale::setCurrent(platform::Locale(c.phone));
    // Confirms the premise before any text is compared; an unknown clock form counts as not
    // 24-hour and stops the test here.
    ASSERT_TRUE(UserProfileManager::is24HourTime().value_or(false));
    // A new tile for each case, made after the language and the locale are set, so its texts are
    // written under both.
    auto view = tile();
    EXPECT_EQ(view->sleepStartValueLabel->text(), "23:12");
    EXPECT_EQ(view->sleepStopTimeValueLabel->text(), "07:12");
  }
  // The region settings are one shared object, so the language chosen by the last case would
  // otherwise outlast the loop.
  RegionSettingsManager::shared().setAppLanguage("en-US");
}

// The three blocks share one store and build on each other: nothing stored, then a goal of 0, then
// that goal raised to 360 with a night added. Their order matters, as the first block needs the
// store still empty.
TEST_F(SleepDashboardViewsTest, TileTotalsAndGoalStates) {
  const std::string hrs = localized("def_hrs"), min = localized("def_min");
  {
    SCOPED_TRACE("no night, no goals");
    auto view = tile();
    EXPECT_EQ(runTexts(view->totalSleepText()), (std::vector<std::string>{"--"}));
    EXPECT_EQ(view->sleepStartValueLabel->text(), "--");
    EXPECT_EQ(view->lowMovementsTimeValuelabel->text(), "--");
    // With no night the "--" stands alone: the unit label beside it is empty.
    EXPECT_EQ(view->lowMovementMinTitleLabel->text(), "");
    EXPECT_EQ(view->goalAchievedValueLabel->text(), "--");
    // The placeholder keeps the size of a real percentage, 22 points, while the sentence for a
    // goal of 0 in the next block is set at 15.
    EXPECT_DOUBLE_EQ(firstSize(view->goalAchievedValueLabel->attributedText()), 22);
    EXPECT_EQ(
        view->editGoalButton->attributedTitleForState(platform::ui::ControlState::normal)->string(),
        localized("weight_add_goal"));
    EXPECT_TRUE(view->graphExpandButton->isHidden());
    EXPECT_FALSE(view->graphView->noSleepContentInformationView->isHidden());
  }
  {
    SCOPED_TRACE("a goal of 0");
    storeGoal(0);
    auto view = tile();
    // A goal of 0 gives no percentage, which would need a division by 0; a text takes its place.
    // The link still offers to edit, because a goal record exists, where the block above offers to
    // add one.
    EXPECT_EQ(view->goalAchievedValueLabel->text(), localized("def_no_goal_set_text"));
    EXPECT_DOUBLE_EQ(firstSize(view->goalAchievedValueLabel->attributedText()), 15);
    EXPECT_EQ(
        view->editGoalButton->attributedTitleForState(platform::ui::ControlState::normal)->string(),
        localized("def_edit_goal"));
  }
  {
    SCOPED_TRACE("7 h over a goal of 6 h: capped at 100 %");
    storeGoal(360);
    storeNight(420, nightSlots(420));
    auto view = tile();
    // 420 minutes is exactly 7 hours, so there are no minute runs at all, not a "0" with its unit.
    EXPECT_EQ(runTexts(view->totalSleepText()), (std::vector<std::string>{"7", hrs + " "}));
    // 420 / 360 is 116 %, held at 100.
    EXPECT_EQ(view->goalAchievedValueLabel->text(), "100%");
  }
}

TEST_F(SleepDashboardViewsTest, AutomaticSleepRowOnAndOff) {
  // Off comes before on, so the loop ends with automatic sleep stored as on, which the switch test
  // after it starts from.
  for (bool on : {false, true}) {
    SCOPED_TRACE(on);
    storeWatch(on);
    auto view = tile();
    EXPECT_EQ(view->autoSleepSwitch->isOn(), on);
    EXPECT_EQ(view->autoSleepEditButton->isHidden(), !on);
    EXPECT_EQ(view->autoSleepPencilButton->isHidden(), !on);
    EXPECT_EQ(view->autoSleepInfoLabel->isHidden(), on);
    // The period is compared with the view model's own text rather than a literal, so this checks
    // that the label shows it, not how it is written.
    if (!on)
      EXPECT_EQ(view->autoSleepValueLabel->text(), "off");
    else
      EXPECT_EQ(view->autoSleepValueLabel->text(), view->sleepDetailsViewModel->autoSleepTime);
    // "off" or the period stands whole in the column of the asleep and movement times above it,
    // the pencil and edit button after it and clear of the switch.
    EXPECT_NEAR(minXIn(*view->autoSleepValueLabel, *view),
                minXIn(*view->awakeTimeValueLabel, *view), 0.5);
    EXPECT_FALSE(view->autoSleepValueLabel->textIsCut());
    if (on) {
      // Checked only when on, since the edit button is hidden otherwise.
      EXPECT_LE(maxXIn(*view->autoSleepEditButton, *view), minXIn(*view->autoSleepSwitch, *view));
    }
  }
  // The switch stores the state and the row follows it; without a paired watch no transfer.
  auto view = tile();
  // Acts out a tap in two steps: the new position first, then the event, because the handler reads
  // the switch when valueChanged arrives.
  view->autoSleepSwitch->setOn(false);
  view->autoSleepSwitch->sendActions(platform::ui::ControlEvent::valueChanged);
  // Reads the record back from the store, so the change is known to be saved and not just shown.
  EXPECT_FALSE(UserWatchSettings::find(kEmail)->isAutoSleep());
  EXPECT_EQ(view->autoSleepValueLabel->text(), "off");
  // The profile upload the change starts ends before the store is swapped under it.
  const auto profiles = vantaline::SynchronizationManager::shared().profileOperationQueue;
  // Runs the test clock until the queue is empty, with a limit of 60 so that an operation that
  // does not end fails the test instead of hanging it.
  ASSERT_TRUE(clock_->clock().runUntil([&] { return profiles->operations().empty(); }, 60.0));

  // A store that cannot take the change: the row goes on showing what is stored, off.
  database_.reset();
  // A fatal failure inside the helper would end just the helper; the wrapper makes it end this
  // test too, before the switch is tried on a store that was not prepared.
  ASSERT_NO_FATAL_FAILURE(useDatabaseOfAnotherKey());
  view->autoSleepSwitch->setOn(true);
  view->autoSleepSwitch->sendActions(platform::ui::ControlEvent::valueChanged);
  // The switch was moved to on two lines above, so finding it off proves that the failed write set
  // it back. The value text, the edit button and the view model have to return with it, or the row
  // would contradict itself.
  EXPECT_FALSE(view->autoSleepSwitch->isOn());
  EXPECT_EQ(view->autoSleepValueLabel->text(), "off");
  EXPECT_TRUE(view->autoSleepEditButton->isHidden());
  EXPECT_FALSE(view->sleepDetailsViewModel->autoSleepStatus);
}

TEST_F(SleepDashboardViewsTest, FullViewTotalsTrendAndAutomaticSleepRow) {
  const std::string prefix = localized("total_sleep_time_value_label") + " ";
  const std::string min = localized("def_min");
  auto view = SleepDetailsExtendedView::create(platform::ui::Rect(0, 0, 375, 700));
  // One reload reads the totals, the trend button and the automatic-sleep row; on a view of this
  // kind it takes the place of the tile's separate refreshes.
  view->reload();
  EXPECT_EQ(view->totalSleepTimeValueLabel->text(), prefix + "--");
  EXPECT_EQ(view->awakeTimeValueLabel->text(), "--");
  EXPECT_TRUE(view->seeYourTrendButton->isHidden());
  // Hiding alone would leave a gap where the button stood, so its height goes to 0 as well and
  // returns to 50 once there is a night. The two have to change together.
  EXPECT_EQ(view->seeYourTrendButtonHeightConstraint, 0);
  EXPECT_TRUE(view->autoSleepSettingView->isHidden()) << "no paired watch";
  EXPECT_EQ(view->awakeTimeTitleLabel->text(), localized("asleep_time_label"));
  EXPECT_EQ(view->autoSleepTitleLabel->text(), localized("auto_sleep_label") + ":");
  EXPECT_EQ(view->editGoalButton->titleForState(platform::ui::ControlState::normal),
            "  " + localized("def_edit_goal") + "  ");

  struct Case {
    int64_t total;
    std::string shown;
  };
  for (const auto& c :
       {Case{480, prefix + "8" + localized("def_hrs")}, Case{40, prefix + "40" + min}}) {
    // Both passes store a night over the same hours and reload the same view, so the second also
    // shows that an earlier total does not linger. 480 reads as 8 hours with no minutes, 40 as
    // minutes with no hours.
    storeNight(c.total, nightSlots(c.total));
    view->reload();
    EXPECT_EQ(view->totalSleepTimeValueLabel->text(), c.shown) << c.total;
    EXPECT_FALSE(view->seeYourTrendButton->isHidden());
    EXPECT_EQ(view->seeYourTrendButtonHeightConstraint, 50);
  }

  storeWatch(false);
  // Refreshes just the row, without a reload. Its texts are filled even though the row as a whole
  // was hidden above for want of a paired watch.
  view->updateAutoSleepDisplay();
  EXPECT_EQ(view->autoSleepValueLabel->text(), "off");
  EXPECT_EQ(view->autoSleepInfoLabel->text(), localized("sleep_mode_enabling_instruction_label"));
  EXPECT_TRUE(view->autoSleepEditButton->isHidden());
}

TEST_F(SleepDashboardViewsTest, ExplanationTextsByRegion) {
  // Builds the English text for one movement level: 0 for none, 1 for low, 2 for high. The whole
  // text is also its key in the language table, so punctuation, spacing and the wide "～" have to
  // match that key exactly.
  const auto longText = [](const char* level, const char* name) {
    return std::string(name) + " corresponds to Restless level \"" + level +
           "\".The graph shows how the “High, Low, No movement” is transitioning. When “High "
           "movement” is continuous, it may be awakening state.(The division of movement level "
           "is \"0～2\". For more information, please consult your instruction manual).";
  };
  struct Case {
    std::optional<std::string> country;
    bool longTexts;
  };
  auto& regions = RegionSettingsManager::shared();
  // Japan is the single country here with the long texts; two others and no country at all get the
  // short ones.
  for (const auto& c : {Case{std::string("JP"), true}, Case{std::string("DE"), false},
                        Case{std::string("US"), false}, Case{std::nullopt, false}}) {
    SCOPED_TRACE(c.country.value_or("none"));
    // The texts are asked for after the country is set, in the same pass, because the contents are
    // made from the region current at the call.
    regions.setSelectedCountry(c.country);
    const auto asleep = DashboardSleepBaseView::asleepTimeInfoContent();
    const auto low = DashboardSleepBaseView::lowMovementInfoContent();
    const auto high = DashboardSleepBaseView::highMovementInfoContent();
    EXPECT_EQ(asleep.title, localized("asleep_time_label"));
    EXPECT_EQ(low.title, localized("low_movement_label"));
    EXPECT_EQ(high.title, localized("high_movement_label"));
    // Both sides go through the lookup, so this proves which text is chosen but not its wording;
    // the check after the loop compares with the plain English text.
    EXPECT_EQ(asleep.message, c.longTexts ? localized(longText("0", "No movement").c_str())
                                          : localized("asleep_time_hint_message"));
    EXPECT_EQ(low.message, c.longTexts ? localized(longText("1", "Low movement").c_str())
                                       : localized("low_movement_hint_message"));
    EXPECT_EQ(high.message, c.longTexts ? localized(longText("2", "High movement").c_str())
                                        : localized("high_movement_hint_message"));
  }
  regions.setSelectedCountry(std::string("JP"));
  EXPECT_EQ(DashboardSleepBaseView::asleepTimeInfoContent().message, longText("0", "No movement"))
      << "the English table holds the long text under itself";
}

// ---- the graph ----

std::vector<ChartDataEntry> night(int slots) {
  // Every slot has level 1, so the line is flat and a test sees only the effect of the number of
  // slots. Padding then adds to the ends, which is why the first slot's time belongs to position 1
  // and not 0.
  std::vector<int64_t> levels(size_t(slots), 1);
  return SleepDetailsViewModel::padChartEntries(SleepDetailsViewModel::makeChartEntries(levels));
}

// A content area with no margins, so its width is exactly the `width` given and the stride can be
// worked out without a real chart.
std::shared_ptr<platform::charts::ViewPort> contentOf(double width) {
  auto port = std::make_shared<platform::charts::ViewPort>();
  port->setChartDimensions(width, 200);
  port->restrainViewPort(0, 0, 0, 0);
  return port;
}

// Asks the formatter for each whole position from 0 to `last`, both included, and keeps those that
// get a text. The `true` marks the x axis.
std::vector<int> labelled(SleepTimeAxixLabelFormatter& formatter, int last) {
  std::vector<int> out;
  for (int n = 0; n <= last; ++n)
    if (!formatter.label(n, true).empty())
      out.push_back(n);
  return out;
}

TEST_F(SleepDashboardViewsTest, GraphLabelsOneEveryStrideFromTheStart) {
  // Eight hours before now, in seconds: 14:13:20 UTC.
  const auto start = platform::Date(double(kNowMs / 1000) - 8 * 3600);
  struct Case {
    int slots;
    std::vector<int> positions;
  };
  // 96 slots are 8 hours of 5 minutes and get a label every 9 positions, which is 45 minutes: 1,
  // 10, 19 and so on to 91. Eight slots fit without skipping, so each position from 1 to 9 has
  // one. Position 0 stays empty in both cases.
  for (const auto& c : {Case{96, {1, 10, 19, 28, 37, 46, 55, 64, 73, 82, 91}},
                        Case{8, {1, 2, 3, 4, 5, 6, 7, 8, 9}}}) {
    const auto entries = night(c.slots);
    SleepTimeAxixLabelFormatter formatter(entries, start, contentOf(300), 0, 2);
    EXPECT_EQ(labelled(formatter, int(entries.back().x)), c.positions) << c.slots;
    EXPECT_TRUE(formatter.label(1, false).empty()) << "a y axis gets no time";
  }
  const auto entries = night(96);
  SleepTimeAxixLabelFormatter formatter(entries, start, contentOf(300), 32400, 2);
  // Position 1 stands for the start itself, shifted by the offset of nine hours. Counting the
  // stride from 0 instead would move every label by one slot.
  EXPECT_EQ(formatter.label(1, true), sleepGraphTimeText(start, 32400));
  // (13 - 1) is 12, which is not a multiple of 9; the neighbours that do get a label are 10 and
  // 19.
  EXPECT_EQ(formatter.label(13, true).empty(), true) << "13 is off the stride of 9";
  // Twelve slots of 5 minutes are 3600 seconds, so slot 12 has to read one hour after the start.
  EXPECT_EQ(sleepGraphTimeText(sleepGraphDate(start, 12), 32400),
            sleepGraphTimeText(platform::Date(start.timeIntervalSince1970 + 3600), 32400));
  // 2023-11-14 14:13:20 UTC is 23:13 at +9 h.
  EXPECT_NE(sleepGraphTimeText(start, 32400).find("11:13"), std::string::npos)
      << sleepGraphTimeText(start, 32400);
  // Switching the locale halfway shows that the text follows the clock form current at the call,
  // not one kept from before.
  platform::Locale::setCurrent(platform::Locale("de_DE"));
  ASSERT_TRUE(UserProfileManager::is24HourTime().value_or(false));
  // 22:13:20 UTC and 52 minutes.
  EXPECT_EQ(sleepGraphTimeText(platform::Date(double(kNowMs / 1000) + 52 * 60), 0), "23:05");
  SleepTimeAxixLabelFormatter noStart(entries, std::nullopt, contentOf(300), 0, 2);
  // Without a start the labels count from the present, read from the platform clock.
  EXPECT_EQ(noStart.label(1, true), sleepGraphTimeText(platform::Clock::now(), 0));
}

TEST_F(SleepDashboardViewsTest, GraphMarkerLevelLinesAndLabelCost) {
  auto graph = SleepGraphView::create(platform::ui::Rect(0, 0, 360, 250));
  // The data is set before the chart is set up, so that the set-up already finds the night's
  // entries.
  graph->sleepDataChartEntries = night(96);
  graph->setUpChart();
  // Lays the graph out three times, one point wider each time so that the frame really changes,
  // and sets up the y axis again. The count of 4 after it shows that the level lines are replaced;
  // adding them on each pass would leave more.
  for (int pass = 0; pass < 3; ++pass) {
    graph->setFrame(platform::ui::Rect(0, 0, 360 + pass, 250));
    graph->layoutIfNeeded();
    graph->configureYAxis();
  }
  const auto& lines = graph->chartView->leftAxis()->limitLines();
  ASSERT_EQ(lines.size(), 4u);
  for (const auto& line : lines)
    EXPECT_EQ(line->lineDashLengths, (std::vector<double>{3, 2}));

  auto& chart = *graph->chartView;
  // The entry's second number is the level. Level 3 is the start and stop line, where no marker
  // appears; level 1 is movement during the night and gets one.
  graph->chartValueSelected(chart, std::make_shared<platform::charts::ChartEntry>(0, 3), {});
  EXPECT_FALSE(chart.marker()) << "start or stop shows no time";
  graph->chartValueSelected(chart, std::make_shared<platform::charts::ChartEntry>(5, 1), {});
  auto marker = std::dynamic_pointer_cast<SleepGraphMarker>(chart.marker());
  ASSERT_TRUE(marker);
  EXPECT_EQ(marker->minimumSize.width, 40);
  EXPECT_EQ(marker->minimumSize.height, 30);

  // A night of 10,000 slots asks labels only for the visible ones, one per 50 points at most.
  graph->update(night(10'000), std::nullopt, false, 0);
  // At a scale of 1 the bitmap has one pixel per point, the same size the graph was created with.
  auto context = platform::graphics::BitmapContext::create({360, 250}, 1);
  ASSERT_TRUE(context);
  // The axis is read after a real drawing pass, so the entries counted below are the ones the
  // chart asked for at this width.
  chart.draw(**context, chart.bounds());
  const double width = chart.viewPortHandler()->contentRect().size.width;
  // The bound depends on the width and not on the night: a content area 300 points wide allows 300
  // / 50 + 1 = 7 entries, for 10,000 slots as for 96.
  EXPECT_LE(double(chart.xAxis()->entryCount()), std::ceil(width / 50) + 1);
  EXPECT_GT(chart.xAxis()->entryCount(), 1u);
  // Counts the entries with a text. An axis that picked its positions off the formatter's stride
  // would have blank ones among them, and the two counts would differ.
  size_t shown = 0;
  for (size_t i = 0; i < chart.xAxis()->entryCount(); ++i)
    shown += chart.xAxis()->label(i).empty() ? 0 : 1;
  EXPECT_EQ(shown, chart.xAxis()->entryCount()) << "each asked position carries its time";
}

// Writes the view's picture to the test program's gallery; its colour at a point of the view.
platform::graphics::Image picture(platform::ui::View& view, const std::string& name) {
  // At a scale of 1 one pixel is one point, which lets the tests look up pixels with the view's
  // own coordinates.
  auto image = platform::ui::snapshotImage(view, 1);
  EXPECT_TRUE(image);
  // A function that returns a value cannot use a fatal assertion, so a failed snapshot is reported
  // above and an empty picture handed back.
  if (!image)
    return platform::graphics::Image();
  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  // Makes the folder on the first run and does nothing when it is already there.
  std::filesystem::create_directories(folder);
  auto png = image->pngData();
  EXPECT_TRUE(png && platform::files::writeFileAtomically(folder / name, *png));
  return *image;
}

TEST_F(SleepDashboardViewsTest, PicturesOfTheEmptyTileAndTheExpandedFullView) {
  {
    auto view = tile();
    // Taken once and kept: the ink checks below read these pixels, so they see the tile as it
    // stood at this call.
    const auto drawn = picture(*view, "SleepTile-empty.png");
    EXPECT_EQ(view->sleepTimeHoursValueLabel->text(), "--");
    EXPECT_FALSE(view->graphView->noSleepContentInformationView->isHidden());
    // Brings the no-sleep view from the graph's coordinates into the tile's, where its width can
    // be judged against the tile's 375 points.
    const auto info = view->graphView->noSleepContentInformationView->convertRectTo(
        view->graphView->noSleepContentInformationView->bounds(), view.get());
    EXPECT_GT(info.size.width, 300) << "the no-sleep view covers the graph";
    EXPECT_GE(view->sleepDataContentView->frame().origin.y,
              view->sleepGraphContainerView->frame().origin.y +
                  view->sleepGraphContainerView->frame().size.height)
        << "the rows stand below the graph";
    // The goal link is drawn against the right margin, its last letter where the goal's "--"
    // above it ends.
    const auto inkRightEdge = [&](platform::ui::View& part) {
      const auto r = part.convertRectTo(part.bounds(), view.get());
      int right = -1;
      for (int y = int(r.minY()); y < int(r.maxY()); ++y)
        for (int x = int(r.minX()); x < int(r.maxX()); ++x)
          if (auto p = drawn.pixel(x, y); p && (p->red < 200 || p->green < 200 || p->blue < 200))
            right = std::max(right, x);
      return right;
    };
    const int value = inkRightEdge(*view->goalAchievedValueLabel);
    const int link = inkRightEdge(*view->editGoalButton);
    // Rules out the -1 of a part with no ink, which would make the comparison after it
    // meaningless.
    ASSERT_GT(value, 0);
    EXPECT_NEAR(link, value, 2) << "the link's ink ends at " << link << ", the value's at "
                                << value;
  }
  // A tablet's full view with last night and its graph filling the view.
  platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named("tablet"));
  storeNight(455, nightSlots(455));
  auto view = SleepDetailsExtendedView::create(platform::ui::Rect(0, 0, 768, 900));
  view->reload();
  view->layoutIfNeeded();
  // The picture shows the view before it is expanded; the margin checks below rely on that, and
  // later taps do not change it.
  const auto full = picture(*view, "SleepFullView.png");
  EXPECT_NEAR(minXIn(*view->autoSleepValueLabel, *view), minXIn(*view->awakeTimeValueLabel, *view),
              0.5)
      << "the automatic-sleep state in the column of the times above it";
  {
    // The level texts ("Start/Stop" ... "Asleep"), the line and the times keep the view's
    // 16-point margin on both sides: nothing of the chart is drawn against the left edge, and
    // the line, its pulses and the last time end before the right edge.
    auto& chart = *view->graphView->chartView;
    const auto frame = chart.convertRectTo(chart.bounds(), view.get());
    // Counts the ink in the columns from fromX up to but not including toX, over the chart's full
    // height, with the same limit of 200 as above. The chart's frame is in the view's coordinates,
    // as are the pixels.
    const auto inkedIn = [&](int fromX, int toX) {
      int inked = 0;
      for (int y = int(frame.minY()); y < int(frame.maxY()); ++y)
        for (int x = fromX; x < toX; ++x)
          if (auto p = full.pixel(x, y); p && (p->red < 200 || p->green < 200 || p->blue < 200))
            ++inked;
      return inked;
    };
    EXPECT_EQ(inkedIn(0, 16), 0) << "pixels drawn in the left margin";
    // The last 16 columns of the chart's own frame, which need not end where the view does.
    EXPECT_EQ(inkedIn(int(frame.maxX()) - 16, int(frame.maxX())), 0)
        << "pixels drawn in the right margin";
    // The label frames are in the chart's coordinates, so they are held against the chart's
    // bounds: in a chart 700 points wide the last time would have to end by 684.
    const auto labels = chart.xAxisLabelFrames();
    ASSERT_FALSE(labels.empty());
    EXPECT_LE(labels.back().frame.maxX(), chart.bounds().width() - 16) << labels.back().text;
  }
  EXPECT_EQ(overlappingXAxisLabels(*view->graphView->chartView), std::vector<std::string>{})
      << "the night's times stand apart under its graph";
  EXPECT_FALSE(view->titleView->isHidden());
  view->graphExpandButton->sendActions(platform::ui::ControlEvent::touchUpInside);
  // The tap changes what is hidden and how tall the graph is; the frames read below are valid only
  // after another layout.
  view->layoutIfNeeded();
  EXPECT_TRUE(view->graphExpandButton->isSelected());
  {
    // Expanded, the button shows the way back, not the expand picture it showed on the tile.
    const auto same = [](const std::optional<platform::graphics::Image>& a,
                         const std::optional<platform::graphics::Image>& b) {
      return a && b && a->pngData() && b->pngData() && *a->pngData() == *b->pngData();
    };
    const auto shown = view->graphExpandButton->currentImage();
    EXPECT_FALSE(same(shown, platform::ui::imageNamed("HistoryExpand")));
    EXPECT_TRUE(same(shown, platform::ui::imageNamed("HistoryCollapse")));
  }
  EXPECT_TRUE(view->titleView->isHidden());
  EXPECT_TRUE(view->sleepDataContentView->isHidden());
  // Half of 900 is 450 points. The title and the rows are hidden to make that room, which the two
  // checks above confirm.
  EXPECT_DOUBLE_EQ(view->sleepGraphContainerView->frame().size.height, 0.5 * 900)
      << "the graph takes half the view's height in portrait";
  picture(*view, "SleepFullView-expanded.png");
  EXPECT_TRUE(view->graphView->noSleepContentInformationView->isHidden());
  platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named("phone"));
}

TEST_F(SleepDashboardViewsTest, OverviewSleepCellsLoadFramedAndConnected) {
  // Has to come before the nibs are loaded, so that the class names in them can be resolved to the
  // cell types that the casts below expect.
  registerOverviewClasses();
  for (const char* name : {"OverviewSleepCollectionCell", "OverviewSleepWithBodyCompositionCell"}) {
    SCOPED_TRACE(name);
    auto objects = platform::ui::Storyboard::nibNamed(name)->instantiateNibObjects(nullptr);
    ASSERT_FALSE(objects.empty());
    auto loaded = std::dynamic_pointer_cast<platform::ui::View>(objects.front());
    ASSERT_TRUE(loaded);
    // Generic because the two cell types offer the same members. A fatal failure inside it leaves
    // the lambda only, which keeps the null back view from being used in the lines after it.
    const auto check = [](auto& cell) {
      ASSERT_TRUE(cell.backView);
      EXPECT_EQ(cell.backgroundColor(), platform::graphics::Color::clear());
      EXPECT_EQ(cell.backView->backgroundColor(), platform::graphics::Color::clear());
      EXPECT_EQ(cell.backView->layer()->borderWidth, 2);
      EXPECT_EQ(cell.backView->layer()->cornerRadius, 8);
      EXPECT_TRUE(cell.sleepTimeHoursValueLabel);
      EXPECT_TRUE(cell.imageSleep);
      EXPECT_TRUE(cell.disableSleepLabel);
    };
    // Either type is accepted for either name, and the cast decides which checks apply; only the
    // cell with body composition has the extra total label.
    if (auto plain = std::dynamic_pointer_cast<OverviewSleepCollectionCell>(loaded)) {
      check(*plain);
    } else {
      auto body = std::dynamic_pointer_cast<OverviewSleepWithBodyCompositionCell>(loaded);
      ASSERT_TRUE(body);
      check(*body);
      EXPECT_TRUE(body->totalSleepTimeLabel);
    }
  }
}

// In Arabic on a phone and on a tablet both sleep views are the English ones mirrored: each title
// and its value share the leading (right) column, each row reads from its title at the right to
// its question mark at the left, and the buttons at the right edge stand at the left one.
TEST_F(SleepDashboardViewsTest, ArabicViewsMirrorTheirColumnsAndRows) {
  // Goal, night and watch are all stored first, so every row has a value and the edit button is
  // visible; a hidden or empty part would have no meaningful place to check.
  storeGoal(480);
  storeNight(455, nightSlots(455));
  storeWatch(true);
  // Switched before any view is made, since each view takes its direction and texts when it is
  // built and laid out.
  speakArabicLaidOut(true);
  struct Device {
    const char* name;
    double width;
  };
  for (const Device& device : {Device{"phone", 375}, Device{"tablet", 768}}) {
    SCOPED_TRACE(device.name);
    platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named(device.name));
    const auto expectAtTheLeftEdge = [](platform::ui::View& view, double pad) {
      // Measures where the view is seen in the window, so mirroring is included. The pad is 16 on
      // the tile and 20 on the full view.
      EXPECT_NEAR(seenInWindow(view).minX(), pad, 1) << typeid(view).name();
    };
    {
      SCOPED_TRACE("tile");
      auto view = SleepDetailsView::create(platform::ui::Rect(0, 0, device.width, 700));
      view->refreshSleepGraph();
      view->updateSleepDetails();
      view->updateAutoSleepDisplay();
      view->layoutIfNeeded();
      ASSERT_FALSE(view->autoSleepEditButton->isHidden());
      // Each entry has a name for failures, the views that stand together in one column, and the
      // view that comes next towards the left. Entries chain: title, then value, then question
      // mark or edit button, then switch, so a row with two parts swapped fails at the link
      // between them.
      expectColumnsRightToLeft(
          {{"total",
            {view->sleepTitleLabel.get(), view->sleepTimeHoursValueLabel.get()},
            view->goalAchievedValueLabel.get()},
           {"fell asleep",
            {view->sleepStartTitleLabel.get(), view->sleepStartValueLabel.get()},
            view->sleepStopTitleLabel.get()},
           {"asleep", {view->awakeTimeTitleLabel.get()}, view->awakeTimeValueLabel.get()},
           {"asleep value", {view->awakeTimeValueLabel.get()}, view->awakeQuestionMarkButton.get()},
           {"high movement",
            {view->highMovementTitleLabel.get()},
            view->highMovementsValueLabel.get()},
           {"auto sleep", {view->autoSleepTitleLabel.get()}, view->autoSleepValueLabel.get()},
           {"auto sleep value", {view->autoSleepValueLabel.get()}, view->autoSleepEditButton.get()},
           {"auto sleep edit", {view->autoSleepEditButton.get()}, view->autoSleepSwitch.get()}});
      // The goal's share and its link, the expand button, the chevron, the question marks and
      // the switch stand on the left margin.
      for (auto* button : std::initializer_list<platform::ui::View*>{
               view->goalAchievedValueLabel.get(), view->editGoalButton.get(),
               view->graphExpandButton.get(), view->collapsableButton.get(),
               view->lowMovementQuestionMarkButton.get(), view->autoSleepSwitch.get()})
        expectAtTheLeftEdge(*button, 16);
      picture(*view, std::string("SleepTile-") + device.name + "-ar.png");
    }
    {
      SCOPED_TRACE("full view");
      auto view = SleepDetailsExtendedView::create(platform::ui::Rect(0, 0, device.width, 900));
      view->reload();
      // The automatic-sleep row as with a paired watch.
      view->autoSleepSettingView->setHidden(false);
      // The row is shown after reload, not before, because reload hides it again without a paired
      // watch; its texts are then refreshed before layout.
      view->updateAutoSleepDisplay();
      view->layoutIfNeeded();
      expectColumnsRightToLeft(
          {{"asleep", {view->awakeTimeTitleLabel.get()}, view->awakeTimeValueLabel.get()},
           {"asleep value", {view->awakeTimeValueLabel.get()}, view->awakeQuestionMarkButton.get()},
           {"low movement",
            {view->lowMovementTitleLabel.get()},
            view->lowMovementsTimeValuelabel.get()},
           {"auto sleep", {view->autoSleepTitleLabel.get()}, view->autoSleepValueLabel.get()},
           {"auto sleep edit", {view->autoSleepEditButton.get()}, view->autoSleepSwitch.get()}});
      // The right edges are compared here, where the English tests compare the left ones: in
      // Arabic a column is aligned at its right.
      EXPECT_NEAR(maxXIn(*view->autoSleepValueLabel, *view),
                  maxXIn(*view->awakeTimeValueLabel, *view), 0.5)
          << "the automatic-sleep state in the column of the times above it";
      for (auto* button : std::initializer_list<platform::ui::View*>{
               view->highMovementQuestionMarkButton.get(), view->autoSleepSwitch.get()})
        expectAtTheLeftEdge(*button, 20);
      // The graph keeps its leading (right) end at the view's edge and its trailing space of 20
      // at the left; the expand button stands over that end.
      const auto graph = view->sleepGraphContainerView->frame();
      // On the phone the graph runs from 20 to 375, so the expand button begins at 20 + 16 = 36.
      EXPECT_DOUBLE_EQ(graph.minX(), 20);
      EXPECT_DOUBLE_EQ(graph.maxX(), device.width);
      EXPECT_DOUBLE_EQ(seenInWindow(*view->graphExpandButton).minX(), graph.minX() + 16);
      picture(*view, std::string("SleepFullView-") + device.name + "-ar.png");
    }
  }
}

// On a phone and on a tablet, in English and in Arabic, both views draw the automatic-sleep
// period whole in its row, and none of the row's parts (title, period, pencil, edit link, switch)
// stands over another.
TEST_F(SleepDashboardViewsTest, TheAutomaticSleepPeriodIsReadWhole) {
  storeNight(455, nightSlots(455));
  struct Device {
    const char* name;
    double width;
  };
  struct Period {
    int64_t start;
    int64_t stop;
  };
  // Two directions, two devices and two periods make eight passes, each checking both views.
  // Direction, device and period are all set anew in each pass before the views are made, so no
  // pass depends on the one before.
  for (const bool arabic : {false, true})
    for (const Device& device : {Device{"phone", 375}, Device{"tablet", 768}})
      // The watch's own period, and one of the widest: two-digit hours on both ends.
      for (const Period& period : {Period{21, 7}, Period{22, 11}}) {
        SCOPED_TRACE(std::string(arabic ? "ar " : "en ") + device.name + " " +
                     std::to_string(period.start) + "-" + std::to_string(period.stop));
        speakArabicLaidOut(arabic);
        platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named(device.name));
        storeWatch(true, period.start, period.stop);
        auto tile = SleepDetailsView::create(platform::ui::Rect(0, 0, device.width, 800));
        tile->refreshSleepGraph();
        tile->updateSleepDetails();
        tile->updateAutoSleepDisplay();
        auto full = SleepDetailsExtendedView::create(platform::ui::Rect(0, 0, device.width, 900));
        full->reload();
        // Follows reload for the same reason as in the Arabic test: without a paired watch reload
        // leaves the row hidden, and hidden parts would fail the check below.
        full->autoSleepSettingView->setHidden(false);
        full->updateAutoSleepDisplay();
        for (auto* view : std::initializer_list<DashboardSleepBaseView*>{tile.get(), full.get()}) {
          SCOPED_TRACE(view == tile.get() ? "tile" : "full view");
          view->layoutIfNeeded();
          auto& value = *view->autoSleepValueLabel;
          // Makes sure the label holds the full period before asking whether it is cut; an empty
          // label would otherwise pass as whole.
          ASSERT_EQ(value.text(), view->sleepDetailsViewModel->autoSleepTime);
          EXPECT_FALSE(value.textIsCut())
              << "\"" << value.text() << "\" needs " << value.sizeThatFits({1000, 24}).width
              << " in " << value.bounds().width();
          // Held by name so that a failure says which part is wrong. The names appear in the
          // messages only.
          const std::pair<const char*, platform::ui::View*> parts[] = {
              {"title", view->autoSleepTitleLabel.get()},
              {"period", &value},
              {"pencil", view->autoSleepPencilButton.get()},
              {"edit", view->autoSleepEditButton.get()},
              {"switch", view->autoSleepSwitch.get()}};
          for (const auto& [name, part] : parts) {
            ASSERT_FALSE(part->isHidden()) << name;
            // Within the row, which the views below it follow.
            const auto frame =
                part->convertRectTo(part->bounds(), view->autoSleepSettingView.get());
            EXPECT_GE(frame.minX(), 0) << name;
            EXPECT_LE(frame.maxX(), device.width) << name;
            EXPECT_LE(frame.maxY(), view->autoSleepSettingView->bounds().height()) << name;
          }
          // The pencil shows on the white row it stands on.
          const auto pencil = view->autoSleepPencilButton->currentImage();
          ASSERT_TRUE(pencil);
          EXPECT_GE(apptest::pictureContrast(*pencil, platform::graphics::Color::whiteColor()), 3);
          // Starting j after i takes each pair once: five parts give ten pairs.
          for (size_t i = 0; i < std::size(parts); ++i)
            for (size_t j = i + 1; j < std::size(parts); ++j) {
              // With no target view both frames are in window coordinates, so parts with different
              // parents can be compared.
              const auto a = parts[i].second->convertRectTo(parts[i].second->bounds(), nullptr);
              const auto b = parts[j].second->convertRectTo(parts[j].second->bounds(), nullptr);
              // Two parts overlap only if they do so both across and down, each by more than half
              // a point. A part ending at 100 and one starting at 99.6 merely touch, since 99.6 is
              // not below 99.5; one starting at 99 would count if they also share height.
              EXPECT_FALSE(a.minX() < b.maxX() - 0.5 && b.minX() < a.maxX() - 0.5 &&
                           a.minY() < b.maxY() - 0.5 && b.minY() < a.maxY() - 0.5)
                  << parts[i].first << " over " << parts[j].first;
            }
        }
        // Pictures are written only in English and for the wider period, the tightest fit, which
        // keeps the gallery to one per view and device.
        if (!arabic && period.start == 22) {
          picture(*tile, std::string("SleepTile-automatic-sleep-") + device.name + ".png");
          picture(*full, std::string("SleepFullView-automatic-sleep-") + device.name + ".png");
        }
      }
}

}  // namespace
}  // namespace apptest::sleepdashboardviewstest
