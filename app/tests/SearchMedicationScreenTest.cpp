// The medication search screen over a small medicine list: searching as the user types (blanks,
// matches in list order with the match in bold, no match showing the message behind the list),
// the add button, the hand-over to the add-medicine screen (edit mode for a scheduled medication,
// a region without a medicine list letting only scheduled ones through), the keyboard inset, the
// tablet margins, and a save reaching the medication screen after the pop.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AnalyticsTestSupport.h"
#include "medication/MedicationManager.h"
#include "medication/SearchMedicationViewController.h"
#include "medication/UserMedication.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TextCase.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppClasses.h"
#include "shell/CompositionRoot.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"

namespace apptest::searchmedicationscreentest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::AddMedicationViewType;
using vantaline::AddMedicineViewController;
using vantaline::localized;
using vantaline::SearchMedicationViewController;

// A plain counter behind the delegate interface: it keeps how many times a change was reported, so
// a test can tell a single report from a repeated one.
class ListChanges : public vantaline::SearchMedicationViewControllerDelegate {
 public:
  void medicationListDidChange() override { ++count; }
  int count = 0;
};

// Shared set-up for the phone and tablet tests. A test calls open() first, which fills
// navigation_; enter() then drives the search, and editorShown() tells whether a pick or a tap led
// to the add-medicine screen.
class SearchMedicationScreenTest : public AnalyticsAppTest {
 protected:
  // The base set-up runs first because the later steps work on the app it prepares. A failed
  // ASSERT in here makes Google Test skip the test body, so no test searches a list that didn't
  // load.
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    vantaline::registerApplicationClassesAndRecords();
    signIn("search.screen@example.org");
    optIn();
    const auto file = app().sandbox() / "medicines.json";
    // The four names fix the expected results: "asp" is in Aspirin and, mid-word, in Gasprin;
    // "pril" is in Lisinopril alone; "zzz" is in none. Changing a name or the order changes what
    // the tests below must expect.
    ASSERT_TRUE(platform::files::writeTextAtomically(
        file,
        R"([{"medicineID": "M1", "medicineName": "Aspirin 100 mg"},
            {"medicineID": "M2", "medicineName": "Lisinopril 10 mg"},
            {"medicineID": "M3", "medicineName": "Gasprin Forte"},
            {"medicineID": "M4", "medicineName": "Metformin 500 mg"}])"));
    vantaline::MedicationManager::shared().parseMedicineFile(file.string());
    // Lets work waiting on the main loop finish before the size is checked.
    platform::RunLoop::main().runUntilIdle();
    ASSERT_EQ(vantaline::MedicationManager::shared().medicineList().size(), 4u);
  }
  // The medicine list lives in a shared manager that outlasts the fixture, so it is reset here
  // before the base tears the app down; otherwise it would carry over into the next test.
  void TearDown() override {
    vantaline::MedicationManager::shared().resetForTesting();
    AnalyticsAppTest::TearDown();
  }
  static void withoutMedicineList() {
    auto& regions = vantaline::RegionSettingsManager::shared();
    // Works on a copy, so the settings object that was selected stays as it was and selecting a
    // country again can undo the switch. A region must already be selected, since the pointer is
    // dereferenced unchecked.
    auto unlisted = std::make_shared<vantaline::RegionSettings>(*regions.selectedRegionSettings());
    unlisted->appConfiguration =
        vantaline::RegionAppConfiguration(Dictionary{{"MEDICINES_LIST", Value(std::string())}});
    regions.setSelectedRegionSettings(unlisted);
  }
  // Aspirin scheduled since yesterday with no end.
  void scheduleAspirin() {
    // The scheduled entry has its own id, "M1_1", beside the medicine's id "M1". The hand-over
    // test relies on the two differing to see which of them reaches the editor.
    vantaline::UserMedication aspirin;
    aspirin.setId("M1_1");
    aspirin.setMedicineID("M1");
    aspirin.setMedicineName("Aspirin 100 mg");
    aspirin.setStartDate(1);
    store(aspirin);
  }
  // The screen pushed on a navigation stack shown in the window.
  std::shared_ptr<SearchMedicationViewController> open() {
    auto screen =
        platform::ui::Storyboard::named("Medication")
            ->instantiate<SearchMedicationViewController>("SearchMedicationViewController");
    // ASSERT can't be used in a function that returns a value, so a failure is recorded here and
    // null is returned; the tests check the result before using it.
    EXPECT_TRUE(screen);
    if (!screen)
      return nullptr;
    screen->delegate = changes_;
    // The plain root controller gives the search something to be popped back to. Each call builds
    // a new stack, so navigation_ refers to the latest one.
    navigation_ = platform::ui::NavigationController::create(
        std::make_shared<vantaline::BaseViewController>());
    app().show(navigation_);
    navigation_->pushViewController(screen, false);
    app().settle();
    return screen;
  }
  // Replaces the field's text as one edit.
  void enter(SearchMedicationViewController& screen, const std::string& text) {
    // The screen is asked while the field still holds the old text, and the text is set
    // afterwards. The range covers all of the old text: going from "asp" to "zzz" passes {0, 3}. A
    // failed ASSERT leaves this helper, not the calling test.
    auto& field = *screen.searchTextField;
    ASSERT_TRUE(screen.textFieldShouldChangeCharactersIn(field, {0, field.text().size()}, text));
    field.setText(text);
    app().settle();
  }
  static std::vector<std::string> listed(const SearchMedicationViewController& screen) {
    std::vector<std::string> ids;
    // An entry without an id is kept as an empty string, so it still shows up as a difference when
    // the lists are compared.
    for (const Value& entry : screen.searchViewModel.medicationList)
      ids.push_back(entry["medicineID"].stringOr(""));
    return ids;
  }
  static void picture(const std::string& name) {
    // Pictures go to a "gallery" folder next to the fixtures. The check is that the snapshot was
    // written; its content isn't compared with anything.
    auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::ui::snapshot(folder / ("SearchMedication-" + name)));
  }
  std::shared_ptr<AddMedicineViewController> editorShown() {
    // The cast gives null when another kind of controller is on top, such as the search screen
    // itself, which is how the tests see that no hand-over took place.
    return std::dynamic_pointer_cast<AddMedicineViewController>(navigation_->topViewController());
  }

  // Held by the fixture so the count can still be read after the search screen has been popped.
  std::shared_ptr<ListChanges> changes_ = std::make_shared<ListChanges>();
  std::shared_ptr<platform::ui::NavigationController> navigation_;
};

