// Manual blood-pressure entry in the started app: what the number fields let through while
// typing and what Save accepts, the date checks in both date orders, the one announcement per
// Save, Save's enabling, the time reset, the stored manual reading (location, zone, local date,
// upload mark) with its upload by POST to the stand-in, a monitor's reading of the same
// millisecond kept, and a database that cannot be opened keeping the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/LocationManager.h"
#include "data/TransferWriter.h"
#include "platform/db/Configuration.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/FeedbackGenerator.h"
#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "tests/BloodPressureDashboardTestSupport.h"
#include "ui/ErrorView.h"
#include "ui/Localization.h"
#include "vitals/bloodpressure/dashboard/AddReadingViewController.h"

namespace apptest::bpmanualentry {
namespace {

using vantaline::AddReadingViewController;
using vantaline::BloodPressure;
using vantaline::localized;

// Counts the screen's didAddReading calls, which tells a stored entry (1) from a failed write (0).
class AddedCounter : public vantaline::AddReadingViewControllerDelegate {
 public:
  int added = 0;
  void didAddReading() override { ++added; }
};

// The form comes up with today's date and the current time filled in, so fill() with three valid
// numbers is enough to complete an entry.
class BloodPressureManualEntryTest : public BPDashboardAppTest {
 protected:
  void SetUp() override {
    BPDashboardAppTest::SetUp();
    // played() is reached without an instance, so entries could carry over from an earlier test.
    // The upload and failed-write tests compare its whole content and need it empty at the start.
    platform::ui::NotificationFeedbackGenerator::played().clear();
  }
  void TearDown() override {
    // The location sits in a shared manager; the one set by the upload test is taken back so that
    // later readings are not stamped with it.
    vantaline::LocationManager::shared().setUserLocation(std::nullopt);
    screen_.reset();
    BPDashboardAppTest::TearDown();
  }
  void open(const std::string& country = "GB", bool cloudUser = false, bool arabic = false) {
    launch(country, cloudUser);
    // Language and layout direction are set before the screen is instantiated, so that its labels
    // and layout are built under them.
    if (arabic) {
      vantaline::RegionSettingsManager::shared().setAppLanguage("ar");
      platform::ui::View::setDefaultSemanticContentAttribute(
          platform::ui::SemanticContentAttribute::forceRightToLeft);
    }
    screen_ = platform::ui::Storyboard::named("Dashboard")
                  ->instantiate<AddReadingViewController>("AddReadingViewController");
    ASSERT_TRUE(screen_);
    counter_ = std::make_shared<AddedCounter>();
    screen_->delegate = counter_;
    // The form sits in a navigation controller presented over host_: its bar is where Save
    // appears, and a form that has closed shows as host_ presenting nothing.
    auto navigation = std::make_shared<vantaline::BaseNavigationController>();
    navigation->setViewControllers({screen_}, false);
    host_->present(navigation, false);
    app().settle();
  }
  // Goes through the app's delete and type calls instead of setText(), so the field's typing rules
  // apply. An empty text just clears the field. A failed ASSERT here ends only this helper, not
  // the calling test.
  void type(const std::shared_ptr<platform::ui::TextField>& field, const std::string& text) {
    field->becomeFirstResponder();
    while (!field->text().empty())
      ASSERT_TRUE(app().deleteBackward());
    ASSERT_TRUE(app().type(text));
  }
  void fill(const std::string& systolic, const std::string& diastolic, const std::string& pulse) {
    type(screen_->systolicTextField, systolic);
    type(screen_->diastolicTextField, diastolic);
    type(screen_->pulseTextField, pulse);
  }
  // Save pressed, the write answered and the run loop settled.
  void save() {
    screen_->saveAction();
    // The empty block waits behind the write that Save queued; after it the run loop still has to
    // turn for the screen to receive the answer.
    vantaline::TransferWriter::queue()->sync([] {});
    settleRunLoop(app(), 2);
  }
  std::vector<std::string> actions() const {
    std::vector<std::string> names;
    for (const auto& event : events())
      names.push_back(event.name);
    return names;
  }

