// The option editor in the app as `vantaline` starts it (stand-in on loopback, virtual clock):
// opened from the ECG history for a stored recording, its placeholder and section heights, chips
// moving between the lists by taps, chip sizes, the Save button's state, Cancel, a typed-in option
// added through the pop-up, saved on the stored recording and shown again, and the orientation
// lock when opened from a result screen for the combined monitor.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analytics/AnalyticsClient.h"
#include "ecg/EKGRecordParts.h"
#include "ecg/history/HistoryEKGViewController.h"
#include "ecg/symptoms/EKGOptionsCollectionViewCell.h"
#include "ecg/symptoms/EKGSymptomsAndOtherOptionsViewController.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TextField.h"
#include "shell/AppDelegate.h"
#include "tests/EcgRecordingTestSupport.h"
#include "ui/ErrorView.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "vitals/bloodpressure/diary/ManualSymptomView.h"

namespace apptest::ecgsymptomoptionsscreentest {
namespace {

using vantaline::EKGRecordingAssociatesTypes;
using vantaline::EKGSymptomsAndOtherOptionsViewController;
using Kind = EKGRecordingAssociatesTypes;

// Opens the option editor on one stored recording, known by this UUID, and follows a change from a
// tap to the database. storeRecording() has to come first, as the editor is given just the UUID.
// open() presents the editor from a history screen that is kept between calls, tapChip() and
// addTyped() act as the user, and titles(), saveEnabled() and storedSymptoms() read the outcome.
// Leaving by Cancel keeps the recording as it was, while Save writes the recorded list to it. The
// last test presents the editor without the history screen to look at the orientation lock.
constexpr const char* kUuid = "5b1c2d3e-4f50-4a6b-8c7d-9e0f1a2b3c4d";

// Adds to the recording fixture the steps of a person using the editor. Screens are read after
// settle() or advance(), since presentation and list changes run on the app's virtual time.
class EcgSymptomOptionsScreenTest : public EcgRecordingAppTest {
 protected:
  void SetUp() override {
    EcgRecordingAppTest::SetUp();
    startSignedIn("KVQDeviceTypeMobile");
  }

  // A stored recording, its symptoms list given as (name, typed) pairs.
  static void storeRecording(const std::vector<std::pair<std::string, bool>>& symptoms = {}) {
    EKGRecord record;
    record.setUuid(kUuid);
    // A non-zero sync timestamp makes a save visible: it stays 5 after Cancel and is 0 after Save.
    record.setSyncTimestamp(5);
    record.setUpdatedTimestamp(5);
    // Has nothing to do with the options; it is there to show that saving them leaves other fields
    // of the recording alone.
    record.set(EKGRecord::kVoiceNotes, platform::Value(std::string("file:///voice")));
    // With no symptoms given, the recording gets no categories at all, not an empty list.
    if (!symptoms.empty()) {
      platform::Array list;
      for (const auto& [name, typed] : symptoms)
        list.push_back(platform::Value(platform::Dictionary{{"displayName", platform::Value(name)},
                                                            {"isManual", platform::Value(typed)}}));
      record.setCategories(vantaline::EKGCategories::fromDictionary(
          platform::Value(platform::Dictionary{{"symptoms", platform::Value(std::move(list))}})));
    }
    storeRecord(record);
  }
  static EKGRecord stored() {
    for (const auto& record : storedRecordings())
      if (record.uuid() == kUuid)
        return record;
    // Marks the test as failed but lets it run on with an empty record, because a function that
    // returns a value cannot use ASSERT.
    ADD_FAILURE() << "no stored recording";
    return EKGRecord();
  }
  static std::vector<std::string> storedSymptoms() {
    std::vector<std::string> names;
    // A recording without categories gives an empty list, the same as one with no symptoms in it.
    if (auto categories = stored().categories())
      for (const auto& item : categories->symptoms())
        names.push_back(item.displayName() + (item.isManual() ? "*" : ""));
    return names;
  }

