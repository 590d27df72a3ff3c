// The add-medicine screen's pieces: the medicine search (filter, bold match, the gate), the
// weekday row and the frequency pop-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/WQAnalytics.h"
#include "medication/UserMedication.h"
#include "medication/add/AddMedicineRows.h"
#include "medication/add/FrequencyView.h"
#include "medication/add/SearchMedicationViewModel.h"
#include "platform/db/Database.h"
#include "platform/ui/Button.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/PickerView.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "tests/AnalyticsTestSupport.h"
#include "tests/LanguageTestSupport.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "ui/WQFonts.h"

namespace apptest {
namespace addmedicineviews {

using platform::Array;
using platform::Dictionary;
using platform::Value;

class AddMedicineViewsTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    selectCountry("US");
    vantaline::WQAnalytics::configure();
    optIn();
  }
  static Value medicine(const std::string& id, const std::string& name) {
    return Value(Dictionary{{"medicineID", Value(id)}, {"medicineName", Value(name)}});
  }
};

class FrequencyCounts : public vantaline::FrequencyViewDelegate {
 public:
  void didSetFrequency(int count) override { counts.push_back(count); }
  std::vector<int> counts;
};

// "ASP" in any case finds both Aspirins and the duplicate, in list order; an entry without a name
// never matches; an empty text finds nothing and says so; the row's first three letters are bold.
TEST_F(AddMedicineViewsTest, TheSearchKeepsEveryNameContainingTheTextAndBoldsTheMatch) {
  const Array list{medicine("A1", "Aspirin"),
                   medicine("B1", "Baby Aspirin"),
                   Value(Dictionary{{"medicineID", Value("X1")}}),
                   Value(Dictionary()),
                   medicine("A2", "Aspirin"),
                   medicine("L1", "Lisinopril"),
                   medicine("U1", "\xC3\x84rzteSalbe"),  // Ä...
                   medicine("U2", "Baby \xC3\xA4rzteSalbe")};
  struct Case {
    std::string text;
    std::vector<std::string> ids;
  };
  for (const Case& c : {Case{"ASP", {"A1", "B1", "A2"}}, Case{"asp", {"A1", "B1", "A2"}},
                        Case{"l", {"L1", "U1", "U2"}}, Case{"aspirin ", {}}, Case{"zzz", {}},
                        // Letters beyond ASCII, in either case, in names with and without them.
                        Case{"\xC3\xA4RZTE", {"U1", "U2"}}, Case{"\xC3\x84", {"U1", "U2"}},
                        Case{"salbe", {"U1", "U2"}}}) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> ids;
    for (const Value& found : vantaline::SearchMedicationViewModel::filterMedicines(list, c.text))
      ids.push_back(*found["medicineID"].asString());
    EXPECT_EQ(ids, c.ids);
  }

  vantaline::SearchMedicationViewModel model;
  bool told = false;
  model.search("", [&](const std::optional<Array>& found) {
    told = true;
    EXPECT_FALSE(found) << "no list, not an empty one";
  });
  EXPECT_TRUE(told);
  EXPECT_TRUE(model.medicationList.empty());

  model.medicationList = {medicine("A1", "Aspirin")};
  model.searchString = "ASP";
  const auto title = model.attributedTitle({0, 0});
  EXPECT_EQ(title.string(), "Aspirin");
  ASSERT_GE(title.runs().size(), 2u);
  EXPECT_EQ(title.runs()[0].text, "Asp");
  ASSERT_TRUE(title.runs()[0].attributes.font);
  EXPECT_EQ(*title.runs()[0].attributes.font, vantaline::fontNamed("Lato-Bold", 15));
  EXPECT_FALSE(title.runs()[1].attributes.font) << "the rest keeps the label's font";

  model.medicationList = {medicine("B1", "Baby Aspirin")};
  model.searchString = "PIR";
  const auto inner = model.attributedTitle({0, 0});
  ASSERT_EQ(inner.runs().size(), 3u);
  EXPECT_EQ(inner.runs()[1].text, "pir") << "the match inside the name, as written";
  EXPECT_TRUE(inner.runs()[1].attributes.font);
}