  std::shared_ptr<AddReadingViewController> screen_;
  std::shared_ptr<AddedCounter> counter_;
};

TEST_F(BloodPressureManualEntryTest, TypingIsCappedAndSaveChecksTheBounds) {
  open();
  struct Case {
    const char* field;
    const char* typed;
    const char* shown;  // what the field holds after typing
    bool passes;        // at Save
  };
  // The upper bound acts while typing, the lower one at Save. Of 231 the last digit is refused,
  // since 231 is over 230; the field holds 23, which then fails as below 60. Of 2301 the first
  // three digits stand and the fourth is dropped. A leading zero does not change the value: 060
  // passes as 60.
  const Case cases[] = {
      {"systolic", "59", "59", false},   {"systolic", "60", "60", true},
      {"systolic", "230", "230", true},  {"systolic", "231", "23", false},
      {"systolic", "2301", "230", true}, {"systolic", "060", "060", true},
      {"systolic", "1a2", "12", false},  {"diastolic", "39", "39", false},
      {"diastolic", "40", "40", true},   {"diastolic", "160", "160", true},
      {"diastolic", "161", "16", false}, {"diastolic", "0", "0", false},
      {"pulse", "39", "39", false},      {"pulse", "40", "40", true},
      {"pulse", "180", "180", true},     {"pulse", "181", "18", false},
  };
  for (const Case& c : cases) {
    // All three fields get valid values first, so the result of validateAllFields() depends only
    // on the field under test.
    fill("120", "80", "70");
    const std::string name = c.field;
    auto& field = name == "systolic"    ? screen_->systolicTextField
                  : name == "diastolic" ? screen_->diastolicTextField
                                        : screen_->pulseTextField;
    auto& error = name == "systolic"    ? screen_->systolicErrorView
                  : name == "diastolic" ? screen_->diastolicErrorView
                                        : screen_->pulseErrorView;
    type(field, c.typed);
    EXPECT_EQ(field->text(), c.shown) << name << " " << c.typed;
    EXPECT_EQ(screen_->validateAllFields(), c.passes) << name << " " << c.typed;
    EXPECT_EQ(error->isHidden(), c.passes) << name << " " << c.typed;
    if (!c.passes) {
      EXPECT_EQ(error->errorLabel->text(), localized("bp_error_message_" + name));
    }
  }
  // No rule ties the three values together.
  fill("60", "160", "40");
  EXPECT_TRUE(screen_->validateAllFields());
  // A corrected value hides its error as it is typed.
  type(screen_->pulseTextField, "39");
  // Called for its effect, not its result: 39 is one below the lowest pulse, and this puts up the
  // error that the next typing has to take away.
  screen_->validateAllFields();
  ASSERT_FALSE(screen_->pulseErrorView->isHidden());
  type(screen_->pulseTextField, "64");
  EXPECT_TRUE(screen_->pulseErrorView->isHidden());
  fill("59", "39", "39");
  screen_->validateAllFields();
  app().settle();
  draw("ManualEntryErrors");
}

// The labels end in a colon straight after their word, as every label of the app does.
TEST_F(BloodPressureManualEntryTest, TheLabelsEndInAColonWithNoBlankBeforeIt) {
  open();
  EXPECT_EQ(screen_->dateLabel->text(), "Date:");
  EXPECT_EQ(screen_->timeLabel->text(), "Time:");
  EXPECT_EQ(screen_->systolicLabel->text(), localized("def_systolic") + "\nUpper Number:");
  EXPECT_EQ(screen_->diastolicLabel->text(), localized("def_diastolic") + "\nLower Number:");
  EXPECT_EQ(screen_->pulseLabel->text(), "Pulse:");
}

// Under right-to-left the form reads from the right: each label stands right of its field with
// its text clear of the field's border, and the date's and the time's buttons lie over the end
// of their fields, which is at their left.
TEST_F(BloodPressureManualEntryTest, InArabicEachLabelStandsRightOfItsFieldWithRoomBetween) {
  open("GB", false, true);
  struct Row {
    const char* name;
    platform::ui::Label* label;
    platform::ui::View* field;
  };
  const Row rows[] = {
      {"date", screen_->dateLabel.get(), screen_->dateTextField.get()},
      {"time", screen_->timeLabel.get(), screen_->timeTextField.get()},
      {"systolic", screen_->systolicLabel.get(), screen_->systolicTextField.get()},
      {"diastolic", screen_->diastolicLabel.get(), screen_->diastolicTextField.get()},
      {"pulse", screen_->pulseLabel.get(), screen_->pulseTextField.get()},
  };
  const double width = screen_->view()->bounds().width();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto label = row.label->frame();
    const auto field = row.field->frame();
    EXPECT_GE(label.minX(), field.maxX()) << "the label comes first from the right";
    // The margin right of the label is compared with the margin left of the field: in a view 375
    // wide, a label ending at 355 needs a field starting at 20, give or take 1.
    EXPECT_NEAR(width - label.maxX(), field.minX(), 1) << "the form keeps its middle";
    // A label's frame can be wider than its text, so the text itself is located by drawing it into
    // a recorder. The recorded bounds count from the label's left edge, which is why label.minX()
    // is added before comparing with the field.
    platform::graphics::RecordingContext ink({label.width(), label.height()});
    row.label->draw(ink, row.label->bounds());
    const auto texts = ink.operations(platform::graphics::OperationKind::drawText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_GE(label.minX() + texts[0].bounds.minX(), field.maxX() + 8)
        << "the text keeps clear of the field's border";
    EXPECT_NEAR(texts[0].bounds.maxX(), label.width(), 1) << "the text ends at the right";
  }
  EXPECT_NEAR(screen_->dateFieldBackButton->frame().minX(), screen_->dateTextField->frame().minX(),
              0.5);
  EXPECT_NEAR(screen_->timeFieldBackButton->frame().minX(), screen_->timeTextField->frame().minX(),
              0.5);
  draw("ManualEntry-ar");
}

TEST_F(BloodPressureManualEntryTest, DatesAreCheckedInTheRegionsOrder) {
  // The text is read day first for GB and month first for US; read the wrong way round, 20 is no
  // month. The date must exist (31/02 does not), may not lie after today (21/11/2023 is tomorrow)
  // and may not lie too far back: 21/11/1923 passes, while 19/11/1923, a hundred years and a day
  // ago, does not.
  struct Case {
    const char* country;
    const char* text;
    const char* messageKey;  // nullptr: passes
  };
  // Now is 20 November 2023.
  const Case cases[] = {
      {"GB", "", "add_reading_enter_date_validation_message"},
      {"GB", "20/11/202", "add_reading_re_enter_date_validation_message"},
      {"GB", "20/11/2023", nullptr},
      {"GB", "11/20/2023", "add_reading_re_enter_date_validation_message"},
      {"GB", "21/11/2023", "add_reading_re_enter_date_validation_message"},
      {"GB", "19/11/1923", "add_reading_re_enter_date_validation_message"},
      {"GB", "21/11/1923", nullptr},
      {"GB", "31/02/2023", "add_reading_re_enter_date_validation_message"},
      {"US", "11/20/2023", nullptr},
      {"US", "20/11/2023", "add_reading_re_enter_date_validation_message"},
  };
  std::string country;
  for (const Case& c : cases) {
    // The screen is opened only for the first country. When the table moves on to US, the region
    // changes under the open form, so the check has to follow the region in force when it runs.
    if (c.country != country) {
      country = c.country;
      selectCountry(country);
      vantaline::RegionSettingsManager::shared().setSelectedCountry(country);
      if (!screen_)
        open(country);
    }
    fill("120", "80", "70");
    screen_->dateTextField->setText(c.text);
    screen_->validateAllFields();
    EXPECT_EQ(screen_->dateErrorView->isHidden(), c.messageKey == nullptr)
        << c.country << " " << c.text;
    if (c.messageKey) {
      EXPECT_EQ(screen_->dateErrorView->errorLabel->text(), localized(c.messageKey)) << c.text;
    }
  }
}

TEST_F(BloodPressureManualEntryTest, OneSaveAnnouncesOnlyItsFirstFailureAndNeverAnEmptyDate) {
  open();
  // Systolic, diastolic and the emptied date are all wrong at once. Only the systolic message is
  // spoken; the diastolic error is shown in silence.
  fill("59", "39", "70");
  screen_->dateTextField->setText("");
  screen_->validateAllFields();
  // The clock moves on before the count, so that an announcement made with a delay is counted as
  // well.
  app().advance(4);
  auto spoken = platform::ui::Accessibility::announcements();
  ASSERT_EQ(spoken.size(), 1u);
  EXPECT_EQ(spoken[0].text, localized("bp_error_message_systolic"));
  EXPECT_FALSE(screen_->diastolicErrorView->isHidden());

  // The date is now valid and the time missing, while 59 and 39 still stand in their fields. The
  // time message being the one spoken shows that the time takes precedence over the numbers.
  screen_->dateTextField->setText("20/11/2023");
  screen_->timeTextField->setText("");
  screen_->validateAllFields();
  app().advance(4);
  spoken = platform::ui::Accessibility::announcements();
  ASSERT_EQ(spoken.size(), 2u);
  EXPECT_EQ(spoken[1].text, localized("def_add_reading_enter_time_validation_message"));
}

TEST_F(BloodPressureManualEntryTest, SaveWaitsForDateAndValuesButNotForTheTime) {
  open();
  auto save = screen_->navigationItem().rightBarButtonItem();
  ASSERT_TRUE(save);
  // The bar shows Save as the item stands (it is set as the screen appears).
  auto expectSave = [&](bool enabled) {
    EXPECT_EQ(save->isEnabled, enabled);
    const auto& shown = screen_->navigationController()->navigationBar()->rightButtons();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->currentTitle(), localized("def_save"));
    EXPECT_EQ(shown[0]->isEnabled(), enabled);
  };
  expectSave(false);
  // The time is emptied here and not refilled, so Save becoming enabled further down shows that it
  // does not wait for the time.
  screen_->timeTextField->setText("");
  type(screen_->systolicTextField, "120");
  type(screen_->diastolicTextField, "80");
  expectSave(false);
  type(screen_->pulseTextField, "70");
  expectSave(true);
  type(screen_->pulseTextField, "");
  expectSave(false);
}

TEST_F(BloodPressureManualEntryTest, ALaterTimeIsResetOnlyWhenTodayIsChosenAgain) {
  open();
  screen_->applyChosenDate(platform::Date(kNow - 3 * 86400), "17/11/2023");
  // Two hours ahead of the clock, which stands at 10:00 on 20 November. That is a valid time on a
  // past day, but on today's date it would lie in the future.
  screen_->timeChosen(platform::Date(kNow + 2 * 3600));
  ASSERT_TRUE(screen_->resetTime);
  const std::string later = screen_->timeTextField->text();
  EXPECT_EQ(later, "12:00 PM");
  // Another past day keeps the picked time.
  screen_->applyChosenDate(platform::Date(kNow - 2 * 86400), "18/11/2023");
  EXPECT_EQ(screen_->timeTextField->text(), later);
  // Today: the time goes back to now.
  screen_->dateTextField->setText("20/11/2023");
  screen_->dateTextFieldDidChange(*screen_->dateTextField);
  EXPECT_EQ(screen_->timeTextField->text(), "10:00 AM");
  EXPECT_EQ(screen_->currentSelectedTime, screen_->selectedTime);
  EXPECT_EQ(screen_->currentSelectedDate, "20/11/2023");
}

TEST_F(BloodPressureManualEntryTest, AStoredReadingIsManualPlacedAndUploadedByPost) {
  open("GB", true);
  vantaline::LocationManager::shared().setUserLocation(
      vantaline::UserLocation{"SW1A 1AA", "51.50", "-0.14"});
  int reminders = 0;
  // The observer writes to a local by reference, so it has to be removed before the test returns;
  // a later post would otherwise write to a variable that is gone.
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      "reminderSyncActionCancel", [&](const platform::Notification&) { ++reminders; });
  // The clock moves 12.25 seconds past the minute the form shows, to tell the moment of the press
  // from the time in the field: the reading has to start at 10:00:12.250, not at 10:00:00.000.
  setWallTime(kNow + 12.25);
  fill("132", "86", "71");
  app().settle();
  draw("ManualEntry");
  const size_t sentBefore = standIn_->journal().size();
  save();
  ASSERT_EQ(counter_->added, 1);
  EXPECT_FALSE(host_->presentedViewController()) << "the screen closed";
  auto stored = storedReadings();
  ASSERT_EQ(stored.size(), 1u);
  const BloodPressure& reading = stored[0];
  EXPECT_EQ(reading.systolic(), 132);
  EXPECT_EQ(reading.diastolic(), 86);
  EXPECT_EQ(reading.pulse(), 71);
  EXPECT_TRUE(reading.isManual());
  // 10:00 in Berlin with the seconds and fraction of the press.
  EXPECT_EQ(reading.startDate(), static_cast<int64_t>((kNow + 12.25) * 1000));
  EXPECT_EQ(reading.transferDate(), reading.startDate());
  // The zone is kept as text in seconds, 3600 for Berlin in winter. The local date is the start
  // plus that offset in milliseconds, 3600 * 1000 = 3'600'000.
  EXPECT_EQ(reading.timeZone(), "3600");
  EXPECT_EQ(reading.measurementLocalDate(), reading.startDate() + 3'600'000);
  EXPECT_EQ(reading.zipCode(), "SW1A 1AA");
  EXPECT_EQ(reading.latitude(), "51.50");
  EXPECT_EQ(reading.deviceSeries(), "other");
  EXPECT_EQ(platform::ui::NotificationFeedbackGenerator::played(),
            std::vector{platform::ui::NotificationFeedbackType::success});
  const auto names = actions();
  ASSERT_GE(names.size(), 2u);
  // Closing after a successful save logs CANCEL_ACTION behind SAVE_ACTION. Only the last two names
  // are compared, and the size check above keeps names.end() - 2 inside the vector.
  EXPECT_EQ(std::vector<std::string>(names.end() - 2, names.end()),
            (std::vector<std::string>{"SAVE_ACTION", "CANCEL_ACTION"}));
  settleRunLoop(app(), 5);
  bool posted = false;
  for (size_t i = sentBefore; i < standIn_->journal().size(); ++i)
    posted |=
        standIn_->journal()[i].method == "POST" && standIn_->journal()[i].path == "/v2/sync/bp";
  EXPECT_TRUE(posted) << "the reading went up by POST";
  EXPECT_EQ(standIn_->records(kEmail, "/v2/sync/bp").size(), 1u);
  EXPECT_EQ(reminders, 1);
  platform::NotificationCenter::defaultCenter().removeObserver(token);
}