  // Opens the editor as the ECG history's row does, and lets its appearance refresh run.
  std::shared_ptr<EKGSymptomsAndOtherOptionsViewController> open(Kind kind) {
    // The history screen is pushed once per test. Later calls find it on the stack and just
    // present the editor again, so the earlier editor must have been closed.
    if (!history_) {
      history_ = platform::ui::Storyboard::named("History")
                     ->instantiate<vantaline::HistoryEKGViewController>("HistoryEKGViewController");
      // Set before the push, so the screen has its type by the time it is shown.
      history_->viewType = vantaline::EKGViewType::ekg;
      opener_->navigationController()->pushViewController(history_, true);
      app().settle();
    }
    history_->showSymptomsAndOtherOptions(static_cast<int>(kind), kUuid);
    app().settle();
    // The editor is presented inside a navigation controller of its own, so it has to be taken
    // from the top of that one. If nothing suitable is presented the result is null, and callers
    // check for that first.
    auto wrapper = std::dynamic_pointer_cast<platform::ui::NavigationController>(
        history_->navigationController()->presentedViewController());
    if (!wrapper)
      return nullptr;
    return std::dynamic_pointer_cast<EKGSymptomsAndOtherOptionsViewController>(
        wrapper->topViewController());
  }

  static std::vector<std::string> titles(platform::ui::CollectionView& list) {
    std::vector<std::string> out;
    // Lays the list out first, so that cells exist for the rows after a change.
    list.layoutIfNeeded();
    for (int row = 0; row < list.numberOfItemsInSection(0); ++row) {
      auto cell = std::dynamic_pointer_cast<vantaline::EKGOptionsCollectionViewCell>(
          list.cellForItem(platform::ui::IndexPath(0, row)));
      // A row without a chip still adds an entry, which keeps positions in the result equal to
      // rows in the list; tapChip() relies on that.
      out.push_back(cell ? cell->lblTitle->text() : "?");
    }
    return out;
  }
  // A person's tap on the chip with that title.
  void tapChip(platform::ui::CollectionView& list, const std::string& title) {
    // Rows shift with each tap, so the row is looked up by title anew every time.
    auto shown = titles(list);
    auto at = std::find(shown.begin(), shown.end(), title);
    ASSERT_NE(at, shown.end()) << title;
    list.userSelectItem(platform::ui::IndexPath(0, static_cast<int>(at - shown.begin())));
    app().settle();
  }
  static bool saveEnabled(EKGSymptomsAndOtherOptionsViewController& screen) {
    // A missing Save button counts as disabled.
    return screen.saveButton() && screen.saveButton()->isEnabled;
  }
  // Types the name into the pop-up the add button opened and saves it.
  void addTyped(EKGSymptomsAndOtherOptionsViewController& screen, const std::string& name) {
    ASSERT_TRUE(app().tap(screen.btnAddManualOption));
    // The pop-up is not part of the editor's own views; it is whatever message the shared
    // presenter shows now.
    auto popup = std::dynamic_pointer_cast<vantaline::ManualSymptomView>(
        platform::ui::MessagePresenter::shared().current());
    ASSERT_TRUE(popup);
    ASSERT_TRUE(app().type(popup->symptomNameTextField, name));
    ASSERT_TRUE(app().tap(popup->positiveButton));
    // Half a virtual second gives the pop-up time to go away after it was accepted.
    app().advance(0.5);
  }