TEST_F(SearchMedicationScreenTest, SearchesAsTheUserTypes) {
  auto screen = open();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->title(), localized("menu_medication_title"));
  EXPECT_FALSE(screen->medicationListTableView->isHidden());
  EXPECT_FALSE(app().isShowingText(localized("no_medication_search_suggestion_message")))
      << "the message shows only without matches";
  EXPECT_TRUE(screen->searchTextField->isFirstResponder()) << "the keyboard is up at once";
  EXPECT_EQ(screen->searchMedicationField->placeholder(), localized("enter_medication_name_label"));
  EXPECT_EQ(screen->addMedicationButton->titleForState(platform::ui::ControlState::normal),
            localized("def_add_medication_label"));

  // Typed letter by letter, as a person types.
  ASSERT_TRUE(app().type(screen->searchTextField, "asp"));
  EXPECT_EQ(listed(*screen), (std::vector<std::string>{"M1", "M3"})) << "list order";
  EXPECT_FALSE(screen->medicationListTableView->isHidden());
  // Row 1 is "Gasprin Forte", chosen because its match sits inside the word: the runs are "G",
  // "asp" and the rest, so the match is run 1. In "Aspirin 100 mg" it would be run 0.
  auto cell = std::dynamic_pointer_cast<vantaline::SearchMedicationTableViewCell>(
      screen->medicationListTableView->cellForRow({0, 1}));
  ASSERT_TRUE(cell);
  const auto title = cell->medicationTitleLabel->attributedText();
  ASSERT_GE(title.runs().size(), 2u);
  EXPECT_EQ(title.runs()[1].text, "asp");
  EXPECT_EQ(title.runs()[1].attributes.font, vantaline::fontNamed("Lato-Bold", 15));
  // The results start at the page's margin, under the heading and the field.
  auto at = [](const platform::ui::View& view) {
    // Converts to one common space, because the cell's label and the heading have different
    // parents and their own frames can't be compared.
    return view.convertRectTo(view.bounds(), nullptr);
  };
  EXPECT_DOUBLE_EQ(at(*cell->medicationTitleLabel).minX(),
                   at(*screen->searchMedicationLabel).minX());
  EXPECT_DOUBLE_EQ(at(*cell->medicationTitleLabel).maxX(),
                   at(*screen->searchMedicationLabel).maxX());
  picture("Results.png");

  enter(*screen, "zzz");
  EXPECT_TRUE(listed(*screen).empty());
  EXPECT_TRUE(screen->medicationListTableView->isHidden()) << "the message behind shows";
  EXPECT_TRUE(app().isShowingText(localized("no_medication_search_suggestion_message")));
  picture("NoSuggestion.png");
  // Follows the search without matches on purpose: the list hidden by "zzz" has to come back.
  enter(*screen, "pril");
  EXPECT_EQ(listed(*screen), (std::vector<std::string>{"M2"}));
  EXPECT_FALSE(screen->medicationListTableView->isHidden());
  EXPECT_FALSE(app().isShowingText(localized("no_medication_search_suggestion_message")));

  // Puts a known value in place, so a search run for the blanks would show by overwriting it.
  screen->searchViewModel.searchString = "pril";
  enter(*screen, "   ");
  EXPECT_TRUE(listed(*screen).empty());
  EXPECT_EQ(screen->searchViewModel.searchString, "pril") << "blanks run no search";
  EXPECT_FALSE(screen->medicationListTableView->isHidden()) << "the list keeps its visibility";

  // An edit outside the text changes nothing.
  enter(*screen, "asp");
  // Position 9 lies beyond the three characters of "asp". The method is called directly instead of
  // through enter(), so the field keeps its text and the later check on "asp" still holds.
  EXPECT_TRUE(screen->textFieldShouldChangeCharactersIn(*screen->searchTextField, {9, 1}, "x"));
  EXPECT_EQ(listed(*screen), (std::vector<std::string>{"M1", "M3"}));

  // Return closes the keyboard that covers the add button at the screen's foot.
  ASSERT_TRUE(app().pressReturn());
  EXPECT_FALSE(screen->searchTextField->isFirstResponder());
  EXPECT_EQ(screen->searchTextField->text(), "asp") << "the name stays to be added";
}