// A day typed on the other side of a clock change keeps the time the field shows: 10:00 in
// Berlin on that day, whatever the offset of today. A time the clocks skipped on that day is the
// moment as far after the change.
TEST_F(BloodPressureManualEntryTest, ADayAcrossAClockChangeKeepsTheTimeShown) {
  // The expected start and zone belong to the day typed in, not to today: 10:00 on 15 July is
  // 08:00 UTC at offset 7200, although the entry is made in November at offset 3600. In the
  // skipped case the stored moment is 01:30 UTC, which the clocks show as 03:30.
  struct Case {
    const char* what;
    double now;  // 10:00 in Berlin
    const char* day;
    double start;  // 10:00 in Berlin on that day
    const char* zone;
    double picked = 0;  // a time picked at this moment, else the one shown
  };
  const Case cases[] = {
      {"a summer day typed in winter", kNow, "15/07/2023", 1'689'408'000, "7200"},
      {"a winter day typed in summer", 1'689'408'000, "15/01/2023", 1'673'773'200, "3600"},
      // 02:30 on the night the clocks went from 02:00 to 03:00: 03:30 summer time.
      {"a skipped time", kNow, "26/03/2023", 1'679'794'200, "7200", 1'700'443'800},
  };
  // The app is launched once and open() is not used, because each case needs the clock set before
  // its own form is built.
  launch("GB");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setWallTime(c.now);
    // A fresh screen, opened at that moment.
    screen_ = platform::ui::Storyboard::named("Dashboard")
                  ->instantiate<AddReadingViewController>("AddReadingViewController");
    auto navigation = std::make_shared<vantaline::BaseNavigationController>();
    navigation->setViewControllers({screen_}, false);
    host_->present(navigation, false);
    app().settle();
    ASSERT_EQ(screen_->timeTextField->text(), "10:00 AM");
    type(screen_->dateTextField, c.day);
    if (c.picked != 0) {
      // The picked moment is 02:30 on 20 November while the date field says 26 March: only the
      // time of day is taken from it.
      screen_->timeChosen(platform::Date(c.picked));
      ASSERT_EQ(screen_->timeTextField->text(), "2:30 AM");
    }
    fill("120", "80", "70");
    save();
    // Fatal, because the next case presents its own form on the same host_.
    ASSERT_FALSE(host_->presentedViewController()) << "saved and closed";
    std::optional<BloodPressure> saved;
    // Readings of the earlier cases are still stored, so the one within 60 days of the expected
    // start is taken. That is narrow enough: the closest two days, 15 January and 26 March, are 70
    // days apart.
    for (auto& reading : storedReadings())
      if (std::abs(reading.startDate() / 1000.0 - c.start) < 86400 * 60)
        saved = reading;
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->startDate(), static_cast<int64_t>(c.start * 1000));
    EXPECT_EQ(saved->timeZone(), c.zone);
    EXPECT_EQ(saved->measurementLocalDate(), saved->startDate() + std::stoll(c.zone) * 1000);
  }
}