  // Null until the first open(), then kept for the rest of the test.
  std::shared_ptr<vantaline::HistoryEKGViewController> history_;
};

TEST_F(EcgSymptomOptionsScreenTest, KindTextsPlaceholderAndChipsMovingBetweenTheLists) {
  storeRecording();
  // The first three texts are localization keys, looked up when checked. The last is finished
  // text, because the one for symptoms has a space in front of the localized title.
  struct Case {
    Kind kind;
    const char* title;
    const char* recorded;
    const char* available;
    std::string add;
  } cases[] = {
      {Kind::Symptoms, "symptoms_title", "bp_history_recorded_symptoms",
       "symptom_are_you_experiencing_any_of_these_today_label",
       " " + vantaline::localized("symptoms_not_in_list_button")},
      {Kind::Activities, "def_activities", "recorded_activities_title", "activity_select_title",
       vantaline::localized("ekg_add_activity_manually")},
      {Kind::Diet, "def_diet", "ekg_symptom_diet_header_title", "diet_select_title",
       vantaline::localized("ekg_add_diet_manually")},
      {Kind::Other, "def_others", "ekg_other_options_label",
       "symptom_are_you_experiencing_any_of_these_today_label",
       vantaline::localized("ekg_add_options_manually")},
  };
  for (const auto& c : cases) {
    auto screen = open(c.kind);
    ASSERT_TRUE(screen) << c.title;
    EXPECT_EQ(screen->navigationItem().title, vantaline::localized(c.title));
    // The placeholder and the header of the recorded list carry the same text, though one of them
    // is hidden at a time.
    EXPECT_EQ(screen->lblNorecordedOptionTitle->text(), vantaline::localized(c.recorded));
    EXPECT_EQ(screen->lblRecordedOptionsHeader->text(), vantaline::localized(c.recorded));
    EXPECT_EQ(screen->lblPredefinedOptionsHeader->text(), vantaline::localized(c.available));
    EXPECT_EQ(*screen->btnAddManualOption->titleForState(platform::ui::ControlState::normal),
              c.add);
    // Nothing recorded: the placeholder, 120 high; Save off.
    EXPECT_FALSE(screen->noRecordedOptionsView->isHidden());
    EXPECT_TRUE(screen->recordedOptionsCollectionView->isHidden());
    EXPECT_TRUE(screen->recordedOptionHeaderView->isHidden());
    EXPECT_EQ(screen->recordedViewHeightConstraint->constant(), 120);
    EXPECT_FALSE(saveEnabled(*screen));
    // Closes the editor, so the next kind is presented from the history screen again.
    screen->cancelAction();
    app().settle();
  }

  auto screen = open(Kind::Symptoms);
  ASSERT_TRUE(screen);
  // Taken before any tap and used for both directions, since the list itself shrinks while its
  // chips are moved.
  const auto available = titles(*screen->availableOptionsCollectionView);
  ASSERT_EQ(available.size(), 3u);
  EXPECT_TRUE(std::is_sorted(available.begin(), available.end()));
  // Every option recorded: the available header goes, its section keeps 70.
  for (const auto& title : available)
    tapChip(*screen->availableOptionsCollectionView, title);
  EXPECT_TRUE(screen->availableOptionsHeaderView->isHidden());
  EXPECT_EQ(screen->availableOptionViewHeightConstraint->constant(), 70);
  // Save turns on once the recorded list differs from what was stored, here three options against
  // none.
  EXPECT_TRUE(saveEnabled(*screen));
  EXPECT_TRUE(screen->noRecordedOptionsView->isHidden());
  EXPECT_FALSE(screen->recordedOptionsCollectionView->isHidden());
  // The section follows the height of its chips plus 70: chips 160 high would make it 270 - 40 =
  // 230.
  EXPECT_EQ(screen->recordedViewHeightConstraint->constant(),
            screen->recordedOptionsCollectionView->collectionViewLayout()
                    ->collectionViewContentSize()
                    .height +
                70);
  // Each one tapped back: the placeholder again, Save off again.
  for (const auto& title : available)
    tapChip(*screen->recordedOptionsCollectionView, title);
  EXPECT_FALSE(screen->noRecordedOptionsView->isHidden());
  EXPECT_TRUE(screen->recordedOptionsCollectionView->isHidden());
  EXPECT_EQ(screen->recordedViewHeightConstraint->constant(), 120);
  EXPECT_FALSE(screen->availableOptionsHeaderView->isHidden());
  // With the list back at its stored content there is nothing to save, although six taps were
  // made.
  EXPECT_FALSE(saveEnabled(*screen));
  // Cancel after a change stores nothing.
  tapChip(*screen->availableOptionsCollectionView, available.front());
  EXPECT_TRUE(saveEnabled(*screen));
  ASSERT_TRUE(app().tapBarButton(vantaline::localized("def_cancel")));
  EXPECT_FALSE(history_->navigationController()->presentedViewController());
  EXPECT_TRUE(storedSymptoms().empty());
  // Still the value from storeRecording(), so the recording was not written at all.
  EXPECT_EQ(stored().syncTimestamp(), 5);
}

TEST_F(EcgSymptomOptionsScreenTest, TypedOptionAddedSavedAndShownAgainWithChipSizes) {
  // Starts with one predefined option already recorded, so the editor has to show it on the
  // recorded side at once.
  storeRecording({{vantaline::localized("ekg_option_dizziness"), false}});
  auto screen = open(Kind::Symptoms);
  ASSERT_TRUE(screen);
  EXPECT_EQ(titles(*screen->recordedOptionsCollectionView),
            std::vector<std::string>{vantaline::localized("ekg_option_dizziness")});
  // Long enough not to fit one column, which the chip sizes below depend on.
  const std::string wide = "Tightness across the upper chest";
  addTyped(*screen, wide);
  EXPECT_FALSE(platform::ui::MessagePresenter::shared().current());
  EXPECT_TRUE(saveEnabled(*screen));
  auto recorded = titles(*screen->recordedOptionsCollectionView);
  ASSERT_EQ(recorded.size(), 2u);
  // A typed option goes to the end of the recorded list.
  EXPECT_EQ(recorded.back(), wide);

  // A short title takes a column, a title wider than a column the whole row; 80 high.
  auto& list = *screen->recordedOptionsCollectionView;
  const double row = list.bounds().width();
  auto shortChip = list.cellForItem(platform::ui::IndexPath(0, 0));
  auto wideChip = list.cellForItem(platform::ui::IndexPath(0, 1));
  ASSERT_TRUE(shortChip && wideChip);
  // Two columns share the row with a gap of 10, and fractions are cut off: a row of 375 gives (375
  // - 10) / 2 = 182.5, so 182.
  EXPECT_EQ(shortChip->frame().width(), std::trunc((row - 10) / 2));
  EXPECT_EQ(wideChip->frame().width(), std::trunc(row));
  EXPECT_EQ(shortChip->frame().height(), 80);
  EXPECT_EQ(wideChip->frame().height(), 80);
  EXPECT_EQ(shortChip->frame().minY(), 0);
  // The wide chip does not fit beside the short one and starts a new line right under it, at 80,
  // with no space between the lines.
  EXPECT_EQ(wideChip->frame().minY(), 80);

  // Adding the same name again (other letter case) is refused inside the pop-up.
  ASSERT_TRUE(app().tap(screen->btnAddManualOption));
  auto popup = std::dynamic_pointer_cast<vantaline::ManualSymptomView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->titleMessageLabel->text(), vantaline::localized("ekg_symptom_name"));
  EXPECT_EQ(popup->symptomNameTextField->placeholder(), vantaline::localized("ekg_symptom_name"));
  // Differs from the recorded name in letter case alone.
  ASSERT_TRUE(app().type(popup->symptomNameTextField, "tightness ACROSS the upper chest"));
  ASSERT_TRUE(app().tap(popup->positiveButton));
  // The very same pop-up must still be shown, now with its error, so the name can be corrected.
  EXPECT_EQ(platform::ui::MessagePresenter::shared().current(), popup);
  EXPECT_FALSE(popup->errorView->isHidden());
  // Leaves the pop-up without adding anything; the count below is still 2.
  ASSERT_TRUE(app().tap(popup->destructiveButton));
  app().advance(0.5);
  EXPECT_EQ(titles(*screen->recordedOptionsCollectionView).size(), 2u);