// The gate: a region with a medicine list lets everything through; without one, only a medicine
// with an active schedule by id or name (any case).
TEST_F(AddMedicineViewsTest, TheGateLooksForAnActiveMedicationOnlyWithoutAMedicineList) {
  signIn("gate@example.com");
  vantaline::UserMedication active;
  active.setId("G1_1");
  active.setMedicineID("G1");
  active.setMedicineName("Gate Pill");
  active.setStartDate(1);
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  ASSERT_TRUE((*database)->write([&] { (*database)->add(active); }));
  EXPECT_TRUE(vantaline::isMedicationAlreadyAdded("NONE", "nothing"));
  auto& regions = vantaline::RegionSettingsManager::shared();
  auto unlisted = std::make_shared<vantaline::RegionSettings>(*regions.selectedRegionSettings());
  unlisted->appConfiguration =
      vantaline::RegionAppConfiguration(Dictionary{{"MEDICINES_LIST", Value(std::string())}});
  regions.setSelectedRegionSettings(unlisted);
  EXPECT_TRUE(vantaline::isMedicationAlreadyAdded("G1", ""));
  EXPECT_TRUE(vantaline::isMedicationAlreadyAdded("", "GATE PILL"));
  EXPECT_FALSE(vantaline::isMedicationAlreadyAdded("NONE", "nothing"));
}

// Seven clear buttons with black titles, or seven blue ones with white titles; the tags tell the
// days; the label reads the day and its state; a tap without a closure toggles nothing.
TEST_F(AddMedicineViewsTest, TheWeekdayRowStylesEveryDayAndHandsTapsOn) {
  auto row = std::make_shared<vantaline::AddMedicationWeekDaySectionTableViewCell>();
  row->setFrame({0, 0, 375, 88});
  row->layoutIfNeeded();
  const std::vector<std::shared_ptr<platform::ui::Button>> days = {
      row->sundayButton,   row->mondayButton, row->tuesdayButton, row->wednesdayButton,
      row->thursdayButton, row->fridayButton, row->saturdayButton};
  for (size_t i = 0; i < days.size(); ++i)
    EXPECT_EQ(days[i]->tag(), 101 + static_cast<int>(i));
  for (bool on : {false, true}) {
    row->configure(on, on, on, on, on, on, on);
    for (const auto& day : days) {
      const platform::graphics::Color clear{0, 0, 0, 0}, black{0, 0, 0, 1};
      EXPECT_EQ(day->backgroundColor(), on ? vantaline::colorFromHexString("#0168B5", 1) : clear);
      EXPECT_EQ(day->titleColorForState(platform::ui::ControlState::normal),
                on ? platform::graphics::Color::whiteColor() : black);
    }
  }
  EXPECT_EQ(row->mondayButton->accessibilityLabel,
            vantaline::localized("def_monday_label") + vantaline::localized("def_button_selected"));
  row->dayButtonClicked(*row->mondayButton);  // no closure: nothing happens
  std::vector<int> tapped;
  row->dayButtonClickActionBlock = [&](auto&, platform::ui::Button& button) {
    tapped.push_back(button.tag());
  };
  row->dayButtonClicked(*row->fridayButton);
  EXPECT_EQ(tapped, std::vector<int>{106});
}

// A typed name starts at the placeholder's leading edge: the field's own margins are taken off.
TEST_F(AddMedicineViewsTest, ATypedNameStartsWhereItsPlaceholderDoes) {
  auto row = std::make_shared<vantaline::AddMedicationImageAndTitleTableViewCell>();
  row->setFrame({0, 0, 375, 160});
  row->medicineNameTextViewHeight = 120;
  row->medicineNameTextView->setText("Aspirin");
  row->layoutIfNeeded();
  const auto first = row->medicineNameTextView->pointOfCharacter(0);
  ASSERT_TRUE(first);
  const auto& field = row->medicineNameTextView->frame();
  const auto& placeholder = row->medicineNamePlaceholderLabel->frame();
  const double glyphLeft = field.origin.x + first->x -
                           vantaline::width("A", 100, vantaline::fontNamed("Lato-Bold", 19)) / 2;
  EXPECT_NEAR(glyphLeft, placeholder.origin.x, 0.5);
  EXPECT_LT(field.origin.y + first->y, placeholder.origin.y + placeholder.size.height);
}