TEST_F(BloodPressureManualEntryTest, ANonCloudUsersReadingIsNeverMarkedForUpload) {
  open("GB", false);
  fill("120", "80", "70");
  save();
  auto stored = storedReadings();
  ASSERT_EQ(stored.size(), 1u);
  // -1 keeps the reading out of the upload, whose repositories select only records with a
  // syncTimestamp of 0 or more.
  EXPECT_EQ(stored[0].syncTimestamp(), -1);
  EXPECT_EQ(counter_->added, 1);
}

TEST_F(BloodPressureManualEntryTest, AMonitorsReadingOfTheSameMillisecondSurvives) {
  open();
  fill("140", "90", "80");
  // Made just to learn the millisecond Save is about to use, which works only while the clock
  // stands still until the press.
  const BloodPressure typed = screen_->makeReading();
  // A monitor's reading already holds that millisecond, and the next one too.
  storeReading(typed.startDate() / 1000.0, 118, 76, 60);
  storeReading(typed.startDate() / 1000.0 + 0.001, 119, 77, 61);
  save();
  auto stored = storedReadings();
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0].systolic(), 118);
  EXPECT_FALSE(stored[0].isManual());
  EXPECT_EQ(stored[1].systolic(), 119);
  EXPECT_EQ(stored[2].systolic(), 140);
  EXPECT_TRUE(stored[2].isManual());
  // The typed reading moves to the first free millisecond, two after its own, and its local date
  // moves by the same 2, so the difference between them stays the zone offset.
  EXPECT_EQ(stored[2].startDate(), typed.startDate() + 2);
  EXPECT_EQ(stored[2].measurementLocalDate(), typed.measurementLocalDate() + 2);
}

