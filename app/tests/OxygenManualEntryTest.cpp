// Manual blood-oxygen entry in the launched app: the ranges of the oxygen and pulse fields at
// their edges, the input filter, the per-cent sign and its backspace, the error shown and the one
// announced, Save enabling, the time reset, distinct start times within one minute, a stored
// manual reading that closes the screen and tells the dashboard, and a failed write that keeps
// the screen. Pictures go to build/app/gallery/OxygenManual-*.png.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/TimeZone.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/FeedbackGenerator.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "screen/BaseNavigationController.h"
#include "tests/AppTestSupport.h"
#include "tests/VitalDataTestSupport.h"
#include "tests/VitalsTestSupport.h"
#include "ui/ErrorView.h"
#include "ui/Localization.h"
#include "vitals/oxygen/AddManualOxygenViewController.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using vantaline::AddManualOxygenViewController;
using vantaline::BloodOxygen;
using vantaline::localized;

// 2023-11-20 12:00 UTC.
constexpr double kEntryNow = 1'700'481'600;

class SavedCounter : public vantaline::AddManualOxygenViewControllerDelegate {
 public:
  int saved = 0;
  void manualOxygenReadingSaved() override { ++saved; }
};

class OxygenManualEntryTest : public VitalsAppTest {
 protected:
  void SetUp() override {
    VitalsAppTest::SetUp();
    platform::TimeZone::setDefault(platform::TimeZone::create("Europe/Berlin"));
    platform::Clock::source().asVirtualClock()->setWallTime(platform::Date(kEntryNow));
    platform::ui::NotificationFeedbackGenerator::played().clear();
  }
  void TearDown() override {
    screen_.reset();
    platform::TimeZone::setDefault(std::nullopt);
    VitalsAppTest::TearDown();
  }
  static fs::path gallery(const std::string& name) {
    const fs::path folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    fs::create_directories(folder);
    return folder / ("OxygenManual-" + name + ".png");
  }
  void open() {
    root_ = std::make_shared<platform::ui::ViewController>();
    delegate_->window()->setRootViewController(root_);
    app().settle();
    screen_ = platform::ui::Storyboard::named("BloodOxygen")
                  ->instantiate<AddManualOxygenViewController>("AddManualOxygenViewController");
    ASSERT_TRUE(screen_);
    counter_ = std::make_shared<SavedCounter>();
    screen_->delegate = counter_;
    auto navigation = std::make_shared<vantaline::BaseNavigationController>();
    navigation->setViewControllers({screen_}, false);
    root_->present(navigation, false);
    app().settle();
  }
  // Types into the field through its delegate and editing events, as the keyboard does.
  void typeInto(const std::shared_ptr<platform::ui::TextField>& field, const std::string& text) {
    field->becomeFirstResponder();
    ASSERT_TRUE(app().type(text));
  }
  void clear(const std::shared_ptr<platform::ui::TextField>& field) {
    field->becomeFirstResponder();
    while (!field->text().empty())
      ASSERT_TRUE(app().deleteBackward());
  }
  void fill(const std::string& oxygen, const std::string& pulse) {
    clear(screen_->oxygenTextField);
    typeInto(screen_->oxygenTextField, oxygen);
    clear(screen_->pulseTextField);
    typeInto(screen_->pulseTextField, pulse);
  }

  std::shared_ptr<platform::ui::ViewController> root_;
  std::shared_ptr<AddManualOxygenViewController> screen_;
  std::shared_ptr<SavedCounter> counter_;
};

TEST_F(OxygenManualEntryTest, TheRangesHoldAtTheirEdges) {
  open();
  struct Case {
    const char* oxygen;
    const char* pulse;
    bool oxygenValid;
    bool pulseValid;
  };
  for (const Case& c : {Case{"69", "39", false, false}, Case{"70", "40", true, true},
                        Case{"100", "180", true, true}, Case{"85", "181", true, false}}) {
    fill(c.oxygen, c.pulse);
    screen_->validateAllFields();
    EXPECT_EQ(screen_->oxygenErrorView->isHidden(), c.oxygenValid) << c.oxygen;
    EXPECT_EQ(screen_->pulseErrorView->isHidden(), c.pulseValid) << c.pulse;
  }
  // 181 was refused as typed: the field kept "18", which is below the range.
  EXPECT_EQ(screen_->pulseTextField->text(), "18");
  fill("101", "60");
  EXPECT_EQ(screen_->oxygenTextField->text(), "10%") << "101 is refused as typed";
  fill("69", "39");
  screen_->validateAllFields();
  EXPECT_EQ(screen_->oxygenErrorView->errorLabel->text(), "Enter a value between 70% and 100%.");
  EXPECT_EQ(screen_->pulseErrorView->errorLabel->text(), localized("bp_error_message_pulse"));
  app().settle();
  ASSERT_TRUE(platform::ui::snapshot(*delegate_->window(), gallery("errors")));
}

