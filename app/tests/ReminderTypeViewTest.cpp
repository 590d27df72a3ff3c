// The reminder kind wheel as its presenter shows it (the region's offered kinds, one preselected):
// the preselected row, Set with and without turning the wheel, Cancel and a tap beside the panel
// answering nothing, two options of one id, a name without a translation, and what the user sees.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "medication/ReminderTypeOptions.h"
#include "medication/ReminderTypeView.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/ViewController.h"
#include "region/RegionSettingsManager.h"
#include "tests/AnalyticsTestSupport.h"
#include "tests/LanguageTestSupport.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "ui/ThemedButtons.h"

namespace apptest::remindertypeviewtest {
namespace {

using vantaline::localized;
using vantaline::ReminderTypeOption;
using vantaline::ReminderTypeView;

class Answers : public vantaline::ReminderTypeViewDelegate {
 public:
  void reminderTypeSelected(const ReminderTypeOption& option) override { chosen.push_back(option); }
  std::vector<ReminderTypeOption> chosen;
};

class ReminderTypeViewTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    selectCountry("US");
    app().show(std::make_shared<platform::ui::ViewController>());
  }

  // Shown as the add-reminder screen shows it: the offered kinds, one preselected or none.
  std::shared_ptr<ReminderTypeView> open(std::vector<ReminderTypeOption> options,
                                         std::optional<ReminderTypeOption> preselected) {
    auto view = ReminderTypeView::create();
    view->delegate = answers;
    view->reminderTypes = std::move(options);
    view->selectedReminderType = std::move(preselected);
    view->selectCurrentReminderType();
    vantaline::SwiftCustomMessage::show(view);
    app().settle();
    return view;
  }
  static bool isShown(const std::shared_ptr<ReminderTypeView>& view) {
    return vantaline::SwiftCustomMessage::current() == view;
  }
  static std::string rowText(ReminderTypeView& view, int row) {
    auto label =
        std::dynamic_pointer_cast<platform::ui::Label>(view.reminderTypePicker->viewForRow(row, 0));
    return label ? label->text() : "<no label>";
  }

  std::shared_ptr<Answers> answers = std::make_shared<Answers>();
};

TEST_F(ReminderTypeViewTest, TheOfferedKindsWithThePreselectionShownAndSetAnswersIt) {
  const auto options = vantaline::ReminderTypeOptions::shared().options();
  ASSERT_GE(options.size(), 3u) << "the region's kinds";
  auto view = open(options, options[2]);
  auto& wheel = *view->reminderTypePicker;
  ASSERT_EQ(wheel.numberOfRowsInComponent(0), static_cast<int>(options.size()));
  EXPECT_EQ(wheel.selectedRowInComponent(0), 2);
  EXPECT_DOUBLE_EQ(wheel.rowHeightForComponent(0), ReminderTypeView::rowHeight);
  for (int row = 0; row < wheel.numberOfRowsInComponent(0); ++row)
    EXPECT_EQ(rowText(*view, row), localized(options[static_cast<size_t>(row)].name)) << row;
  auto label = std::dynamic_pointer_cast<platform::ui::Label>(wheel.viewForRow(0, 0));
  ASSERT_TRUE(label);
  EXPECT_DOUBLE_EQ(label->frame().size.height, ReminderTypeView::rowLabelHeight);
  EXPECT_DOUBLE_EQ(label->frame().size.width, wheel.bounds().size.width - 12);
  EXPECT_EQ(label->numberOfLines(), 0);
  EXPECT_EQ(view->cancelButton->currentTitle(), localized("def_cancel"));
  EXPECT_EQ(view->setButton->currentTitle(), localized("def_set"));
  EXPECT_EQ(view->accessibilityElements.size(), 3u);
  EXPECT_EQ(view->accessibilityElements[0].lock(), wheel.shared_from_this());
  EXPECT_EQ(view->accessibilityElements[2].lock(), view->setButton);

  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(platform::ui::snapshot(folder / "ReminderTypePicker.png"));

  ASSERT_TRUE(app().pickRow(view->reminderTypePicker, 1));
  ASSERT_TRUE(app().tap(view->setButton));
  app().settle();
  EXPECT_FALSE(isShown(view));
  ASSERT_EQ(answers->chosen.size(), 1u);
  EXPECT_EQ(answers->chosen[0], options[1]);
}

