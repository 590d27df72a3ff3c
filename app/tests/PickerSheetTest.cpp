// The wheel pop-ups shown without a height of their own stand as sheets on the screen's bottom
// edge: the reminder kind, the times a day of a medicine, the label list and the country picker,
// each as its owner shows it, on a phone, a phone with a home indicator and a tablet. What the
// user must see: the panel on the bottom edge with its rows above the home indicator, the
// screen above it dimmed and closing the pop-up when tapped, Set clear of the panel's top, no
// empty band above a selected first row wider than one row, and on a tablet the panel as wide as
// the column the form behind it stands in.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "account/CountryView.h"
#include "medication/ReminderTypeView.h"
#include "medication/add/FrequencyView.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Button.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/ViewController.h"
#include "tests/AnalyticsTestSupport.h"
#include "ui/CustomPickerView.h"
#include "ui/ShellServices.h"
#include "ui/ThemedButtons.h"
#include "ui/ViewExtensions.h"

namespace apptest::pickersheettest {
namespace {

// One sheet as its owner shows it: the pop-up, its panel, the screen above it, its wheel and,
// where it has one, its Set button.
struct Sheet {
  std::shared_ptr<platform::ui::MessageView> popup;
  std::shared_ptr<platform::ui::View> panel;
  std::shared_ptr<platform::ui::View> background;
  std::shared_ptr<platform::ui::PickerView> wheel;
  std::shared_ptr<platform::ui::View> setButton;
};

Sheet reminderKinds() {
  auto view = vantaline::ReminderTypeView::create();
  view->reminderTypes =
      std::vector<vantaline::ReminderTypeOption>{{"def_blood_pressure", 101}, {"def_weight", 103}};
  view->selectCurrentReminderType();
  vantaline::SwiftCustomMessage::show(view);
  return {view, view->pickerHolderView, view->backgroundArea, view->reminderTypePicker,
          view->setButton};
}

Sheet timesADay() {
  auto view = vantaline::FrequencyView::show(1, {});
  return {view, view->pickerHolderView, view->backgroundArea, view->FrequencyPicker,
          view->setButton};
}

Sheet labelList() {
  auto view = vantaline::CustomPickerView::create();
  for (const char* state : {"Alabama", "Alaska", "Arizona", "Arkansas"})
    view->items.push_back(platform::Value(platform::Dictionary{{"LABEL", state}}));
  vantaline::SwiftCustomMessage::show(view);
  view->pickerView->selectRow(0, 0, false);
  return {view, view->pickerHolderView, view->backgroundArea, view->pickerView, nullptr};
}

Sheet countries() {
  auto view = vantaline::CountryView::create();
  view->countries = {vantaline::Country(), vantaline::Country()};
  view->countries[0].countryName = "country_name_us";
  view->countries[1].countryName = "country_name_ca";
  vantaline::SwiftCustomMessage::show(view);
  view->countryPicker->selectRow(0, 0, false);
  return {view, view->pickerHolderView, view->backgroundArea, view->countryPicker, nullptr};
}

struct Case {
  const char* name;
  std::function<Sheet()> open;
};

const std::vector<Case>& cases() {
  static const std::vector<Case> all{{"ReminderKind", reminderKinds},
                                     {"TimesADay", timesADay},
                                     {"LabelList", labelList},
                                     {"Country", countries}};
  return all;
}

class PickerSheetTest : public AnalyticsAppTest, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    deviceProfile = GetParam();
    AnalyticsAppTest::SetUp();
    selectCountry("US");
    app().show(std::make_shared<platform::ui::ViewController>());
  }
};

TEST_P(PickerSheetTest, TheSheetStandsOnTheBottomEdgeWithItsRowsInView) {
  const auto screen = platform::ui::Screen::main().bounds();
  const double homeIndicator = platform::ui::Screen::main().safeAreaInsets().bottom;
  const double column = screen.size.width - 2 * vantaline::padHorizontalMargin(0.67, 0);
  for (const auto& sheetCase : cases()) {
    SCOPED_TRACE(sheetCase.name);
    const Sheet sheet = sheetCase.open();
    app().settle();
    ASSERT_EQ(platform::ui::MessagePresenter::shared().current(), sheet.popup);
    const auto panel = sheet.panel->convertRectTo(sheet.panel->bounds(), nullptr);
    const auto wheel = sheet.wheel->convertRectTo(sheet.wheel->bounds(), nullptr);
    EXPECT_GE(panel.maxY(), screen.maxY()) << "on the bottom edge";
    EXPECT_GT(panel.minY(), screen.midY()) << "in the lower half";
    EXPECT_DOUBLE_EQ(panel.size.width, column);
    EXPECT_DOUBLE_EQ(panel.midX(), screen.midX());
    EXPECT_LE(wheel.maxY(), screen.maxY() - homeIndicator) << "above the home indicator";
    // Where the screen's edge has no home indicator the wheel's last row still stands clear of
    // it, as far as the Set bar stands from the panel's sides.
    EXPECT_GE(screen.maxY() - wheel.maxY(), 16) << "the last row clear of the bottom edge";
    // The wheel holds its selected first row in the middle; above it no more than one row of
    // empty wheel, below it every other row.
    const double row = sheet.wheel->rowHeightForComponent(0);
    const int rows = sheet.wheel->numberOfRowsInComponent(0);
    ASSERT_EQ(sheet.wheel->selectedRowInComponent(0), 0);
    const double firstRowTop = wheel.midY() - row / 2;
    if (rows == 2) {
      EXPECT_LE(firstRowTop - wheel.minY(), row);
    }
    if (rows <= 3) {
      EXPECT_GE(wheel.maxY(), firstRowTop + rows * row) << "every row in view";
    }
    if (sheet.setButton) {
      const auto set = sheet.setButton->convertRectTo(sheet.setButton->bounds(), nullptr);
      EXPECT_GE(set.minY() - panel.minY(), 12) << "Set clear of the panel's top";
      EXPECT_LE(set.maxY(), wheel.minY());
    }
    if (GetParam() == "phone-notch") {
      auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
      std::filesystem::create_directories(folder);
      EXPECT_TRUE(platform::ui::snapshot(
          folder / (std::string("PickerSheet-") + sheetCase.name + "-" + GetParam() + ".png")));
    }
    // The dimmed screen above the panel closes the pop-up.
    auto tapped = app().tapAt(sheet.background, {20, 20});
    ASSERT_TRUE(tapped) << tapped.error().description();
    app().settle();
    EXPECT_NE(platform::ui::MessagePresenter::shared().current(), sheet.popup);
  }
}

INSTANTIATE_TEST_SUITE_P(Devices,
                         PickerSheetTest,
                         ::testing::Values("phone", "phone-notch", "tablet"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
}  // namespace apptest::pickersheettest