TEST_F(SearchMedicationScreenTest, TheAddButtonWithAnEmptyFieldOnlyRecordsTheTap) {
  auto screen = open();
  ASSERT_TRUE(screen);
  // A tab between spaces counts as empty too, not just a field without characters.
  enter(*screen, " \t ");
  ASSERT_TRUE(app().tap(screen->addMedicationButton));
  ASSERT_FALSE(eventNames().empty());
  // Being the last event also shows that nothing else was recorded after the tap.
  EXPECT_EQ(eventNames().back(), "ADD_MEDICATION_TAP_ACTION");
  EXPECT_FALSE(screen->addedManualMedicine);
  EXPECT_EQ(navigation_->topViewController(), screen);
}

TEST_F(SearchMedicationScreenTest, TheHandOverOpensTheAddScreenInTheRightMode) {
  // One row of the table. With typed set, the name goes through the add button; otherwise search
  // finds a suggestion and its first row is picked. When opens is false, the mode, nameEditable
  // and medicationID columns aren't checked, as there is no editor to look at.
  struct Case {
    const char* name;
    bool listed;
    const char* typed;  // nullptr: pick the first suggestion of "asp" or "pril"
    const char* search;
    bool opens;
    AddMedicationViewType mode;
    bool nameEditable;
    std::optional<std::string> medicationID;
  };
  const auto edit = AddMedicationViewType::editMedication;
  const auto add = AddMedicationViewType::addMedication;
  for (const Case& c : {
           // "  aSPIRIN 100 MG " must find the scheduled "Aspirin 100 mg" despite its outer spaces
           // and letter case. The unlisted rows can still pick suggestions because the list parsed
           // in SetUp stays loaded.
           Case{"a scheduled pick", true, nullptr, "asp", true, edit, false, "M1_1"},
           Case{"a pick not scheduled", true, nullptr, "pril", true, add, false, std::nullopt},
           Case{"a typed scheduled name", true, "  aSPIRIN 100 MG ", "", true, edit, true, "M1_1"},
           Case{"a typed new name", true, "Home remedy", "", true, add, true, std::nullopt},
           Case{"unlisted: a scheduled pick", false, nullptr, "asp", true, edit, false, "M1_1"},
           Case{"unlisted: a pick not scheduled", false, nullptr, "pril", false, add, false,
                std::nullopt},
           Case{"unlisted: a typed new name", false, "Home remedy", "", false, add, true,
                std::nullopt},
       }) {
    SCOPED_TRACE(c.name);
    // The schedule and the region are in place before the screen opens.
    scheduleAspirin();
    if (!c.listed)
      withoutMedicineList();
    auto screen = open();
    ASSERT_TRUE(screen);
    if (c.typed) {
      enter(*screen, c.typed);
      ASSERT_TRUE(app().tap(screen->addMedicationButton));
      EXPECT_TRUE(screen->addedManualMedicine);
      const std::string typed = c.typed;
      // Cuts the outer spaces but keeps the typed letter case: for "  aSPIRIN 100 MG " the first
      // other character is at 2 and the last at 15, giving 14 characters, "aSPIRIN 100 MG". A
      // typed value of spaces alone would break this calculation.
      EXPECT_EQ(screen->manualMedicineName,
                typed.substr(typed.find_first_not_of(' '),
                             typed.find_last_not_of(' ') - typed.find_first_not_of(' ') + 1));
    } else {
      enter(*screen, c.search);
      ASSERT_TRUE(app().selectRow(screen->medicationListTableView, {0, 0}));
      EXPECT_FALSE(screen->addedManualMedicine);
    }
    app().settle();
    auto editor = editorShown();
    // Checks both directions: an editor that is missing and one that shouldn't have opened.
    ASSERT_EQ(editor != nullptr, c.opens);
    if (editor) {
      EXPECT_EQ(editor->viewType, c.mode);
      EXPECT_EQ(editor->medicationID, c.medicationID);
      EXPECT_EQ(editor->medicineNameShouldEnable, c.nameEditable);
      // A typed name that matches a schedule takes over that schedule's id and spelling, not the
      // letter case the user typed.
      if (c.typed && c.medicationID) {
        EXPECT_EQ(editor->viewModel.medicineID, "M1") << "the scheduled medication's own id";
        EXPECT_EQ(editor->viewModel.medicineName, "Aspirin 100 mg");
      } else if (c.typed) {
        // A new name has no list entry to take an id from, so the test checks the form of the
        // screen's id, its length and the absence of lowercase letters, not a fixed value.
        EXPECT_EQ(screen->medicineID.size(), 36u);
        EXPECT_EQ(screen->medicineID, platform::uppercased(screen->medicineID));
        EXPECT_EQ(editor->viewModel.medicineName, std::string("Home remedy"));
      } else {
        EXPECT_EQ(editor->medicineID, screen->medicineID);
      }
    }
    // Undoes withoutMedicineList() before the next case, since the selected region is shared and
    // would otherwise stay unlisted.
    vantaline::RegionSettingsManager::shared().setSelectedCountry("US");
  }
}