// Opened at 3 the wheel shows "3" and Set reports 3; a turn to 7 then Cancel reports nothing; only
// 1 to 10 are offered; without a delegate Set records and closes.
TEST_F(AddMedicineViewsTest, TheFrequencyPopUpReportsOnlyWhatSetConfirms) {
  auto counts = std::make_shared<FrequencyCounts>();
  auto popup = vantaline::FrequencyView::show(3, counts);
  ASSERT_EQ(popup->FrequencyPicker->numberOfRowsInComponent(0), 10);
  EXPECT_EQ(popup->FrequencyPicker->titleForRow(0, 0), "1");
  EXPECT_EQ(popup->FrequencyPicker->titleForRow(9, 0), "10");
  EXPECT_EQ(popup->FrequencyPicker->selectedRowInComponent(0), 2);
  EXPECT_EQ(vantaline::SwiftCustomMessage::current(), popup);
  popup->layoutIfNeeded();
  std::vector<std::shared_ptr<platform::ui::View>> read;
  for (const auto& element : popup->accessibilityElements)
    read.push_back(element.lock());
  EXPECT_EQ(read, (std::vector<std::shared_ptr<platform::ui::View>>{
                      popup->FrequencyPicker, popup->cancelButton, popup->setButton}))
      << "read as the wheel, Cancel, Set";
  popup->setButtonAction();
  EXPECT_EQ(counts->counts, std::vector<int>{3});
  EXPECT_FALSE(vantaline::SwiftCustomMessage::current());

  popup = vantaline::FrequencyView::show(3, counts);
  ASSERT_TRUE(app().pickRow(popup->FrequencyPicker, 6));
  popup->cancelButtonAction();
  EXPECT_EQ(counts->counts, std::vector<int>{3});
  // A tap on the dimmed screen above the pop-up closes it without a count.
  popup = vantaline::FrequencyView::show(3, counts);
  ASSERT_TRUE(app().pickRow(popup->FrequencyPicker, 6));
  auto closed = app().tapAt(popup->backgroundArea, platform::ui::Point{8, 8});
  ASSERT_TRUE(closed) << closed.error().description();
  EXPECT_FALSE(vantaline::SwiftCustomMessage::current());
  EXPECT_EQ(counts->counts, std::vector<int>{3});
  popup = vantaline::FrequencyView::show(2, {});
  popup->setButtonAction();
  const auto names = eventNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "FREQUENCY_POP_UP_SET_ACTION"), 2);
  EXPECT_EQ(std::count(names.begin(), names.end(), "FREQUENCY_POP_UP_CANCEL_ACTION"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "FREQUENCY_POP_UP_HIDE_ACTION"), 1);
}

// The bar over the wheel reads from the leading side: Cancel at the left in English and at the
// right in Arabic, Set on the other side, each 16 points in; the wheel keeps its place under it.
TEST_F(AddMedicineViewsTest, TheFrequencyPopUpsCancelLeadsInEitherDirection) {
  for (bool arabic : {false, true}) {
    SCOPED_TRACE(arabic ? "ar" : "en-US");
    apptest::speakArabic(arabic);
    auto popup = vantaline::FrequencyView::show(3, {});
    popup->layoutIfNeeded();
    const double width = popup->bounds().size.width;
    const auto cancel = popup->cancelButton->frame(), set = popup->setButton->frame();
    EXPECT_DOUBLE_EQ(arabic ? width - cancel.maxX() : cancel.minX(), 16);
    EXPECT_DOUBLE_EQ(arabic ? set.minX() : width - set.maxX(), 16);
    EXPECT_DOUBLE_EQ(popup->FrequencyPicker->frame().minX(), 0);
    EXPECT_DOUBLE_EQ(popup->FrequencyPicker->frame().width(), width);
    popup->cancelButtonAction();
    EXPECT_FALSE(vantaline::SwiftCustomMessage::current());
  }
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::unspecified);
  vantaline::RegionSettingsManager::shared().setAppLanguage("en-US");
}

}  // namespace addmedicineviews
}  // namespace apptest