TEST_F(OxygenManualEntryTest, OnlyTheFirstFailureIsAnnouncedAndAnEmptyDateIsNot) {
  open();
  fill("69", "60");
  screen_->dateTextField->setText("");
  screen_->validateAllFields();
  app().advance(4);
  EXPECT_FALSE(screen_->dateErrorView->isHidden());
  EXPECT_EQ(screen_->dateErrorView->errorLabel->text(),
            localized("add_reading_enter_date_validation_message"));
  auto spoken = platform::ui::Accessibility::announcements();
  ASSERT_EQ(spoken.size(), 1u);
  EXPECT_EQ(spoken[0].text, "Enter a value between 70% and 100%.");

  // An unreadable date and an empty time: both shown, only the date announced.
  fill("95", "60");
  screen_->dateTextField->setText("99/99/2023");
  screen_->timeTextField->setText("");
  screen_->validateAllFields();
  app().advance(4);
  EXPECT_FALSE(screen_->timeErrorView->isHidden());
  spoken = platform::ui::Accessibility::announcements();
  ASSERT_EQ(spoken.size(), 2u);
  EXPECT_EQ(spoken[1].text, localized("add_reading_re_enter_date_validation_message"));
}

TEST_F(OxygenManualEntryTest, ThePerCentSignFollowsTheValueAndBackspaceTakesADigit) {
  open();
  typeInto(screen_->oxygenTextField, "97");
  EXPECT_EQ(screen_->oxygenTextField->text(), "97%");
  ASSERT_TRUE(app().deleteBackward());
  EXPECT_EQ(screen_->oxygenTextField->text(), "9%");
  ASSERT_TRUE(app().deleteBackward());
  EXPECT_EQ(screen_->oxygenTextField->text(), "");
}

TEST_F(OxygenManualEntryTest, SaveWaitsForDateOxygenAndPulseWhateverTheTime) {
  open();
  auto save = screen_->navigationItem().rightBarButtonItem();
  ASSERT_TRUE(save);
  // The bar shows Save as the item stands (it is set as the screen appears).
  auto expectSave = [&](bool enabled) {
    EXPECT_EQ(save->isEnabled, enabled);
    const auto& shown = screen_->navigationController()->navigationBar()->rightButtons();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->currentTitle(), vantaline::localized("def_save"));
    EXPECT_EQ(shown[0]->isEnabled(), enabled);
  };
  expectSave(false);
  typeInto(screen_->oxygenTextField, "95");
  expectSave(false);
  screen_->timeTextField->setText("");
  typeInto(screen_->pulseTextField, "64");
  expectSave(true);
}

TEST_F(OxygenManualEntryTest, ALaterTimeOnAPastDayIsResetWhenTodayIsChosen) {
  open();
  const platform::Date yesterday(kEntryNow - 86400);
  screen_->viewModel.selectedDate = yesterday;
  auto picker = vantaline::TimeSelectionView::create();
  screen_->timeSelectionView(*picker, platform::Date(kEntryNow + 3 * 3600));
  EXPECT_TRUE(screen_->viewModel.resetTime);
  const std::string later = screen_->timeTextField->text();
  // Today typed into the date field: the time goes back to now.
  screen_->dateTextField->setText("11/20/2023");
  screen_->dateTextFieldDidChange(*screen_->dateTextField);
  EXPECT_NE(screen_->timeTextField->text(), later);
  EXPECT_EQ(screen_->viewModel.selectedTime, screen_->timeTextField->text());
  EXPECT_TRUE(screen_->viewModel.resetTime) << "the reset leaves the flag";
}

TEST_F(OxygenManualEntryTest, TwoSavesWithinOneMinuteGetDifferentStarts) {
  open();
  fill("95", "64");
  const auto first = screen_->makeReading();
  app().advance(1.5);
  const auto second = screen_->makeReading();
  EXPECT_NE(first.startDate(), second.startDate());
  EXPECT_EQ(first.startDate() / 60'000, second.startDate() / 60'000);
  EXPECT_TRUE(first.isManual());
  EXPECT_EQ(first.timeZone(), "3600");
  EXPECT_EQ(first.measurementLocalDate(), first.startDate() + 3'600'000);
}

TEST_F(OxygenManualEntryTest, AStoredReadingClosesTheScreenAndAFailedWriteKeepsIt) {
  open();
  fill("96", "64");
  {
    FullDisk full;
    screen_->saveAction();
    vantaline::TransferWriter::queue()->sync([] {});
  }
  app().advance(1);
  EXPECT_EQ(root_->presentedViewController() != nullptr, true) << "the screen stays";
  EXPECT_EQ(counter_->saved, 0);
  EXPECT_EQ(alertMessage(), localized("def_something_went_wrong"));
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_ok")));

  screen_->saveAction();
  vantaline::TransferWriter::queue()->sync([] {});
  app().advance(2);
  EXPECT_FALSE(root_->presentedViewController());
  EXPECT_EQ(counter_->saved, 1);
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  auto stored = (*database)->objects<BloodOxygen>().toVector();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].oxygenLevel(), 96);
  EXPECT_EQ(stored[0].pulse(), 64);
  EXPECT_TRUE(stored[0].isManual());
  EXPECT_EQ(platform::ui::NotificationFeedbackGenerator::played().size(), 2u);
}

}  // namespace
}  // namespace apptest
