// Manual temperature entry in the started app: the accepted range per unit (inclusive), the
// keystroke filter, each field's own error (all at once), the stored record in both units, and a
// failed write that keeps the screen, tells the reminders nothing was saved and uploads nothing.
// Pictures go to build/app/gallery/Temperature-*.png.
#include <gtest/gtest.h>

#include "data/UserWatchSettings.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "history/ManualEntryForm.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FeedbackGenerator.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Window.h"
#include "screen/BaseNavigationController.h"
#include "tests/TemperatureScreensTestSupport.h"
#include "tests/VitalDataTestSupport.h"
#include "ui/CustomMessageOverlay.h"
#include "ui/ErrorView.h"
#include "ui/Localization.h"
#include "ui/TimeSelectionView.h"
#include "ui/Utilities.h"
#include "vitals/temperature/AddManualTemperatureViewController.h"

namespace apptest::temperature {
namespace {

using vantaline::AddManualTemperatureViewController;
using vantaline::localized;

class Added : public vantaline::AddManualTemperatureViewControllerDelegate {
 public:
  void didAddManualTemperatureReading() override { ++count; }
  int count = 0;
};

class TemperatureManualEntryTest : public TemperatureAppTest {
 protected:
  void TearDown() override {
    root_.reset();
    screen_.reset();
    TemperatureAppTest::TearDown();
  }
  void open(int64_t unit) {
    storeProfile(unit);
    root_ = std::make_shared<vantaline::BaseViewController>();
    delegate_->window()->setRootViewController(root_);
    app().settle();
    screen_ = std::make_shared<AddManualTemperatureViewController>();
    added_ = std::make_shared<Added>();
    screen_->delegate = added_;
    auto navigation = std::make_shared<vantaline::BaseNavigationController>();
    navigation->setViewControllers({screen_}, false);
    root_->present(navigation, false);
    app().settle();
  }
  // Types the text into the temperature field keystroke by keystroke; what it shows after.
  std::string typeTemperature(const std::string& text) {
    screen_->temperatureTextField->setText("");
    (void)app().type(screen_->temperatureTextField, text);
    return screen_->temperatureTextField->text();
  }
  int reminderPosts(bool saved) {
    int count = 0;
    for (const auto& note : reminders_)
      count += note == saved;
    return count;
  }
  void SetUp() override {
    TemperatureAppTest::SetUp();
    token_ = platform::NotificationCenter::defaultCenter().addObserver(
        "reminderSyncActionCancel", [this](const platform::Notification& n) {
          reminders_.push_back(n.userInfo["savedAnyNewReading"].boolValue());
        });
  }
  std::shared_ptr<vantaline::BaseViewController> root_;
  std::shared_ptr<AddManualTemperatureViewController> screen_;
  std::shared_ptr<Added> added_;
  std::vector<bool> reminders_;
  platform::NotificationCenter::Token token_;
};

TEST_F(TemperatureManualEntryTest, TheKeystrokeFilterAndTheRangeOfEachUnit) {
  struct Case {
    int64_t unit;
    const char* typed;
    const char* shown;
    bool valid;
  };
  const std::vector<Case> cases{
      {0, "32", "32", true},      {0, "42", "42", true},      {0, "31.9", "31.9", false},
      {0, "42.1", "42.", true},   {0, "36.55", "36.5", true}, {0, "3", "3", false},
      {0, "36,5", "36,5", true},  {1, "89.6", "89.6", true},  {1, "107.6", "107.6", true},
      {1, "107.7", "107.", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    open(c.unit);
    EXPECT_EQ(typeTemperature(c.typed), c.shown);
    EXPECT_EQ(screen_->validTemperature().has_value(), c.valid);
    root_->dismiss(false);
    app().settle();
  }
}

TEST_F(TemperatureManualEntryTest, EveryFieldShowsItsOwnErrorAtOnce) {
  open(0);
  screen_->dateTextField->setText("");
  screen_->timeTextField->setText("");
  typeTemperature("31.9");
  screen_->saveAction();
  app().settle();
  EXPECT_FALSE(screen_->dateErrorView->isHidden());
  EXPECT_EQ(screen_->dateErrorView->errorLabel->text(),
            localized("add_reading_enter_date_validation_message"));
  EXPECT_EQ(screen_->timeErrorView->errorLabel->text(),
            localized("def_add_reading_enter_time_validation_message"));
  const std::string symbol = localized("temperature_celsius_symbol");
  EXPECT_EQ(screen_->temperatureErrorView->errorLabel->text(),
            vantaline::Utilities::formatted(localized("add_temperature_error_message"),
                                            {"32.0", symbol, "42.0", symbol}));
  // The range wraps to three lines beside its label; every box shows its message whole.
  for (auto* box :
       {&screen_->dateErrorView, &screen_->timeErrorView, &screen_->temperatureErrorView}) {
    (*box)->layoutIfNeeded();
    EXPECT_FALSE((*box)->errorLabel->textIsCut()) << (*box)->errorLabel->text();
  }
  // Each limit stands on one line with its unit ("42.0 °C", never "42.0" then "°C.").
  const auto& range = *screen_->temperatureErrorView->errorLabel;
  for (const std::string limit : {"32.0", "42.0"}) {
    const size_t at = range.text().find(limit);
    ASSERT_NE(at, std::string::npos) << limit;
    const size_t end = range.text().find(symbol, at);
    ASSERT_NE(end, std::string::npos) << limit;
    EXPECT_EQ(range.textRangeRects(at, end + symbol.size() - at).size(), 1u) << limit;
  }
  EXPECT_TRUE(platform::ui::snapshot(*delegate_->window(), gallery("manual-entry-errors")));

  // A date field holding a number in the temperature range is no date; 9 characters neither.
  for (const char* date : {"36.5", "11/14/202"}) {
    screen_->dateTextField->setText(date);
    EXPECT_FALSE(screen_->validateAllFields());
    EXPECT_EQ(screen_->dateErrorView->errorLabel->text(),
              localized("add_reading_re_enter_date_validation_message"));
  }
  EXPECT_TRUE(stored().empty());
}

// Each label, with its colon, stands clear of the field beside it, in both directions of writing:
// the Arabic temperature label fills nearly its whole column.
TEST_F(TemperatureManualEntryTest, EveryLabelStandsClearOfItsField) {
  for (const auto& [profile, inArabic] :
       {std::pair{"phone", false}, std::pair{"phone", true}, std::pair{"tablet", true}}) {
    SCOPED_TRACE(std::string(profile) + (inArabic ? " ar" : " en"));
    TearDown();
    deviceProfile = profile;
    arabic = inArabic;
    SetUp();
    open(1);
    screen_->view()->layoutIfNeeded();
    const std::pair<platform::ui::Label*, platform::ui::View*> rows[] = {
        {screen_->dateLabel.get(), screen_->dateTextField.get()},
        {screen_->timeLabel.get(), screen_->timeTextField.get()},
        {screen_->unitLabelLabel.get(), screen_->temperatureTextField.get()}};
    for (const auto& [label, field] : rows) {
      SCOPED_TRACE(label->text());
      // Like the other entry forms, every label ends with its colon.
      ASSERT_FALSE(label->text().empty());
      EXPECT_EQ(label->text().back(), ':');
      const auto words = label->convertRectTo(label->drawnTextRect(), screen_->view().get());
      const auto box = field->frame();
      const double gap = inArabic ? words.minX() - box.maxX() : box.minX() - words.maxX();
      EXPECT_GE(gap, 8);
      EXPECT_FALSE(label->textIsCut());
      // Whole: a label even a fraction of a point wider than its column is drawn cut short.
      EXPECT_LE(label->attributedText().size().width, label->bounds().width());
    }
    EXPECT_TRUE(platform::ui::snapshot(
        *delegate_->window(),
        gallery(std::string("manual-entry-") + profile + (inArabic ? "-ar" : "-en"))));
  }
}

// Choosing today after a time later than now was picked on a past day puts the time back to now;
// the reading then keeps the time as the field shows it, also when a paired watch's 24-hour clock
// writes it otherwise than the phone's 12-hour one.
TEST_F(TemperatureManualEntryTest, TodayAfterALaterTimeKeepsTheTimeTheFieldShows) {
  vantaline::ConnectedDevice watch;
  watch.setDeviceLocalName("watch_00000050_c");
  watch.setUuid("uuid-watch");
  watch.setIsActive(1);
  watch.setApp("TDM");
  storeRecord(watch);
  vantaline::UserWatchSettings settings;
  settings.setEmailAddress(kEmail);
  settings.setIs24Hour(true);
  storeRecord(settings);
  open(0);
  const double now = platform::Date::now().timeIntervalSince1970;
  screen_->viewModel.selectedDate = platform::Date(now - 86400);
  auto picker = vantaline::TimeSelectionView::create();
  screen_->timeSelectionView(*picker, platform::Date(now + 3 * 3600));
  ASSERT_TRUE(screen_->viewModel.resetTime);
  const std::string later = screen_->timeTextField->text();
  screen_->dateTextField->setText(vantaline::manualentry::entryText(platform::Date(now)));
  screen_->dateTextFieldDidChange(*screen_->dateTextField);
  EXPECT_NE(screen_->timeTextField->text(), later);
  ASSERT_NE(screen_->timeTextField->text(), vantaline::manualentry::deviceTime(platform::Date(now)))
      << "the watch's clock writes the time otherwise than the phone's";
  EXPECT_EQ(screen_->viewModel.selectedTime, screen_->timeTextField->text());
  EXPECT_EQ(screen_->viewModel.currentSelectedTime, screen_->timeTextField->text());
}

TEST_F(TemperatureManualEntryTest, TheTimePickerOpensAtTheTimePickedLast) {
  open(0);
  const platform::Date earlier(platform::Date::now().timeIntervalSince1970 - 2 * 3600);
  auto first = vantaline::TimeSelectionView::create();
  screen_->timeSelectionView(*first, earlier);
  screen_->didPressTimeSection();
  app().settle();
  const auto overlay = vantaline::CustomMessageOverlay::shared().viewController;
  ASSERT_TRUE(overlay);
  const auto shown = std::dynamic_pointer_cast<vantaline::TimeSelectionView>(overlay->childView);
  ASSERT_TRUE(shown);
  ASSERT_TRUE(shown->time());
  EXPECT_EQ(shown->time()->timeIntervalSince1970, earlier.timeIntervalSince1970);
  EXPECT_EQ(shown->timePicker->date().timeIntervalSince1970, earlier.timeIntervalSince1970);
}

TEST_F(TemperatureManualEntryTest, AFahrenheitReadingIsStoredAndAFailedWriteKeepsTheScreen) {
  open(1);
  const size_t hapticsBefore = platform::ui::NotificationFeedbackGenerator::played().size();
  typeTemperature("98.6");
  EXPECT_TRUE(screen_->isSaveEnabled());
  const auto& shown = screen_->navigationController()->navigationBar()->rightButtons();
  ASSERT_EQ(shown.size(), 1u) << "the bar shows Save";
  EXPECT_TRUE(shown[0]->isEnabled());
  {
    FullDisk full;
    screen_->saveAction();
    app().advance(1);
  }
  app().advance(1);
  EXPECT_TRUE(root_->presentedViewController()) << "the screen stays";
  EXPECT_EQ(added_->count, 0);
  EXPECT_EQ(alertMessage(), localized("def_something_went_wrong"));
  EXPECT_EQ(reminderPosts(true), 0);
  EXPECT_EQ(reminderPosts(false), 1);
  EXPECT_TRUE(stored().empty());
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_ok")));

  standIn_->clearJournal();
  screen_->saveAction();
  app().advance(2);
  EXPECT_FALSE(root_->presentedViewController());
  EXPECT_EQ(added_->count, 1);
  EXPECT_EQ(reminderPosts(true), 1);
  const auto records = stored();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_NEAR(records[0].temperatureInCelsius(), 37.0, 1e-9);
  EXPECT_DOUBLE_EQ(records[0].temperature(), 98.6);
  EXPECT_EQ(records[0].temperatureUnit(), 1);
  EXPECT_TRUE(records[0].isManual());
  EXPECT_EQ(records[0].measurementLocalDate(), records[0].startDate() + 9 * 3'600'000);
  EXPECT_EQ(platform::ui::NotificationFeedbackGenerator::played().size(), hapticsBefore + 2);
  settleRunLoop(app(), 10);
  EXPECT_TRUE(requestedPath("POST /v2/sync/temp"));
}

}  // namespace
}  // namespace apptest::temperature