// Without a preselection the wheel starts on its first row, and Set without turning it answers
// the first option; a preselected id no option holds leaves the first row too.
TEST_F(ReminderTypeViewTest, SetWithoutTurningTheWheelAnswersTheFirstOption) {
  const std::vector<ReminderTypeOption> options{{"def_weight", 103}, {"def_blood_pressure", 101}};
  for (std::optional<ReminderTypeOption> preselected :
       {std::optional<ReminderTypeOption>(),
        std::optional(ReminderTypeOption("def_oxygen", 106))}) {
    answers->chosen.clear();
    auto view = open(options, preselected);
    EXPECT_EQ(view->reminderTypePicker->selectedRowInComponent(0), 0);
    ASSERT_TRUE(app().tap(view->setButton));
    app().settle();
    ASSERT_EQ(answers->chosen.size(), 1u);
    EXPECT_EQ(answers->chosen[0].id, preselected ? 106 : 103)
        << "an unmatched preselection is what the presenter chose";
  }
}

TEST_F(ReminderTypeViewTest, CancelAndATapBesideThePanelAnswerNothing) {
  const std::vector<ReminderTypeOption> options{{"def_weight", 103}, {"def_blood_pressure", 101}};
  for (bool viaBackground : {false, true}) {
    auto view = open(options, std::nullopt);
    ASSERT_TRUE(app().pickRow(view->reminderTypePicker, 1));
    if (viaBackground)
      view->backgroundAction();
    else
      ASSERT_TRUE(app().tap(view->cancelButton));
    app().settle();
    EXPECT_FALSE(isShown(view)) << viaBackground;
    EXPECT_EQ(view->selectedReminderType, options[1]) << "the wheel's last choice stays";
  }
  EXPECT_TRUE(answers->chosen.empty());
}

// Two options of one id: the first is shown; a name without a translation shows the key itself.
TEST_F(ReminderTypeViewTest, TheFirstOptionOfAnIdIsPreselectedAndAnUnknownNameShowsItsKey) {
  const std::vector<ReminderTypeOption> options{
      {"def_weight", 103}, {"reminder_kind_without_text", 104}, {"def_heart_rate", 104}};
  auto view = open(options, ReminderTypeOption("def_heart_rate", 104));
  EXPECT_EQ(view->reminderTypePicker->selectedRowInComponent(0), 1);
  EXPECT_EQ(rowText(*view, 1), "reminder_kind_without_text");
}

// In Arabic the bar reads from the right: Cancel at the right edge, Set at the left, each 16
// points in, as the English one reads from the left.
TEST_F(ReminderTypeViewTest, InArabicCancelLeadsAtTheRight) {
  const std::vector<ReminderTypeOption> options{{"def_weight", 103}, {"def_blood_pressure", 101}};
  for (bool arabic : {false, true}) {
    SCOPED_TRACE(arabic ? "ar" : "en-US");
    apptest::speakArabic(arabic);
    auto view = open(options, std::nullopt);
    const double width = view->bounds().size.width;
    const auto cancel = view->cancelButton->frame(), set = view->setButton->frame();
    EXPECT_DOUBLE_EQ(arabic ? width - cancel.maxX() : cancel.minX(), 16);
    EXPECT_DOUBLE_EQ(arabic ? set.minX() : width - set.maxX(), 16);
    if (arabic) {
      auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
      EXPECT_TRUE(platform::ui::snapshot(folder / "ReminderTypePicker-ar.png"));
    }
    ASSERT_TRUE(app().tap(view->cancelButton));
    app().settle();
    EXPECT_FALSE(isShown(view));
  }
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::unspecified);
  vantaline::RegionSettingsManager::shared().setAppLanguage("en-US");
}

}  // namespace
}  // namespace apptest::remindertypeviewtest