TEST_F(BloodPressureManualEntryTest, TwoSavesOfOneMinuteGetDifferentStarts) {
  open();
  fill("120", "80", "70");
  const auto first = screen_->makeReading();
  app().advance(1.5);
  const auto second = screen_->makeReading();
  // The form shows the same minute both times; the 1.5 seconds come from the clock, which supplies
  // the seconds and the fraction. Without them the two readings would share one start.
  EXPECT_EQ(second.startDate() - first.startDate(), 1500);
}

TEST_F(BloodPressureManualEntryTest, AWriteThatFailsKeepsTheScreenWithoutHapticOrUpload) {
  open("GB", true);
  fill("120", "80", "70");
  int reminders = 0;
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      "reminderSyncActionCancel", [&](const platform::Notification&) { ++reminders; });
  auto configuration = platform::db::Configuration::defaultConfiguration();
  // The default configuration is swapped for one with another encryption key, so the write cannot
  // open the database. This untouched copy goes back right after the save, before the stored
  // readings are looked at.
  const auto kept = configuration;
  configuration.encryptionKey = platform::Data(std::vector<uint8_t>(64, 0x5A));
  platform::db::Configuration::setDefaultConfiguration(configuration);
  const size_t sentBefore = standIn_->journal().size();
  save();
  platform::db::Configuration::setDefaultConfiguration(kept);
  EXPECT_TRUE(host_->presentedViewController()) << "the screen stays";
  EXPECT_EQ(screen_->systolicTextField->text(), "120");
  EXPECT_EQ(counter_->added, 0);
  EXPECT_TRUE(platform::ui::NotificationFeedbackGenerator::played().empty());
  // No CANCEL_ACTION follows, as the form has not closed.
  EXPECT_EQ(actions().back(), "SAVE_ACTION");
  for (size_t i = sentBefore; i < standIn_->journal().size(); ++i)
    EXPECT_NE(standIn_->journal()[i].path, "/v2/sync/bp");
  EXPECT_TRUE(storedReadings().empty());
  EXPECT_EQ(reminders, 1) << "the reminders hear of the entry whatever the outcome";
  platform::NotificationCenter::defaultCenter().removeObserver(token);
}

}  // namespace
}  // namespace apptest::bpmanualentry