TEST_F(SearchMedicationScreenTest, ASaveReachesTheMedicationScreenThroughThePoppedSearch) {
  auto screen = open();
  ASSERT_TRUE(screen);
  enter(*screen, "pril");
  ASSERT_TRUE(app().selectRow(screen->medicationListTableView, {0, 0}));
  app().settle();
  auto editor = editorShown();
  ASSERT_TRUE(editor);
  std::weak_ptr<SearchMedicationViewController> search = screen;
  screen.reset();  // only the stack holds the search now
  // Feeds a successful reply straight to the editor, so no request has to be sent. The report then
  // has to travel from the editor through the search screen to its delegate.
  editor->handleSaveResponse(Dictionary{{"success", Value(true)}});
  app().settle();
  EXPECT_EQ(changes_->count, 1);
  // The stack held root, search and editor; one save takes both upper screens off.
  EXPECT_EQ(navigation_->viewControllers().size(), 1u) << "back at the root";
}

TEST_F(SearchMedicationScreenTest, TheKeyboardSetsTheListsBottomInset) {
  auto screen = open();
  ASSERT_TRUE(screen);
  // The height has two different empty cases: 0 sends a frame of zero height, while nullopt sends
  // a notice with no frame entry at all.
  auto post = [&](const char* name, std::optional<double> height) {
    Dictionary info;
    if (height)
      info.set(platform::ui::keyboardFrameBeginUserInfoKey,
               platform::ui::keyboardFrameValue({0, 400, 375, *height}));
    platform::NotificationCenter::defaultCenter().post(name, Value(), Value(info));
  };
  auto& table = *screen->medicationListTableView;
  // A zero height gets the fallback inset of 220, unlike a missing frame, which leaves the inset
  // alone.
  post(platform::ui::keyboardWillShowNotification, 0);
  EXPECT_EQ(table.contentInset.bottom, 220);
  post(platform::ui::keyboardWillShowNotification, 291);
  EXPECT_EQ(table.contentInset.bottom, 291);
  post(platform::ui::keyboardWillShowNotification, std::nullopt);
  EXPECT_EQ(table.contentInset.bottom, 291) << "a notice without a frame changes nothing";
  post(platform::ui::keyboardWillHideNotification, std::nullopt);
  EXPECT_EQ(table.contentInset.bottom, 0);
  // The local screen pointer keeps the controller and its table alive after the pop, so the table
  // reference stays valid and the check shows that observing ends with the pop, not with
  // destruction. The inset is 0 beforehand, so a notice still handled would show as 291.
  navigation_->popViewController(false);
  app().settle();
  post(platform::ui::keyboardWillShowNotification, 291);
  EXPECT_EQ(table.contentInset.bottom, 0) << "not observed once gone";
}