  const auto gallery = platform::testing::fixturesFolder().parent_path() / "gallery";
  // Creates the folder if needed and does nothing when it is already there.
  std::filesystem::create_directories(gallery);
  ASSERT_TRUE(platform::ui::snapshot(gallery / "EcgSymptomOptions-Recorded.png"));

  auto saved = app().tapBarButton(vantaline::localized("def_save"));
  // The error text is read only on failure, as a successful result has none to give.
  ASSERT_TRUE(saved) << (saved ? "" : saved.error().description());
  EXPECT_FALSE(history_->navigationController()->presentedViewController());
  // The order of the chips is kept, and the star shows that just the second one is stored as typed
  // in.
  EXPECT_EQ(storedSymptoms(),
            (std::vector<std::string>{vantaline::localized("ekg_option_dizziness"), wide + "*"}));
  // Went from 5 to 0 with the save.
  EXPECT_EQ(stored().syncTimestamp(), 0);
  EXPECT_EQ(stored().voiceNotes(), "file:///voice");

  // Shown again; the typed chip tapped in the recorded list goes away, not to the other list.
  screen = open(Kind::Symptoms);
  ASSERT_TRUE(screen);
  EXPECT_EQ(titles(*screen->recordedOptionsCollectionView).back(), wide);
  // The editor now compares with the recording as saved, so reopening it does not count as a
  // change.
  EXPECT_FALSE(saveEnabled(*screen));
  tapChip(*screen->recordedOptionsCollectionView, wide);
  EXPECT_EQ(titles(*screen->recordedOptionsCollectionView).size(), 1u);
  const auto available = titles(*screen->availableOptionsCollectionView);
  // A predefined option would return to the available list. A typed one has no place there, so
  // after this tap it is in neither list.
  EXPECT_EQ(std::find(available.begin(), available.end(), wide), available.end());
  // Removing an option is a change to save, just as adding one is.
  EXPECT_TRUE(saveEnabled(*screen));
}

TEST_F(EcgSymptomOptionsScreenTest, OpenedFromAResultScreenForTheCombinedMonitorLocksLandscape) {
  storeRecording();
  auto delegate = std::dynamic_pointer_cast<vantaline::AppDelegate>(
      platform::ui::Application::shared().delegate());
  ASSERT_TRUE(delegate);
  // Replaces the device type given in SetUp(), under the same e-mail. It is stored before the
  // editor is created, so the editor finds it.
  vantaline::UserEKGSettings settings;
  settings.setEmailAddress(kEmail);
  settings.setDeviceType("KVQDeviceTypeTessaroOne");
  storeRecord(settings);
  // Runs the same steps with and without the flag, to show that the device type alone does not
  // turn the lock.
  for (bool fromResult : {false, true}) {
    // Puts the lock back to a known value in each round, so landscape at the end can come only
    // from the editor opened in it.
    delegate->setOrientationLock(platform::ui::InterfaceOrientationMask::portrait);
    auto screen = platform::ui::Storyboard::named("EKGRecording")
                      ->instantiate<EKGSymptomsAndOtherOptionsViewController>(
                          "EKGSymptomsAndOtherOptionsViewController");
    ASSERT_TRUE(screen);
    // Both values are set before the editor is presented, so they are in place when its view
    // appears.
    screen->viewModel->ekgUUID = kUuid;
    screen->navigateFromResultScreen = fromResult;
    auto flow = vantaline::BaseNavigationController::make(screen);
    opener_->navigationController()->present(flow, false);
    app().settle();
    EXPECT_EQ(delegate->orientationLock(), fromResult
                                               ? platform::ui::InterfaceOrientationMask::landscape
                                               : platform::ui::InterfaceOrientationMask::portrait);
    // Holds in both rounds: the allowed direction comes from the delegate's lock, not from the
    // editor refusing to rotate.
    EXPECT_TRUE(screen->shouldAutorotate());
    // Closes the editor, so the opener is free to present the next one.
    screen->cancelAction();
    app().settle();
  }
}

}  // namespace
}  // namespace apptest::ecgsymptomoptionsscreentest