class SearchMedicationTabletTest : public SearchMedicationScreenTest {
 protected:
  // Set in the constructor because Google Test runs it before SetUp, so the profile is already
  // chosen when the app is prepared.
  SearchMedicationTabletTest() { deviceProfile = "tablet"; }
};

TEST_F(SearchMedicationTabletTest, TheContentKeepsTheMiddleOfTheScreen) {
  auto screen = open();
  ASSERT_TRUE(screen);
  app().rotate(platform::ui::InterfaceOrientation::landscapeLeft);
  app().settle();
  // The margins below hold for this width: 168.96 is 16.5% of 1024, which leaves 686.08 for the
  // content in the middle.
  ASSERT_EQ(platform::ui::Screen::main().bounds().size.width, 1024);
  ASSERT_EQ(screen->spaceConstraints.size(), 2u);
  for (const auto& constraint : screen->spaceConstraints)
    EXPECT_NEAR(constraint->constant(), 168.96, 1e-9);
  picture("Tablet.png");
  // The field starts 20 inside the margin, at 188.96; the tolerance of 0.5 accepts a position
  // rounded to 189.
  EXPECT_NEAR(
      screen->searchTextField->convertRectTo(screen->searchTextField->bounds(), nullptr).origin.x,
      168.96 + 20, 0.5);
}

}  // namespace
}  // namespace apptest::searchmedicationscreentest
