// The diary of one reading, started by the whole app against the web-service stand-in on the
// virtual clock: the notes rule, the change lists and their write, the keyboard, Save and Cancel
// in both modes, a database that does not open, and the symptom and consumed panels' grids on the
// phone and the tablet. The tabs are drawn to build/app/gallery/MyDiary-*.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AnalyticsTestSupport.h"
#include "base/AnalyticsEvents.h"
#include "data/Weight.h"
#include "platform/db/Configuration.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/FeedbackGenerator.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "sync/SynchronizationManager.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/BloodPressureWithQuorel.h"
#include "vitals/bloodpressure/UserDailyTags.h"
#include "vitals/bloodpressure/diary/BloodPressureOnboardingViewController.h"
#include "vitals/bloodpressure/diary/ManualSymptomView.h"
#include "vitals/bloodpressure/diary/MyDiaryViewController.h"
#include "vitals/bloodpressure/diary/MyDiaryViews.h"
#include "vitals/bloodpressure/diary/SymptomCollectionViewCell.h"
#include "vitals/bloodpressure/diary/TagADayViewModel.h"
#include "vitals/bloodpressure/diary/TellUsAboutYourViewController.h"
#include "vitals/weight/WeightDataManager.h"

namespace apptest::mydiary {
namespace {

namespace fs = std::filesystem;
using vantaline::MyDiaryViewController;
using vantaline::TagADayViewModel;
using vantaline::UserDailyTags;

constexpr const char* kEmail = "pat.jones@example.org";
constexpr int64_t kReadingStart = 1736330000000;

fs::path gallery(const std::string& name) {
  const fs::path folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  fs::create_directories(folder);
  return folder / ("MyDiary-" + name + ".png");
}

// The five cases of the notes rule: proposed text, compared text, whether an item was toggled,
// and what is decided.
TEST(MyDiaryNotesRuleTest, TheFiveCasesOfTheLimit) {
  using D = MyDiaryViewController::NotesDecision;
  const std::string at200(200, 'a');
  const std::string at201(201, 'a');
  const std::string at250(250, 'a');
  struct Case {
    const char* name;
    std::string proposed, compared;
    bool hasAnyUpdate;
    D expected;
  };
  const Case cases[] = {
      {"stored text typed back", "old", "old", false, {true, false}},
      {"stored text typed back after a toggle", "old", "old", true, {true, true}},
      {"both within", "olde", "old", false, {true, true}},
      {"the 201st character", at201, at200, false, {false, std::nullopt}},
      {"the 201st character after a toggle", at201, at200, true, {false, true}},
      {"a long note shortened to 200", at200, at250, false, {true, true}},
      {"a long note still long", at201, at250, false, {true, false}},
      {"a long note still long after a toggle", at201, at250, true, {true, true}},
      // A family emoji (seven code points) counts one character.
      {"characters, not bytes",
       std::string(199, 'a') + "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9",
       "",
       false,
       {true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MyDiaryViewController::decideNotesEdit(c.proposed, c.compared, 200, c.hasAnyUpdate),
              c.expected);
  }
}

class MyDiaryScreenTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    platform::TimeZone::setDefault(platform::TimeZone::create("Europe/Berlin"));
    platform::Clock::virtualClock()->setWallTime(platform::Date(1736337600.0));
    savedAction_ = vantaline::analyticsEvents().action;
    vantaline::analyticsEvents().action = [this](const std::string& a, const std::string& s) {
      actions_.push_back(a + " @" + s);
    };
    standIn_ = startStandIn();
  }
  void TearDown() override {
    platform::RunLoop::main().runUntilIdle();
    standIn_.reset();
    vantaline::analyticsEvents().action = savedAction_;
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::TimeZone::setDefault(std::nullopt);
    platform::Bundle::setResourceRoot({});
    AnalyticsAppTest::TearDown();
  }
  // The app as it starts, signed in at the stand-in as a user keeping data in the cloud.
  std::shared_ptr<vantaline::AppDelegate> launchSignedIn(
      const std::function<void(vantaline::UserProfile&)>& tweak = nullptr) {
    auto delegate = vantaline::launchApplication();
    selectCountry("US");
    signInAtStandIn(*standIn_, kEmail, "Secret#Pass-42");
    signIn(kEmail, "0a1b-2c3d-4e5f", [&](vantaline::UserProfile& profile) {
      profile.setCountry(std::string("US"));
      profile.setCloudOpt(true);
      profile.setIsSynced(true);
      if (tweak)
        tweak(profile);
    });
    auto feature = std::dynamic_pointer_cast<vantaline::CloudUser>(
        vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
    EXPECT_TRUE(feature);
    if (feature) {
      feature->isRegionCloudCapable = true;
      feature->cloudUserFromProfile = true;
    }
    app().advance(2);
    return delegate;
  }
  // The shipped resources with the region's symptom flag switched off, reloaded for "US".
  void symptomsOffRegion() {
    auto resources = shippedResourcesWithRegion("diary", [](platform::Dictionary& region) {
      platform::Dictionary display = *region.get("DISPLAY_CONFIGURATION").asDictionary();
      display.set("SYMPTOMS_FEATURE", false);
      region.set("DISPLAY_CONFIGURATION", display);
    });
    platform::Bundle::setResourceRoot(resources);
    selectCountry("US");
    vantaline::RegionSettingsManager::shared().loadRegionSettings("US");
  }
  // The diary from its storyboard, presented as the dashboard presents it.
  std::shared_ptr<MyDiaryViewController> presentDiary(
      const std::function<void(MyDiaryViewController&)>& fill) {
    auto diary = platform::ui::Storyboard::named("MyDiary")->instantiate<MyDiaryViewController>(
        "MyDiaryViewController");
    EXPECT_TRUE(diary);
    if (!diary)
      return nullptr;
    fill(*diary);
    root_ = std::make_shared<platform::ui::ViewController>();
    app().show(root_);
    auto navigation = std::make_shared<vantaline::BaseNavigationController>();
    navigation->setViewControllers({diary}, false);
    root_->present(navigation, false);
    app().settle();
    return diary;
  }
  static vantaline::BloodPressure bloodPressure(int64_t start, const std::string& notes) {
    vantaline::BloodPressure reading;
    reading.setStartDate(start);
    reading.setTimeZone("3600");
    reading.updateMeasurementLocalDate();
    reading.setSystolic(128);
    reading.setDiastolic(82);
    reading.setPulse(64);
    reading.setNotes(notes);
    reading.setUpdatedTimestamp(1736000000000);
    return reading;
  }
  static std::optional<vantaline::BloodPressure> stored(int64_t start) {
    auto database = platform::db::Database::open();
    if (!database)
      return std::nullopt;
    return vantaline::BloodPressure::findReading(start, true, **database);
  }
  std::vector<std::string> posts() const {
    std::vector<std::string> found;
    for (const auto& entry : standIn_->journal())
      if (entry.method == "POST" && entry.path != "/user" &&
          entry.path.find("login") == std::string::npos)
        found.push_back(entry.path);
    return found;
  }
  static bool saveEnabled(const MyDiaryViewController& diary) {
    return diary.saveButton->isEnabled() && diary.saveButton->alpha() == 1.0;
  }
  static void typeAtEnd(MyDiaryViewController& diary, const std::string& text) {
    diary.myDiaryNotesView->notesTextView->replaceCharacters(
        {diary.myDiaryNotesView->notesTextView->text().size(), 0}, text);
  }

  // Scrolls a diary panel until the part shows, as the user does before touching it.
  template <class Panel>
  static void reveal(Panel& view, const platform::ui::View& part) {
    view.layoutIfNeeded();
    view.scrollView->scrollRectToVisible(part.convertRectTo(part.bounds(), view.scrollView.get()),
                                         false);
    view.layoutIfNeeded();
  }
  // The chip of that title in either grid of a diary panel, if it shows.
  template <class Panel>
  static std::shared_ptr<vantaline::SymptomCollectionViewCell> chipOf(Panel& view,
                                                                      const std::string& title) {
    view.layoutIfNeeded();
    for (const auto& grid :
         {view.todaysSymptomsCollectionView, view.defaultSymptomsCollectionView}) {
      if (grid->isHidden())
        continue;
      grid->layoutIfNeeded();
      for (int section = 0; section < grid->numberOfSections(); ++section)
        for (int row = 0; row < grid->numberOfItemsInSection(section); ++row) {
          auto cell = std::dynamic_pointer_cast<vantaline::SymptomCollectionViewCell>(
              grid->cellForItem({section, row}));
          if (cell && cell->shownTitle() == title)
            return cell;
        }
    }
    return nullptr;
  }
  // Taps the chip of that title.
  template <class Panel>
  bool tapChip(Panel& view, const std::string& title) {
    auto cell = chipOf(view, title);
    if (!cell)
      return false;
    reveal(view, *cell);
    return app().tap(cell).has_value();
  }
  // Adds a name through the panel's add row and its pop-up.
  template <class Panel>
  bool addName(Panel& view, const std::string& name) {
    reveal(view, *view.addSymptomView);
    if (!app().tap(view.addSymptomView))
      return false;
    app().advance(0.5);
    auto popup = std::dynamic_pointer_cast<vantaline::ManualSymptomView>(
        platform::ui::MessagePresenter::shared().current());
    if (!popup || !app().type(popup->symptomNameTextField, name) ||
        !app().tap(popup->positiveButton))
      return false;
    app().advance(0.5);
    return platform::ui::MessagePresenter::shared().current() != popup;
  }

  std::function<void(const std::string&, const std::string&)> savedAction_;
  std::vector<std::string> actions_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<platform::ui::ViewController> root_;
};

// A blood-pressure diary: notes on the reading handed in, toggles on the latest valid reading in
// tap order (twice is twice, the last state wins), the tabs, the keyboard and the upload.
TEST_F(MyDiaryScreenTest, ABloodPressureDiarySavesNotesAndTogglesAndUploads) {
  auto delegate = launchSignedIn();
  symptomsOffRegion();
  auto older = bloodPressure(kReadingStart - 86400000, "old note");
  storeRecord(older);
  auto latest = bloodPressure(kReadingStart, "");
  storeRecord(latest);
  auto diary = presentDiary([&](MyDiaryViewController& d) {
    d.bloodPressure = older;
    d.currentTileIndex = MyDiaryViewController::bloodPressureTile;
  });
  ASSERT_TRUE(diary);
  EXPECT_EQ(diary->navigationItem().title, vantaline::localized("bp_my_diary"));
  // The header names the screen beside its Cancel.
  ASSERT_TRUE(diary->navigationController());
  EXPECT_EQ(diary->navigationController()->navigationBar()->titleLabel()->text(), "My diary");
  EXPECT_GT(diary->navigationController()->navigationBar()->titleLabel()->frame().size.width, 0);
  EXPECT_EQ(diary->myDiaryNotesView->notesTextView->text(), "old note");
  EXPECT_TRUE(diary->myDiaryNotesView->notesTextView->isFirstResponder());
  EXPECT_FALSE(diary->saveButton->isEnabled());
  EXPECT_EQ(diary->saveButton->alpha(), 0.5);
  EXPECT_TRUE(diary->symptomsView->isHidden());
  EXPECT_TRUE(diary->consumedView->isHidden());
  EXPECT_FALSE(diary->mySymtomsButton->isHidden());
  ASSERT_TRUE(diary->currentReading);
  EXPECT_EQ(diary->currentReading->startDate(), kReadingStart) << "bound to the latest reading";

  // Typing the stored note back disables Save again.
  typeAtEnd(*diary, "!");
  EXPECT_TRUE(saveEnabled(*diary));
  diary->myDiaryNotesView->notesTextView->replaceCharacters({8, 1}, "");
  EXPECT_FALSE(diary->saveButton->isEnabled());
  typeAtEnd(*diary, " after coffee");
  EXPECT_TRUE(saveEnabled(*diary));
  ASSERT_TRUE(platform::ui::snapshot(*app().window(), gallery("notes")));
  // Save keeps its distance below the note box, the keyboard open (as here) or closed.
  auto saveGap = [&] {
    diary->view()->layoutIfNeeded();
    return diary->saveButton->frame().minY() - diary->myDiaryNotesView->frame().maxY();
  };
  EXPECT_EQ(saveGap(), 30);
  EXPECT_GE(diary->myDiaryNotesView->frame().size.height, 100);

  // The keyboard: with its end frame the button follows it, without only the spacing changes.
  diary->buttonBottomContain->setConstant(1);
  platform::NotificationCenter::defaultCenter().post(platform::ui::keyboardWillShowNotification);
  app().settle();
  EXPECT_EQ(diary->buttonBottomContain->constant(), 1);
  EXPECT_EQ(diary->bottomButtonConstraints->constant(), 30);
  platform::NotificationCenter::defaultCenter().post(platform::ui::keyboardWillHideNotification);
  app().settle();
  EXPECT_EQ(diary->buttonBottomContain->constant(), 26);
  EXPECT_EQ(diary->bottomButtonConstraints->constant(), 280);
  EXPECT_EQ(saveGap(), 280);
  EXPECT_GE(diary->myDiaryNotesView->frame().size.height, 100);

  ASSERT_TRUE(app().tap(diary->mySymtomsButton));
  EXPECT_FALSE(diary->symptomsView->isHidden());
  EXPECT_TRUE(diary->myDiaryNotesView->isHidden());
  EXPECT_FALSE(diary->hideSymptomsUnderlineView->isHidden());
  EXPECT_TRUE(diary->hideNotesUnderlineView->isHidden());
  EXPECT_EQ(diary->notesButton->backgroundColor(), vantaline::colorFromHexString("#EFF5FA", 1));
  ASSERT_TRUE(platform::ui::snapshot(*app().window(), gallery("symptoms")));
  ASSERT_TRUE(app().tap(diary->whatIConsumedButton));
  EXPECT_FALSE(diary->consumedView->isHidden());
  EXPECT_TRUE(diary->symptomsView->isHidden());
  ASSERT_TRUE(platform::ui::snapshot(*app().window(), gallery("consumed")));
  // The option tiles stand in columns: each row's tiles start where the row above starts its.
  {
    auto grid = diary->consumedView->defaultSymptomsCollectionView;
    ASSERT_TRUE(grid);
    auto* layout = grid->collectionViewLayout().get();
    const int count = grid->numberOfItemsInSection(0);
    ASSERT_EQ(count, 6);
    for (int item = 3; item < count; ++item)
      EXPECT_EQ(layout->layoutAttributesForItem({0, item})->frame.minX(),
                layout->layoutAttributesForItem({0, item - 3})->frame.minX())
          << "tile " << item;
  }
  EXPECT_EQ(actions_, (std::vector<std::string>{"BP_TODAY_SYMPTOMS_ACTION @MY_DIARY_SCREEN",
                                                "BP_TODAY_TAGS_ACTION @MY_DIARY_SCREEN"}));

  // The chips of the two views: dizziness twice, headache once, a typed symptom, salt.
  auto chip = [&](const auto& view, const std::string& title) { return tapChip(*view, title); };
  ASSERT_TRUE(app().tap(diary->mySymtomsButton));
  const std::string dizziness = vantaline::localized("symptom_dizziness");
  ASSERT_TRUE(chip(diary->symptomsView, dizziness));
  ASSERT_TRUE(chip(diary->symptomsView, dizziness));
  ASSERT_TRUE(chip(diary->symptomsView, vantaline::localized("symptom_headache")));
  // The add row opens the name pop-up; its name joins the typed symptoms.
  reveal(*diary->symptomsView, *diary->symptomsView->addSymptomView);
  ASSERT_TRUE(app().tap(diary->symptomsView->addSymptomView));
  app().advance(0.5);
  auto popup = std::dynamic_pointer_cast<vantaline::ManualSymptomView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(popup);
  ASSERT_TRUE(app().type(popup->symptomNameTextField, "Nausea"));
  ASSERT_TRUE(app().tap(popup->positiveButton));
  app().advance(0.5);
  EXPECT_NE(platform::ui::MessagePresenter::shared().current(), popup);
  EXPECT_FALSE(diary->symptomsView->addManualItem("nausea")) << "listed already";
  ASSERT_TRUE(platform::ui::snapshot(*app().window(), gallery("symptoms-chosen")));
  // The offered chips left after a choice keep their columns: a short last row starts under the
  // first column and its chips stand side by side, with no hole where a middle chip belongs.
  {
    auto& grid = *diary->symptomsView->defaultSymptomsCollectionView;
    auto* layout = grid.collectionViewLayout().get();
    const int count = grid.numberOfItemsInSection(0);
    ASSERT_GT(count, 3);
    ASSERT_NE(count % 3, 0) << "the fixture leaves a short last row";
    for (int item = count - count % 3; item < count; ++item)
      EXPECT_EQ(layout->layoutAttributesForItem({0, item})->frame.minX(),
                layout->layoutAttributesForItem({0, item % 3})->frame.minX())
          << "chip " << item;
  }
  // A chosen chip's picture reads on its blue: it is drawn in white.
  {
    auto& grid = *diary->symptomsView->todaysSymptomsCollectionView;
    int chosen = 0;
    for (int row = 0; row < grid.numberOfItemsInSection(0); ++row) {
      auto cell = std::dynamic_pointer_cast<vantaline::SymptomCollectionViewCell>(
          grid.cellForItem({0, row}));
      if (!cell || cell->shownTitle() != vantaline::localized("symptom_headache"))
        continue;
      ++chosen;
      const auto& picture = cell->symptomImageView->image();
      ASSERT_TRUE(picture);
      EXPECT_EQ(picture->renderingMode(), platform::graphics::ImageRenderingMode::alwaysTemplate);
      EXPECT_EQ(cell->symptomImageView->tintColor(), vantaline::colorFromHexString("#FFFFFF", 1));
    }
    EXPECT_EQ(chosen, 1);
  }
  ASSERT_TRUE(app().tap(diary->whatIConsumedButton));
  ASSERT_TRUE(chip(diary->consumedView, vantaline::localized("consumed_salty_food")));
  ASSERT_TRUE(platform::ui::snapshot(*app().window(), gallery("consumed-chosen")));
  ASSERT_EQ(diary->selectedSymptoms.size(), 3u);
  EXPECT_TRUE(diary->selectedSymptoms[0].selected);
  EXPECT_FALSE(diary->selectedSymptoms[1].selected) << "the second tap is the last state";
  ASSERT_EQ(diary->selectedSymptomsManual.size(), 1u);
  EXPECT_EQ(diary->selectedSymptomsManual[0].title, "Nausea");
  ASSERT_TRUE(app().tap(diary->saveButton));
  settleRunLoop(app());
  EXPECT_FALSE(root_->presentedViewController());

  auto notes = stored(older.startDate());
  ASSERT_TRUE(notes);
  EXPECT_EQ(notes->notes(), "old note after coffee");
  EXPECT_TRUE(notes->symptomsDictionary().empty()) << "toggles go to the latest reading";
  auto toggled = stored(kReadingStart);
  ASSERT_TRUE(toggled);
  // The cloud's copy, which came back after the upload, names only what is ticked.
  std::set<std::string> ticked;
  for (const auto& entry : toggled->normalSymptoms())
    if (entry.isSelected())
      ticked.insert(entry.key());
  EXPECT_EQ(ticked, std::set<std::string>{"headache"}) << "dizziness was ticked off again";
  ASSERT_EQ(toggled->manualSymptoms().size(), 1u);
  EXPECT_TRUE(
      vantaline::BloodPressure::manualKeyMatches(toggled->manualSymptoms()[0].key(), "Nausea"));
  EXPECT_EQ(toggled->consumedDictionary(), (platform::Dictionary{{"salt", platform::Value(1)}}));
  EXPECT_EQ(posts(), std::vector<std::string>{"/v2/sync/bp"}) << "the reading goes up once";
}

// Notes and symptoms changed in sequences in which a later edit undoes or overrides an earlier
// one. The diary counts every symptom tap as a change, so a tap undone by another keeps Save
// enabled and stores the last state (nothing ticked); notes typed back to the stored text count
// only with such a tap. Save stores what the diary shows, Cancel stores nothing.
TEST_F(MyDiaryScreenTest, SaveFollowsTheNotesAndSymptomsAfterEverySequence) {
  auto delegate = launchSignedIn();
  symptomsOffRegion();
  const std::string dizziness = vantaline::localized("symptom_dizziness");
  const std::string headache = vantaline::localized("symptom_headache");
  using Step = std::function<void(MyDiaryViewController&)>;
  const auto type = [](const char* text) {
    return Step([text](MyDiaryViewController& d) { typeAtEnd(d, text); });
  };
  const auto retype = [](const char* text) {
    return Step([text](MyDiaryViewController& d) {
      auto& notes = *d.myDiaryNotesView->notesTextView;
      notes.replaceCharacters({0, notes.text().size()}, text);
    });
  };
  const auto tap = [this](const std::string& title) {
    return Step([this, title](MyDiaryViewController& d) {
      ASSERT_TRUE(app().tap(d.mySymtomsButton));
      ASSERT_TRUE(tapChip(*d.symptomsView, title)) << title;
      ASSERT_TRUE(app().tap(d.notesButton));
    });
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    bool changed;
    const char* notes = "kept";
    std::map<std::string, bool> symptoms = {};
  };
  const std::vector<Case> cases{
      {"notes typed, then the stored ones typed back", {type(" more"), retype("kept")}, false},
      {"dizziness on and off again", {tap(dizziness), tap(dizziness)}, true, "kept", {}},
      {"dizziness on, notes typed, then the stored ones typed back",
       {tap(dizziness), type("!"), retype("kept")},
       true,
       "kept",
       {{"dizziness", true}}},
      {"notes replaced, headache on, dizziness on",
       {retype("after coffee"), tap(headache), tap(dizziness)},
       true,
       "after coffee",
       {{"dizziness", true}, {"headache", true}}},
  };
  for (const bool save : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (save ? ", Save" : ", Cancel"));
      auto latest = bloodPressure(kReadingStart, "kept");
      storeRecord(latest);
      auto diary = presentDiary([&](MyDiaryViewController& d) {
        d.bloodPressure = latest;
        d.currentTileIndex = MyDiaryViewController::bloodPressureTile;
      });
      ASSERT_TRUE(diary);
      const bool failedBefore = HasFatalFailure();
      for (const Step& step : c.steps)
        step(*diary);
      ASSERT_EQ(HasFatalFailure(), failedBefore) << "a step did not reach its control";
      EXPECT_EQ(saveEnabled(*diary), c.changed);
      if (save && c.changed)
        ASSERT_TRUE(app().tap(diary->saveButton));
      else
        ASSERT_TRUE(app().tapBarButton(vantaline::localized("def_cancel")));
      settleRunLoop(app());
      EXPECT_FALSE(root_->presentedViewController());
      auto reading = stored(kReadingStart);
      ASSERT_TRUE(reading);
      const bool stores = save && c.changed;
      EXPECT_EQ(reading->notes(), stores ? c.notes : "kept");
      // The ticked symptoms: an unticked entry and no entry mean the same, and the cloud's copy
      // that comes back after the upload keeps only the ticked ones.
      std::map<std::string, bool> symptoms;
      for (const auto& entry : reading->normalSymptoms())
        if (entry.isSelected())
          symptoms[entry.key()] = true;
      const std::map<std::string, bool> none;
      EXPECT_EQ(symptoms, stores ? c.symptoms : none);
      EXPECT_TRUE(reading->manualSymptoms().empty());
      EXPECT_EQ(reading->systolic(), 128);
      EXPECT_EQ(reading->diastolic(), 82);
      EXPECT_EQ(reading->pulse(), 64);
    }
}

// The symptom panel's two grids as the user fills them: which grid a chip is in, where it sits
// (short rows centred, typed names in wide chips), how high each grid is, the nothing-noted line,
// the border and the add row; every redraw is counted.
TEST_F(MyDiaryScreenTest, TheSymptomGridsFollowWhatIsNoted) {
  auto delegate = launchSignedIn(
      [](vantaline::UserProfile& profile) { profile.setCountry(std::string("de")); });
  symptomsOffRegion();
  optIn();
  auto latest = bloodPressure(kReadingStart, "");
  storeRecord(latest);
  auto diary = presentDiary([&](MyDiaryViewController& d) {
    d.bloodPressure = latest;
    d.currentTileIndex = MyDiaryViewController::bloodPressureTile;
  });
  ASSERT_TRUE(diary);
  ASSERT_TRUE(app().tap(diary->mySymtomsButton));
  auto& view = *diary->symptomsView;
  view.layoutIfNeeded();
  auto& noted = *view.todaysSymptomsCollectionView;
  auto& offered = *view.defaultSymptomsCollectionView;
  const double screenWidth = platform::ui::Screen::main().bounds().width();
  EXPECT_DOUBLE_EQ(view.todaysSymptomsView->frame().width(), 0.9 * screenWidth);
  EXPECT_DOUBLE_EQ(view.defaultSymptomsView->frame().width(), 0.9 * screenWidth);
  const double W = noted.bounds().width();
  const double w = (W - 4) / 3;
  ASSERT_GT(w, 0);
  EXPECT_DOUBLE_EQ(offered.bounds().width(), W);
  ASSERT_EQ(view.accessibilityElements.size(), 3u);
  EXPECT_EQ(view.accessibilityElements[0].lock(), view.todaysSymptomsView);
  EXPECT_EQ(view.accessibilityElements[1].lock(), view.defaultSymptomsView);
  EXPECT_EQ(view.accessibilityElements[2].lock(),
            std::static_pointer_cast<platform::ui::View>(view.addSymptomLabel));
  EXPECT_EQ(view.todaysSymptomsLabel->text(), vantaline::localized("symptoms_today"));

  // Nothing noted: the line in place of the grid, the light border, every symptom offered.
  EXPECT_TRUE(noted.isHidden());
  EXPECT_EQ(view.todaysSymptomsCollectionViewHeightConstraint->constant(), 50);
  EXPECT_FALSE(view.noDiscomfortLabel->isHidden());
  EXPECT_EQ(view.noDiscomfortLabel->text(),
            vantaline::localized("symptom_you_have_not_noted_any_discomfort_today_label"));
  EXPECT_EQ(view.todaysSymptomsView->layer()->borderColor,
            vantaline::colorFromHexString("EFF5FA", 1));
  EXPECT_EQ(view.defaultSymptomsCollectionViewHeightConstraint->constant(), 2 * 92 + 2);
  EXPECT_DOUBLE_EQ(offered.frame().height(), 2 * 92 + 2);

  const auto title = [](const char* key) { return vantaline::localized(key); };
  const auto redraws = [&] {
    const auto names = eventNames();
    return std::count(names.begin(), names.end(), "BP_TODAY_SYMPTOMS_ACTION");
  };
  using Rect = platform::ui::Rect;
  struct Step {
    const char* name;
    std::function<bool()> act;
    std::vector<int> sections;  // items of each section of the noted grid
    double height;              // of the noted grid
    std::vector<std::pair<platform::ui::IndexPath, Rect>> chips;  // where chips of it sit
    bool addRowShown;
    bool offeredShown;
  };
  const std::vector<Step> steps{
      {"four ticked: a row of three, one centred",
       [&] {
         for (const char* key :
              {"symptom_dry_cough", "symptom_headache", "symptom_dizziness", "symptom_palpitation"})
           if (!tapChip(view, title(key)))
             return false;
         return true;
       },
       {3, 1},
       2 * 90 + 3 * 2,
       // The row of three equal chips spreads to both edges, as every row of the offered grid.
       {{{0, 2}, Rect(W - w, 2, w, 90)}, {{1, 0}, Rect((W - w) / 2, 94, w, 90)}},
       true,
       true},
      {"three ticked and a typed name: the name fills the row",
       [&] { return tapChip(view, title("symptom_palpitation")) && addName(view, "Nausea"); },
       {3, 1},
       90 + 50 + 3 * 2,
       {{{1, 0}, Rect(1, 94, 3 * w + 2, 50)}},
       true,
       true},
      {"two ticked and a typed name: the name is two chips wide, centred",
       [&] { return tapChip(view, title("symptom_dizziness")); },
       {2, 1},
       90 + 50 + 3 * 2,
       {{{0, 0}, Rect((W - (2 * w + 1)) / 2, 2, w, 90)},
        {{1, 0}, Rect((W - (2 * w + 1)) / 2, 94, 2 * w + 1, 50)}},
       true,
       true},
      {"three typed names: no add row",
       [&] { return addName(view, "Chills") && addName(view, "Fever"); },
       {2, 3},
       90 + 3 * 50 + 5 * 2,
       {{{1, 2}, Rect((W - (2 * w + 1)) / 2, 94 + 2 * 52, 2 * w + 1, 50)}},
       false,
       true},
      {"a tapped typed name leaves",
       [&] { return tapChip(view, "Chills"); },
       {2, 2},
       90 + 2 * 50 + 4 * 2,
       {},
       true,
       true},
      {"all six ticked: nothing offered",
       [&] {
         for (const char* key : {"symptom_dizziness", "symptom_palpitation", "symptom_hot_flash",
                                 "symptom_swollenness"})
           if (!tapChip(view, title(key)))
             return false;
         return true;
       },
       {3, 3, 2},
       2 * 90 + 2 * 50 + 5 * 2,
       {{{2, 1}, Rect(1, 2 * 92 + 2 + 52, 3 * w + 2, 50)}},
       true,
       false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const auto before = redraws();
    ASSERT_TRUE(step.act());
    EXPECT_GT(redraws(), before);
    view.layoutIfNeeded();
    noted.layoutIfNeeded();
    EXPECT_FALSE(noted.isHidden());
    EXPECT_TRUE(view.noDiscomfortLabel->isHidden());
    EXPECT_EQ(view.todaysSymptomsView->layer()->borderColor,
              vantaline::colorFromHexString("B0BECC", 1));
    std::vector<int> sections;
    for (int section = 0; section < noted.numberOfSections(); ++section)
      sections.push_back(noted.numberOfItemsInSection(section));
    EXPECT_EQ(sections, step.sections);
    EXPECT_DOUBLE_EQ(view.todaysSymptomsCollectionViewHeightConstraint->constant(), step.height);
    EXPECT_DOUBLE_EQ(noted.frame().height(), step.height);
    for (const auto& [at, frame] : step.chips) {
      auto cell = noted.cellForItem(at);
      ASSERT_TRUE(cell) << at.section << "," << at.row;
      EXPECT_NEAR(cell->frame().minX(), frame.minX(), 1e-6) << at.section << "," << at.row;
      EXPECT_NEAR(cell->frame().minY(), frame.minY(), 1e-6) << at.section << "," << at.row;
      EXPECT_NEAR(cell->frame().width(), frame.width(), 1e-6) << at.section << "," << at.row;
      EXPECT_NEAR(cell->frame().height(), frame.height(), 1e-6) << at.section << "," << at.row;
    }
    EXPECT_EQ(!view.addSymptomView->isHidden(), step.addRowShown);
    EXPECT_EQ(!view.defaultSymptomsView->isHidden(), step.offeredShown);
    if (step.offeredShown) {
      const auto left = offered.numberOfItemsInSection(0);
      EXPECT_DOUBLE_EQ(offered.frame().height(), ((left + 2) / 3) * 92 + 2);
    }
  }
  // Chips side by side and row under row stand apart: the grid's white shows between two chips'
  // faces, not just a hairline.
  {
    auto picture = platform::ui::snapshotImage(noted, 1);
    ASSERT_TRUE(picture) << picture.error();
    const auto first = noted.cellForItem({0, 0});
    const auto beside = noted.cellForItem({0, 1});
    const auto below = noted.cellForItem({1, 0});
    ASSERT_TRUE(first && beside && below);
    const auto isWhite = [&](double x, double y) {
      const auto p = picture->pixel(static_cast<int>(x), static_cast<int>(y));
      return p && p->red > 240 && p->green > 240 && p->blue > 240;
    };
    const auto a = first->frame(), b = beside->frame(), c = below->frame();
    EXPECT_FALSE(isWhite(a.midX(), a.midY())) << "the chip's face is drawn";
    // The white points across the meeting of two cells, 4 points into each.
    const auto whiteAcross = [&](double meeting, double at, bool sideways) {
      int white = 0;
      for (double step = meeting - 4; step < meeting + 4; step += 1)
        white += sideways ? isWhite(step, at) : isWhite(at, step);
      return white;
    };
    EXPECT_GE(whiteAcross((a.maxX() + b.minX()) / 2, a.midY(), true), 5) << "side by side";
    EXPECT_GE(whiteAcross((a.maxY() + c.minY()) / 2, a.midX(), false), 5) << "row under row";
  }
  view.scrollView->setContentOffset({0, 0}, false);
  app().settle();
  ASSERT_TRUE(platform::ui::snapshot(*app().window(), gallery("symptoms-grids")));
}

// The consumed panel: its own texts, each tap handed to the diary with the item as it now is, a
// typed name handed over before the panel lists it, and three typed names at most.
TEST_F(MyDiaryScreenTest, TheConsumedPanelHandsEachChangeToTheDiary) {
  EXPECT_EQ(vantaline::SymptomsAndConsumedView::availableTitle("OPTIONS"), "Options");
  EXPECT_EQ(vantaline::SymptomsAndConsumedView::availableTitle("OPTIONEN ÜBER"), "Optionen über");
  EXPECT_EQ(vantaline::SymptomsAndConsumedView::availableTitle(""), "");

  auto delegate = launchSignedIn();
  symptomsOffRegion();
  auto latest = bloodPressure(kReadingStart, "");
  storeRecord(latest);
  auto diary = presentDiary([&](MyDiaryViewController& d) {
    d.bloodPressure = latest;
    d.currentTileIndex = MyDiaryViewController::bloodPressureTile;
  });
  ASSERT_TRUE(diary);
  ASSERT_TRUE(app().tap(diary->whatIConsumedButton));
  auto& view = *diary->consumedView;
  view.layoutIfNeeded();
  EXPECT_EQ(view.todaysSymptomsLabel->text(),
            vantaline::localized("my_diary_what_did_you_consume_message"));
  EXPECT_EQ(view.availableSymptomsLabel->text(), "Options");
  EXPECT_TRUE(view.todaysSymptomsCollectionView->isHidden());
  EXPECT_EQ(view.todaysSymptomsCollectionViewHeightConstraint->constant(), 50);
  EXPECT_EQ(view.noDiscomfortLabel->text(),
            vantaline::localized("my_diary_no_recorded_items_yet_message"));
  EXPECT_EQ(view.todaysSymptomsView->layer()->borderColor,
            vantaline::colorFromHexString("EFF5FA", 1));

  // Every change reaches the diary's callbacks (the diary's own are wrapped, so they still run).
  std::vector<std::pair<std::string, bool>> handed;
  std::vector<size_t> listedWhenHanded;
  auto tapped = view.didChangeWhatIConsumed;
  view.didChangeWhatIConsumed = [&](const vantaline::WhatIConsumed& item) {
    handed.emplace_back(item.title, item.selected);
    tapped(item);
  };
  auto typed = view.didChangeWhatIConsumedManual;
  view.didChangeWhatIConsumedManual = [&](const vantaline::WhatIConsumed& item) {
    handed.emplace_back(item.title, item.selected);
    listedWhenHanded.push_back(view.viewModel.manualConsumed.size());
    typed(item);
  };
  const std::string coffee = vantaline::localized("consumed_coffee");
  ASSERT_TRUE(tapChip(view, coffee));
  ASSERT_TRUE(tapChip(view, coffee));
  EXPECT_EQ(handed, (std::vector<std::pair<std::string, bool>>{{coffee, true}, {coffee, false}}));
  EXPECT_FALSE(view.isConsumedUpdated) << "a tap does not mark the panel";
  handed.clear();
  for (const char* name : {"Green tea", "Water", "Juice"})
    ASSERT_TRUE(addName(view, name)) << name;
  EXPECT_EQ(listedWhenHanded, (std::vector<size_t>{0, 1, 2})) << "handed over before listed";
  EXPECT_TRUE(view.isConsumedUpdated);
  EXPECT_TRUE(view.addSymptomView->isHidden()) << "three typed names";
  EXPECT_FALSE(view.todaysSymptomsCollectionView->isHidden());
  EXPECT_EQ(view.todaysSymptomsView->layer()->borderColor,
            vantaline::colorFromHexString("B0BECC", 1));
  EXPECT_EQ(view.todaysSymptomsCollectionViewHeightConstraint->constant(), 3 * 50 + 4 * 2);
  view.scrollView->setContentOffset({0, 0}, false);
  app().settle();
  ASSERT_TRUE(platform::ui::snapshot(*app().window(), gallery("consumed-typed")));
  ASSERT_TRUE(tapChip(view, "Water"));
  EXPECT_EQ(handed.back(), (std::pair<std::string, bool>{"Water", false}));
  EXPECT_FALSE(view.addSymptomView->isHidden());
  ASSERT_EQ(view.viewModel.manualConsumed.size(), 2u);
  EXPECT_EQ(view.viewModel.manualConsumed[1].title, "Juice");

  ASSERT_TRUE(app().tap(diary->saveButton));
  settleRunLoop(app());
  auto saved = stored(kReadingStart);
  ASSERT_TRUE(saved);
  std::vector<std::string> names;
  for (const auto& entry : saved->manualConsumed())
    names.push_back(vantaline::manualEntryTitle(entry.key()));
  EXPECT_EQ(names, (std::vector<std::string>{"Green tea", "Juice"}));
}

class MyDiaryTabletTest : public MyDiaryScreenTest {
 protected:
  MyDiaryTabletTest() { deviceProfile = "tablet"; }
};

// On a tablet the symptom panels take half the screen's width upright and 0.4 of it on its side,
// at every layout; the consumed panels keep their own width.
TEST_F(MyDiaryTabletTest, TheSymptomPanelsFollowTheTabletsOrientation) {
  auto delegate = launchSignedIn();
  symptomsOffRegion();
  auto latest = bloodPressure(kReadingStart, "");
  storeRecord(latest);
  auto diary = presentDiary([&](MyDiaryViewController& d) {
    d.bloodPressure = latest;
    d.currentTileIndex = MyDiaryViewController::bloodPressureTile;
  });
  ASSERT_TRUE(diary);
  ASSERT_TRUE(app().tap(diary->mySymtomsButton));
  auto& view = *diary->symptomsView;
  auto& consumed = *diary->consumedView;
  const double consumedWidth = consumed.todaysSymptomsViewWidthConstraint->constant();
  struct Case {
    platform::ui::InterfaceOrientation orientation;
    double share;
  };
  for (const Case& c : {Case{platform::ui::InterfaceOrientation::portrait, 0.5},
                        Case{platform::ui::InterfaceOrientation::landscapeLeft, 0.4},
                        Case{platform::ui::InterfaceOrientation::portrait, 0.5}}) {
    app().rotate(c.orientation);
    app().settle();
    view.layoutIfNeeded();
    const double width = platform::ui::Screen::main().bounds().width() * c.share;
    SCOPED_TRACE(width);
    EXPECT_DOUBLE_EQ(view.todaysSymptomsViewWidthConstraint->constant(), width);
    EXPECT_DOUBLE_EQ(view.defaultSymptomsViewWidthConstraint->constant(), width);
    EXPECT_DOUBLE_EQ(view.todaysSymptomsView->frame().width(), width);
    EXPECT_DOUBLE_EQ(view.defaultSymptomsView->frame().width(), width);
    EXPECT_NEAR(view.todaysSymptomsView->frame().midX(), view.bounds().width() / 2, 1e-6);
    EXPECT_EQ(consumed.todaysSymptomsViewWidthConstraint->constant(), consumedWidth);
    if (c.orientation != platform::ui::InterfaceOrientation::portrait) {
      ASSERT_TRUE(platform::ui::snapshot(*app().window(), gallery("tablet-symptoms-landscape")));
    }
  }
}

// A weight diary: no symptoms tab, an invisible consumed tab, only the weight's notes written.
TEST_F(MyDiaryScreenTest, AWeightDiaryWritesOnlyTheNotes) {
  auto delegate = launchSignedIn();
  auto latest = bloodPressure(kReadingStart, "");
  storeRecord(latest);
  auto makeWeight = [] {
    vantaline::Weight weight;
    weight.setStartDate(kReadingStart);
    weight.setWeightInLbs(157.6);
    weight.setSyncTimestamp(1736000000000);
    return weight;
  };
  auto storedWeight = makeWeight();
  storeRecord(storedWeight);
  const vantaline::Weight weight = makeWeight();
  auto diary = presentDiary([&](MyDiaryViewController& d) {
    d.weight = weight;
    d.currentTileIndex = MyDiaryViewController::weightTile;
  });
  ASSERT_TRUE(diary);
  EXPECT_TRUE(diary->mySymtomsButton->isHidden());
  EXPECT_TRUE(diary->symptomsView->isHidden());
  EXPECT_EQ(diary->whatIConsumedButton->alpha(), 0);
  typeAtEnd(*diary, "after breakfast");
  ASSERT_TRUE(app().tap(diary->saveButton));
  settleRunLoop(app());
  EXPECT_FALSE(root_->presentedViewController());
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  auto saved = (*database)->object<vantaline::Weight>(platform::Value(kReadingStart));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->notes(), "after breakfast");
  auto untouched = stored(kReadingStart);
  ASSERT_TRUE(untouched);
  EXPECT_TRUE(untouched->consumedDictionary().empty());
}

// In a region with the symptom feature there is no symptoms tab; Save writes the notes and the
// consumed items, and a reported symptom is not written.
TEST_F(MyDiaryScreenTest, ASymptomRegionHidesTheSymptomsAndSavesNotesAndConsumed) {
  auto delegate = launchSignedIn();
  auto latest = bloodPressure(kReadingStart, "");
  storeRecord(latest);
  auto diary = presentDiary([&](MyDiaryViewController& d) {
    d.bloodPressure = latest;
    d.currentTileIndex = MyDiaryViewController::bloodPressureTile;
  });
  ASSERT_TRUE(diary);
  EXPECT_TRUE(diary->mySymtomsButton->isHidden());
  EXPECT_TRUE(diary->symptomsView->isHidden());
  EXPECT_EQ(diary->whatIConsumedButton->alpha(), 1);
  // The two tabs left share the row, with no gap where the symptoms tab was; each underline
  // runs under its tab.
  diary->view()->layoutIfNeeded();
  const auto notesTab = diary->notesButton->frame();
  const auto consumedTab = diary->whatIConsumedButton->frame();
  EXPECT_DOUBLE_EQ(notesTab.maxX(), consumedTab.minX());
  EXPECT_DOUBLE_EQ(notesTab.size.width, consumedTab.size.width);
  EXPECT_DOUBLE_EQ(notesTab.minX(), 16);
  EXPECT_DOUBLE_EQ(consumedTab.maxX(), diary->view()->bounds().size.width - 16);
  EXPECT_EQ(diary->hideNotesUnderlineView->frame().minX(), notesTab.minX());
  EXPECT_EQ(diary->hideNotesUnderlineView->frame().size.width, notesTab.size.width);
  EXPECT_EQ(diary->hideConsumedUnderlineView->frame().minX(), consumedTab.minX());
  typeAtEnd(*diary, "calm");
  diary->didChangeSymptoms({"dizzy", "Dizzy", std::nullopt, true});
  diary->didChangeWhatIConsumed({"salt", "Salt", std::nullopt, true});
  ASSERT_TRUE(app().tap(diary->saveButton));
  settleRunLoop(app());
  EXPECT_FALSE(root_->presentedViewController());
  auto saved = stored(kReadingStart);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->notes(), "calm");
  EXPECT_TRUE(saved->symptomsDictionary().empty());
  EXPECT_EQ(saved->consumedDictionary(), (platform::Dictionary{{"salt", platform::Value(1)}}));
}

// The notes counter counts what the user sees (ten emoji of several code points each count ten),
// and a notes view without its delegate refuses every edit, deleting too.
TEST_F(MyDiaryScreenTest, TheNotesCounterCountsCharactersAndNoDelegateRefusesEdits) {
  auto delegate = launchSignedIn();
  auto latest = bloodPressure(kReadingStart, "");
  storeRecord(latest);
  auto diary = presentDiary([&](MyDiaryViewController& d) {
    d.bloodPressure = latest;
    d.currentTileIndex = MyDiaryViewController::bloodPressureTile;
  });
  ASSERT_TRUE(diary);
  auto& notes = *diary->myDiaryNotesView;
  EXPECT_EQ(notes.textLimitLabel->text(), "0/200");
  typeAtEnd(*diary, "Slept well today.");
  EXPECT_EQ(notes.textLimitLabel->text(), "17/200");
  ASSERT_TRUE(platform::ui::snapshot(*app().window(), gallery("notes-17")));
  std::string family;
  for (int i = 0; i < 10; ++i)
    family += "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
  notes.notesTextView->replaceCharacters({0, notes.notesTextView->text().size()}, family);
  EXPECT_EQ(notes.textLimitLabel->text(), "10/200");

  auto alone = std::make_shared<vantaline::MyDiaryNotesView>();
  alone->noteText = "kept as it is";
  alone->refreshNoteText();
  EXPECT_EQ(alone->textLimitLabel->text(), "13/200");
  auto& view = *alone->notesTextView;
  EXPECT_FALSE(alone->shouldChangeTextIn(view, {13, 0}, "!"));
  EXPECT_FALSE(alone->shouldChangeTextIn(view, {0, 4}, ""));
}

// Cancel after edits writes nothing and only tells the analytics.
TEST_F(MyDiaryScreenTest, CancelWritesNothing) {
  auto delegate = launchSignedIn();
  auto latest = bloodPressure(kReadingStart, "kept");
  storeRecord(latest);
  auto diary = presentDiary([&](MyDiaryViewController& d) {
    d.bloodPressure = latest;
    d.currentTileIndex = MyDiaryViewController::bloodPressureTile;
  });
  ASSERT_TRUE(diary);
  typeAtEnd(*diary, " changed");
  diary->didChangeWhatIConsumed({"salt", "Salt", std::nullopt, true});
  ASSERT_TRUE(app().tapBarButton(vantaline::localized("def_cancel")));
  settleRunLoop(app());
  EXPECT_FALSE(root_->presentedViewController());
  EXPECT_EQ(actions_, std::vector<std::string>{"CANCEL_ACTION @MY_DIARY_SCREEN"});
  auto kept = stored(kReadingStart);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->notes(), "kept");
  EXPECT_TRUE(kept->consumedDictionary().empty());
  EXPECT_TRUE(posts().empty());
}

// A database that does not open with the key in force: the diary stays with its edits and the
// stand-in receives nothing.
TEST_F(MyDiaryScreenTest, AWrongDatabaseKeyKeepsTheDiaryAndSendsNothing) {
  auto delegate = launchSignedIn();
  platform::db::Configuration configuration = platform::db::Configuration::defaultConfiguration();
  configuration.fileURL = app().sandbox() / "keyed.db";
  configuration.encryptionKey = platform::Data(std::vector<uint8_t>(64, 0x11));
  platform::db::Configuration::setDefaultConfiguration(configuration);
  auto latest = bloodPressure(kReadingStart, "");
  storeRecord(latest);
  auto diary = presentDiary([&](MyDiaryViewController& d) {
    d.bloodPressure = latest;
    d.currentTileIndex = MyDiaryViewController::bloodPressureTile;
  });
  ASSERT_TRUE(diary);
  configuration.encryptionKey = platform::Data(std::vector<uint8_t>(64, 0x22));
  platform::db::Configuration::setDefaultConfiguration(configuration);
  typeAtEnd(*diary, "lost?");
  diary->didChangeWhatIConsumed({"salt", "Salt", std::nullopt, true});
  ASSERT_TRUE(app().tap(diary->saveButton));
  settleRunLoop(app());
  EXPECT_TRUE(root_->presentedViewController()) << "the diary stays";
  EXPECT_EQ(diary->myDiaryNotesView->notesTextView->text(), "lost?");
  EXPECT_EQ(diary->selectedConsumed.size(), 1u);
  EXPECT_TRUE(posts().empty());
}

// ---- Daily tags ----

class DailyTagsTest : public MyDiaryScreenTest {
 protected:
  // Today's stored record: its answers by key, or none.
  static std::optional<UserDailyTags> day(int64_t start) {
    auto database = platform::db::Database::open();
    if (!database)
      return std::nullopt;
    auto days = UserDailyTags::fetch(start, start, true, **database);
    if (!days || days->empty())
      return std::nullopt;
    return UserDailyTags(days->front().detachedCopy());
  }
  static std::map<std::string, bool> answers(const UserDailyTags& record) {
    std::map<std::string, bool> found;
    for (const auto& tag : record.tags())
      found[tag.key()] = tag.value();
    return found;
  }
  static std::shared_ptr<vantaline::RoutineItem> item(TagADayViewModel& model,
                                                      const std::string& key) {
    for (auto& routine : model.routineItems)
      if (routine->key == key)
        return routine;
    return nullptr;
  }
  bool standInReceivedTags() const {
    for (const auto& entry : standIn_->journal())
      if (entry.body.find("tagDate") != std::string::npos)
        return true;
    return false;
  }
  // A profile edited on the phone: the profile synchronisation uploads it before the days.
  static void storeEditedProfile() {
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setCountry(std::string("US"));
    profile.setCloudOpt(true);
    profile.setIsSynced(false);
    storeRecord(profile);
  }
  // The tags screen from its storyboard, pushed on a navigation stack as the dashboard pushes it.
  std::pair<std::shared_ptr<vantaline::BaseNavigationController>,
            std::shared_ptr<vantaline::TellUsAboutYourViewController>>
  pushTagsScreen() {
    auto screen = platform::ui::Storyboard::named("MyDiary")
                      ->instantiate<vantaline::TellUsAboutYourViewController>(
                          "TellUsAboutYourViewController");
    auto navigation = std::make_shared<vantaline::BaseNavigationController>();
    if (!screen)
      return {navigation, screen};
    navigation->setViewControllers({std::make_shared<platform::ui::ViewController>()}, false);
    app().show(navigation);
    navigation->pushViewController(screen, false);
    app().settle();
    return {navigation, screen};
  }
  size_t tagUploads() const {
    const auto journal = standIn_->journal();
    return static_cast<size_t>(std::count_if(journal.begin(), journal.end(), [](const auto& entry) {
      return entry.path == "/sync/user-tag";
    }));
  }
  // Local midnight of 9 January 2025 in Berlin.
  static constexpr int64_t kJan9 = 1736377200000;
  static constexpr int64_t kJan8 = kJan9 - 86400000;
};

// A switched-off routine is not listed and its stored tag is dropped at the next Done; a tag
// stored under an alternate key pre-selects its routine and is written back under the key.
TEST_F(DailyTagsTest, PreferencesAndAlternateKeysShapeTheRowsAndTheSavedDay) {
  auto delegate = launchSignedIn();
  // The signed-in user's profile in the database the start opened.
  vantaline::UserProfile profile;
  profile.setEmailAddress(kEmail);
  profile.setCountry(std::string("US"));
  profile.setPersonalPreferences({{"drinkAlcohol", 0}, {"smoke", 1}});
  storeRecord(profile);
  UserDailyTags stored;
  stored.setTags({{"smoking", true}, {"drinkAlcohol", false}});
  {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE(stored.saveToday(**database));
  }
  TagADayViewModel model;
  model.loadTodaysTags();
  ASSERT_FALSE(model.routineItems.empty());
  EXPECT_FALSE(item(model, "drinkAlcohol")) << "switched off";
  auto smoke = item(model, "smoke");
  ASSERT_TRUE(smoke);
  EXPECT_EQ(smoke->selectedIndex, 1) << "found by its alternate key";
  EXPECT_EQ(smoke->alternateKey, "smoking");

  ASSERT_TRUE(model.saveTodaysTags());
  auto saved = day(kJan8);
  ASSERT_TRUE(saved);
  EXPECT_EQ(answers(*saved), (std::map<std::string, bool>{{"smoke", true}}));
  EXPECT_FALSE(saved->isSynced());
}

// Done with no answers stores an empty, unsynced day that the profile upload carries to the
// stand-in; a day opened before midnight and saved after it goes to the new day.
TEST_F(DailyTagsTest, DoneWritesTheDayOfTheSaveAndTheProfileCarriesIt) {
  platform::Clock::virtualClock()->setWallTime(platform::Date(kJan9 / 1000.0 - 60));
  auto delegate = launchSignedIn();
  TagADayViewModel model;
  model.loadTodaysTags();
  platform::Clock::virtualClock()->setWallTime(platform::Date(kJan9 / 1000.0 + 60));
  ASSERT_TRUE(model.saveTodaysTags());
  EXPECT_FALSE(day(kJan8)) << "never the day it was opened on";
  auto saved = day(kJan9);
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->tags().empty());
  EXPECT_FALSE(saved->isSynced());
  // The stand-in receiving the day with the profile:
  // DoneWithNoAnswersSendsTheEmptyDayWithTheProfile.
}

// A failed write keeps the answers and asks for no upload.
TEST_F(DailyTagsTest, AFailedWriteUploadsNothing) {
  auto delegate = launchSignedIn();
  TagADayViewModel model;
  model.loadTodaysTags();
  ASSERT_FALSE(model.routineItems.empty());
  model.routineItems.front()->selectedIndex = 2;
  platform::db::Configuration configuration = platform::db::Configuration::defaultConfiguration();
  configuration.fileURL = app().sandbox() / "keyed.db";
  configuration.encryptionKey = platform::Data(std::vector<uint8_t>(64, 0x11));
  platform::db::Configuration::setDefaultConfiguration(configuration);
  ASSERT_TRUE(platform::db::Database::open());
  configuration.encryptionKey = platform::Data(std::vector<uint8_t>(64, 0x22));
  platform::db::Configuration::setDefaultConfiguration(configuration);
  EXPECT_FALSE(model.saveTodaysTags());
  settleRunLoop(app(), 10);
  EXPECT_FALSE(standInReceivedTags());
  EXPECT_EQ(model.routineItems.front()->selectedIndex, 2);
}

// The tags screen pushed as the dashboard pushes it: rows from the routines less the switched-off
// one, an answer tapped, Done stores the day and leaves; a failed write keeps the screen.
TEST_F(DailyTagsTest, TheScreenAnswersAndDoneStoresTheDayAndLeaves) {
  auto delegate = launchSignedIn();
  vantaline::UserProfile profile;
  profile.setEmailAddress(kEmail);
  profile.setCountry(std::string("US"));
  profile.setPersonalPreferences({{"drinkAlcohol", 0}});
  storeRecord(profile);
  auto [navigation, screen] = pushTagsScreen();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->navigationItem().title, vantaline::localized("tell_us_about_your_day_label"));
  auto& table = *screen->routinesTableView;
  const int rows = table.numberOfRowsInSection(0);
  ASSERT_GT(rows, 0);
  EXPECT_EQ(static_cast<size_t>(rows), screen->viewModel.routineItems.size());
  EXPECT_FALSE(item(screen->viewModel, "drinkAlcohol"));
  auto first =
      std::dynamic_pointer_cast<vantaline::DailyTagTableViewCell>(table.cellForRow({0, 0}));
  ASSERT_TRUE(first);
  ASSERT_TRUE(app().tap(first->noButton));
  EXPECT_EQ(screen->viewModel.routineItems.front()->selectedIndex, 2);
  ASSERT_TRUE(platform::ui::snapshot(*app().window(), gallery("daily-tags")));
  const std::string firstKey = screen->viewModel.routineItems.front()->key;

  // A database that no longer opens with the key: Done keeps the screen and its answer.
  platform::db::Configuration saved = platform::db::Configuration::defaultConfiguration();
  platform::db::Configuration keyed = saved;
  keyed.fileURL = app().sandbox() / "tags-keyed.db";
  keyed.encryptionKey = platform::Data(std::vector<uint8_t>(64, 0x11));
  platform::db::Configuration::setDefaultConfiguration(keyed);
  ASSERT_TRUE(platform::db::Database::open());
  keyed.encryptionKey = platform::Data(std::vector<uint8_t>(64, 0x22));
  platform::db::Configuration::setDefaultConfiguration(keyed);
  screen->didTapFooterButton();
  app().settle();
  EXPECT_EQ(navigation->topViewController(), screen);
  EXPECT_EQ(screen->viewModel.routineItems.front()->selectedIndex, 2);

  platform::db::Configuration::setDefaultConfiguration(saved);
  auto footer = screen->footer;
  ASSERT_TRUE(footer && footer->footerButton);
  ASSERT_TRUE(app().tap(footer->footerButton));
  app().settle();
  EXPECT_NE(navigation->topViewController(), screen);
  auto stored = day(kJan8);
  ASSERT_TRUE(stored);
  EXPECT_EQ(answers(*stored), (std::map<std::string, bool>{{firstKey, false}}));
  EXPECT_EQ(std::count(actions_.begin(), actions_.end(),
                       "TELL_US_ABOUT_YOUR_DAY_DONE_ACTION @BP_SET_DAILY_TAGS"),
            2);
}

// Every row finishes the question above the list about this one day: a row speaking of a habit
// ("regularly", "every day") contradicts "Today, did you...". The same titles finish the
// personal details' "Do you..." question, so none is made for the day alone.
TEST_F(DailyTagsTest, EveryRowFinishesTheQuestionAboutToday) {
  auto delegate = launchSignedIn();
  auto [navigation, screen] = pushTagsScreen();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(screen->didYouLabel);
  EXPECT_EQ(screen->didYouLabel->text(), "Today, did you...");
  auto& table = *screen->routinesTableView;
  const int rows = table.numberOfRowsInSection(0);
  ASSERT_GT(rows, 0);
  for (int row = 0; row < rows; ++row) {
    auto cell =
        std::dynamic_pointer_cast<vantaline::DailyTagTableViewCell>(table.cellForRow({0, row}));
    ASSERT_TRUE(cell && cell->routineTitleLabel) << "row " << row;
    const std::string title = cell->routineTitleLabel->text();
    EXPECT_FALSE(title.empty()) << "row " << row;
    std::string lower = title;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* habit :
         {"regularly", "usually", "often", "always", "every", "daily", "shifts", "habitually"})
      EXPECT_EQ(lower.find(habit), std::string::npos)
          << "\"Today, did you... " << title << "\" asks about a habit (\"" << habit << "\")";
  }
}

// Each question's dashed line above it runs the whole row, up to the right edge beyond its No
// button, on a phone and on a tablet's wider rows alike.
TEST_F(DailyTagsTest, EachRowsDashedLineSpansTheRow) {
  auto delegate = launchSignedIn();
  auto [navigation, screen] = pushTagsScreen();
  ASSERT_TRUE(screen);
  auto& table = *screen->routinesTableView;
  ASSERT_GT(table.numberOfRowsInSection(0), 1);
  for (int row = 0; row < table.numberOfRowsInSection(0); ++row) {
    SCOPED_TRACE(row);
    auto cell = table.cellForRow({0, row});
    ASSERT_TRUE(cell);
    const double width = cell->bounds().size.width;
    ASSERT_GT(width, 320);
    auto picture = platform::ui::snapshotImage(*cell, 2);
    ASSERT_TRUE(picture);
    // The line's dashes along the row's top edge, in its right-hand part past the No button's
    // left edge, and in the row's last dash length.
    auto dashesBetween = [&](double from, double to) {
      int found = 0;
      for (int x = static_cast<int>(from * 2); x < static_cast<int>(to * 2); ++x)
        if (auto p = picture->pixel(x, 0); p && p->alpha > 0 && !(p->red == 255 && p->blue == 255))
          ++found;
      return found;
    };
    EXPECT_GT(dashesBetween(width - 60, width - 8), 20);
    EXPECT_GT(dashesBetween(width - 8, width), 0);
  }
}

// Done on the screen with no answer stores an empty, unsynced day; the profile synchronisation it
// asks for carries the day to the stand-in after the profile, and only the accepted upload marks
// it synced: a refused one leaves it waiting for the next synchronisation.
TEST_F(DailyTagsTest, DoneWithNoAnswersSendsTheEmptyDayWithTheProfile) {
  auto delegate = launchSignedIn();
  settleRunLoop(app(), 10);
  standIn_->clearJournal();
  standIn_->addFault("/sync/user-tag", sim::WebServiceStandIn::Fault::withStatus(500));
  storeEditedProfile();
  auto [navigation, screen] = pushTagsScreen();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(screen->footer && screen->footer->footerButton);
  ASSERT_TRUE(app().tap(screen->footer->footerButton));
  app().settle();
  EXPECT_NE(navigation->topViewController(), screen);
  auto stored = day(kJan8);
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored->tags().empty());
  EXPECT_FALSE(stored->isSynced());

  settleRunLoop(app(), 10);
  std::vector<std::string> order;
  for (const auto& entry : standIn_->journal())
    order.push_back(entry.method + " " + entry.path);
  // The profile job takes the cloud's copy first, then uploads the profile, then the day.
  EXPECT_EQ(order, (std::vector<std::string>{"GET /user", "POST /user", "POST /sync/user-tag"}));
  EXPECT_TRUE(standInReceivedTags());
  EXPECT_TRUE(standIn_->records(kEmail, "/sync/user-tag").empty());
  ASSERT_TRUE(day(kJan8));
  EXPECT_FALSE(day(kJan8)->isSynced()) << "refused: waits for the next synchronisation";

  standIn_->clearFaults();
  vantaline::SynchronizationManager::shared().syncProfile();
  settleRunLoop(app(), 10);
  const auto received = standIn_->records(kEmail, "/sync/user-tag");
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received.front().get("tagDate"), platform::Value(kJan8));
  const platform::Dictionary* tags = received.front().get("tag").asDictionary();
  ASSERT_TRUE(tags);
  EXPECT_TRUE(tags->empty());
  ASSERT_TRUE(day(kJan8));
  EXPECT_TRUE(day(kJan8)->isSynced());
}

// A profile synchronisation replaced while its profile request is on the way leaves the day to its
// successor: with both profile answers arriving together, the day goes up once.
TEST_F(DailyTagsTest, AReplacedProfileSynchronisationLeavesTheDayToItsSuccessor) {
  auto delegate = launchSignedIn();
  settleRunLoop(app(), 10);
  storeEditedProfile();
  {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE(UserDailyTags().saveToday(**database));
  }
  standIn_->clearJournal();
  standIn_->addFault("/user", sim::WebServiceStandIn::Fault::held().repeating(2));
  auto& sync = vantaline::SynchronizationManager::shared();
  sync.syncProfile();
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return standIn_->heldCount() >= 1; },
                                                 platform::secondsToDuration(30)));
  sync.syncProfile();
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return standIn_->heldCount() >= 2; },
                                                 platform::secondsToDuration(30)));
  standIn_->releaseHeld();
  settleRunLoop(app(), 10);
  EXPECT_EQ(tagUploads(), 1u);
  ASSERT_TRUE(day(kJan8));
  EXPECT_TRUE(day(kJan8)->isSynced());
}

// ---- Blood-pressure onboarding ----

// The host the dashboard will be: records the delegate's calls and whether the congratulation
// screen was still presented when each came.
class RecordingOnboardingHost : public vantaline::BloodPressureOnboardingDelegate {
 public:
  explicit RecordingOnboardingHost(std::shared_ptr<platform::ui::ViewController> root)
      : root_(std::move(root)) {}
  void didChooseLaterForBloodPressureAndECG() override { record("BPEKG"); }
  void didChooseLaterForBloodPressure() override { record("BP"); }
  std::vector<std::string> calls;

 private:
  void record(const std::string& name) {
    calls.push_back(name + (root_->presentedViewController() ? " while shown" : " after"));
  }
  std::shared_ptr<platform::ui::ViewController> root_;
};

// Records when the reminders are opened instead of opening them.
class OnboardingWithReminders : public vantaline::BloodPressureOnboardingViewController {
 public:
  std::function<void()> opened;

 protected:
  void openMyReminders() override {
    if (opened)
      opened();
  }
};

class BloodPressureOnboardingTest : public MyDiaryScreenTest {
 protected:
  // The screen from its storyboard as the dashboard presents it, over a root screen.
  std::shared_ptr<vantaline::BloodPressureOnboardingViewController> present(
      vantaline::FlowType flow) {
    auto screen = platform::ui::Storyboard::named("BloodPressureOnboarding")
                      ->instantiate<vantaline::BloodPressureOnboardingViewController>(
                          "BloodPressureOnboardingViewController");
    EXPECT_TRUE(screen);
    if (!screen)
      return nullptr;
    screen->flowType = flow;
    root_ = std::make_shared<platform::ui::ViewController>();
    app().show(root_);
    host_ = std::make_shared<RecordingOnboardingHost>(root_);
    screen->delegate = host_;
    root_->present(screen, false);
    app().settle();
    return screen;
  }
  static std::string shown(const std::shared_ptr<platform::ui::Label>& label) {
    return label ? label->text() : std::string("<none>");
  }
  std::shared_ptr<RecordingOnboardingHost> host_;
};

// The first reading as the screen shows it: values, the AFib note, the heart and the haptic.
TEST_F(BloodPressureOnboardingTest, TheFirstReadingAsShown) {
  struct Case {
    const char* name;
    std::function<void(vantaline::BloodPressure&)> tweak;
    std::string systolic, diastolic, pulse;
    bool haptic, afibNote, darkHeart;
  };
  const Case cases[] = {
      {"a manual reading", [](auto& r) { r.setIsManual(true); }, "128", "82", "64", false, false,
       false},
      {"a Quorel reading without pulse",
       [](auto& r) {
         vantaline::BloodPressureWithQuorel first;
         first.setStartDate(kReadingStart - 60000);
         first.setSystolic(126);
         first.setDiastolic(80);
         vantaline::BloodPressureWithQuorel second;
         second.setStartDate(kReadingStart);
         second.setSystolic(130);
         second.setDiastolic(84);
         r.setQuorel({first, second});
         r.setPulse(0);
       },
       "128", "82", "--", true, false, false},
      {"a pulse-wave reading with AFib",
       [](auto& r) {
         r.setDeviceSeries("ppw");
         r.setAtrialFibrillationDetection(1);
       },
       "128", "82", "64", true, true, false},
      {"a pulse-wave reading without AFib", [](auto& r) { r.setDeviceSeries("ppw"); }, "128", "82",
       "64", true, false, false},
      {"measurement mode 3", [](auto& r) { r.setMeasurementMode(3); }, "128", "82", "64", true,
       false, true},
  };
  auto delegate = launchSignedIn();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case replaces the one stored reading.
    auto reading = bloodPressure(kReadingStart, "");
    c.tweak(reading);
    storeRecord(reading);
    platform::ui::NotificationFeedbackGenerator::played().clear();
    auto screen = present(vantaline::FlowType::BP);
    ASSERT_TRUE(screen);
    EXPECT_EQ(shown(screen->systolicValueLabel), c.systolic);
    EXPECT_EQ(shown(screen->diastolicValueLabel), c.diastolic);
    EXPECT_EQ(shown(screen->pulseValueLabel), c.pulse);
    EXPECT_EQ(platform::ui::NotificationFeedbackGenerator::played().size(), c.haptic ? 1u : 0u);
    EXPECT_EQ(!screen->afibDetectionView->isHidden(), c.afibNote);
    EXPECT_EQ(screen->afibDetectionVeiwHeight->constant(), c.afibNote ? 60 : 0);
    EXPECT_EQ(screen->pulseLabel->textColor(),
              vantaline::colorFromHexString(c.darkHeart ? "#ffffff" : "#0A1F44", 1));
    EXPECT_EQ(screen->systolicValueLabel->textColor(),
              reading.classificationColor(reading.systolic(), reading.diastolic()));
    if (c.afibNote) {
      // The note is centred on the screen, as the texts around it.
      const auto note = screen->afibDetectionView->frame();
      EXPECT_NEAR(note.midX(), screen->afibDetectionView->superview()->bounds().width() / 2, 1);
      EXPECT_EQ(screen->afibDetectionLabel->frame().width(), note.width());
      ASSERT_TRUE(platform::ui::snapshot(*app().window(), gallery("onboarding")));
    }
    root_->dismiss(false);
    app().settle();
  }
}

// The reading's three columns stand on the heart behind them: every caption, value and unit
// has the heart's colour, not the screen's white, at each corner of its drawn text, on the pale
// heart and on the dark one.
TEST_F(BloodPressureOnboardingTest, EveryValueStandsOnTheHeart) {
  auto delegate = launchSignedIn();
  for (int mode : {0, 3}) {
    SCOPED_TRACE(mode == 3 ? "the dark heart" : "the pale heart");
    auto reading = bloodPressure(kReadingStart, "");
    reading.setMeasurementMode(mode);
    storeRecord(reading);
    auto screen = present(vantaline::FlowType::BP);
    ASSERT_TRUE(screen);
    auto picture = platform::ui::snapshotImage();
    ASSERT_TRUE(picture);
    const double scale = picture->scale();
    for (const auto& label :
         {screen->systolicLabel, screen->systolicValueLabel, screen->systolicUnitLabel,
          screen->diastolicLabel, screen->diastolicValueLabel, screen->diastolicUnitLabel,
          screen->pulseLabel, screen->pulseValueLabel, screen->pulseUnitLabel}) {
      ASSERT_TRUE(label);
      SCOPED_TRACE(label->text());
      const auto box = label->convertRectTo(label->drawnTextRect(), nullptr).insetBy(1, 1);
      ASSERT_FALSE(box.isEmpty());
      for (const auto& corner : {box.origin, platform::ui::Point(box.maxX(), box.minY()),
                                 platform::ui::Point(box.minX(), box.maxY()),
                                 platform::ui::Point(box.maxX(), box.maxY())}) {
        const auto p =
            picture->pixel(static_cast<int>(corner.x * scale), static_cast<int>(corner.y * scale));
        ASSERT_TRUE(p);
        EXPECT_FALSE(p->red > 245 && p->green > 245 && p->blue > 245)
            << "white at " << corner.x << "," << corner.y;
      }
    }
    if (mode == 0) {
      ASSERT_TRUE(platform::ui::snapshot(*app().window(), gallery("onboarding-heart")));
    }
    root_->dismiss(false);
    app().settle();
  }
}

// Later tells the dashboard by flow, and set up reminder opens the reminders, each only once the
// screen is gone; close only closes.
TEST_F(BloodPressureOnboardingTest, TheButtonsActAfterTheScreenIsGone) {
  auto delegate = launchSignedIn();
  auto reading = bloodPressure(kReadingStart, "");
  storeRecord(reading);
  for (auto [flow, call] : {std::pair{vantaline::FlowType::BPEKG, "BPEKG after"},
                            std::pair{vantaline::FlowType::BP, "BP after"}}) {
    auto screen = present(flow);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(app().tap(screen->iWillDoThisLaterButton));
    app().settle();
    EXPECT_FALSE(root_->presentedViewController());
    EXPECT_EQ(host_->calls, (std::vector<std::string>{call}));
  }
  auto closed = present(vantaline::FlowType::BP);
  ASSERT_TRUE(closed);
  closed->closeBtnAction();
  app().settle();
  EXPECT_FALSE(root_->presentedViewController());
  EXPECT_TRUE(host_->calls.empty());

  platform::ui::ClassRegistry::shared().registerClass<OnboardingWithReminders>(
      "BloodPressureOnboardingViewController");
  auto screen =
      std::dynamic_pointer_cast<OnboardingWithReminders>(present(vantaline::FlowType::BP));
  ASSERT_TRUE(screen);
  std::vector<std::string> opened;
  screen->opened = [&] { opened.push_back(root_->presentedViewController() ? "shown" : "gone"); };
  ASSERT_TRUE(app().tap(screen->setupReminderButton));
  app().settle();
  EXPECT_EQ(opened, (std::vector<std::string>{"gone"}));
  EXPECT_TRUE(host_->calls.empty());
  EXPECT_EQ(std::count(actions_.begin(), actions_.end(),
                       "BP_CONGRATULATIONS_DO_LATER @BP_CONGRATULATIONS_SCREEN"),
            2);
  EXPECT_EQ(std::count(actions_.begin(), actions_.end(),
                       "BP_CONGRATULATIONS_SET_UP_REMINDER @BP_CONGRATULATIONS_SCREEN"),
            1);
}

// A weight's diary is open on this phone while the other phone deletes or discards the weighing
// and this phone's download takes the change: the note saved then leaves the other phone's change
// standing, here and in the cloud.
TEST_F(MyDiaryScreenTest, AWeightChangedOnTheOtherPhoneWhileItsDiaryIsOpenKeepsThatChange) {
  struct Case {
    const char* name;
    const char* field;
    bool noted;  // whether the reading still takes the note
  };
  const Case cases[] = {{"deleted on the other phone", "deleteFlag", false},
                        {"discarded on the other phone", "isDiscarded", true}};
  auto delegate = launchSignedIn();
  int64_t start = kReadingStart;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start += 3600000;
    vantaline::Weight weighing;
    weighing.setStartDate(start);
    weighing.setWeightInLbs(157.6);
    weighing.setMeasurement(71.5);
    weighing.setMeasurementLocalDate(start + 3600000);
    weighing.setTimeZone("3600");
    storeRecord(weighing);
    auto weights = [] {
      vantaline::SynchronizationManager::shared().syncVitalData(
          {vantaline::VitalDataCategory::weight}, vantaline::HTTPMethod::post);
    };
    weights();
    settleRunLoop(app(), 10);
    auto cloud = [&]() -> std::optional<platform::Dictionary> {
      for (const auto& record : standIn_->records(kEmail, "/v2/sync/weight"))
        if (record.get("measurementDate") == platform::Value(start))
          return record;
      return std::nullopt;
    };
    ASSERT_TRUE(cloud()) << "the weighing went up";

    // The diary of the weighing as the weight tile hands it over.
    std::optional<vantaline::Weight> handed;
    for (const auto& reading : vantaline::WeightDataManager::shared().dashboardWeightReadings())
      if (reading.startDate() == start)
        handed = reading;
    ASSERT_TRUE(handed);
    auto diary = presentDiary([&](MyDiaryViewController& d) {
      d.weight = *handed;
      d.currentTileIndex = MyDiaryViewController::weightTile;
    });
    ASSERT_TRUE(diary);

    // Meanwhile the other phone's change reaches the cloud and comes down here.
    std::vector<platform::Dictionary> records = standIn_->records(kEmail, "/v2/sync/weight");
    for (auto& record : records)
      if (record.get("measurementDate") == platform::Value(start))
        record.set(c.field, platform::Value("1"));
    standIn_->storeRecords(kEmail, "/v2/sync/weight", records);
    vantaline::SynchronizationManager::shared().syncVitalData(
        {vantaline::VitalDataCategory::weight}, vantaline::HTTPMethod::get);
    settleRunLoop(app(), 10);
    auto kept = [&] {
      auto database = refreshedDatabase();
      auto found =
          database ? database->object<vantaline::Weight>(platform::Value(start)) : std::nullopt;
      return found ? std::optional<vantaline::Weight>(vantaline::Weight(found->detachedCopy()))
                   : std::nullopt;
    };
    ASSERT_TRUE(kept());
    ASSERT_TRUE(c.noted ? kept()->isDiscarded() : kept()->isDeleted()) << "the change came down";

    typeAtEnd(*diary, "after breakfast");
    ASSERT_TRUE(app().tap(diary->saveButton));
    settleRunLoop(app(), 10);
    auto saved = kept();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->isDeleted(), !c.noted);
    EXPECT_EQ(saved->isDiscarded(), c.noted);
    EXPECT_EQ(saved->notes(), c.noted ? "after breakfast" : "");
    auto above = cloud();
    ASSERT_TRUE(above);
    EXPECT_EQ(above->get(c.field), platform::Value("1")) << "the cloud keeps the change";
    EXPECT_EQ(above->get("notes"), platform::Value(c.noted ? "after breakfast" : ""));
    if (root_->presentedViewController()) {
      root_->dismiss(false);
      app().settle();
    }
  }
}

// The three tabs of a blood-pressure diary name themselves whole in every app language, the longest
// title ("Was ich konsumiert habe") included: no title is cut or ends in an ellipsis, and each
// stays inside its tab.
TEST_F(MyDiaryScreenTest, EveryTabTitleShowsWholeInEveryLanguage) {
  for (const std::string language : {"en-US", "de-DE", "ar"}) {
    SCOPED_TRACE(language);
    auto delegate = launchSignedIn();
    symptomsOffRegion();
    vantaline::RegionSettingsManager::shared().setAppLanguage(language);
    auto reading = bloodPressure(kReadingStart, "");
    storeRecord(reading);
    auto diary = presentDiary([&](MyDiaryViewController& d) {
      d.bloodPressure = reading;
      d.currentTileIndex = MyDiaryViewController::bloodPressureTile;
    });
    ASSERT_TRUE(diary);
    diary->view()->layoutIfNeeded();
    for (const auto& [tab, key] : {std::pair{diary->notesButton, "def_notes"},
                                   std::pair{diary->mySymtomsButton, "def_my_symptoms"},
                                   std::pair{diary->whatIConsumedButton, "def_what_i_consumed"}}) {
      ASSERT_TRUE(tab);
      SCOPED_TRACE(key);
      ASSERT_FALSE(tab->isHidden());
      tab->layoutIfNeeded();
      auto title = tab->titleLabel();
      EXPECT_EQ(title->text(), vantaline::localized(key));
      EXPECT_FALSE(title->textIsCut()) << title->text();
      const auto drawn = title->convertRectTo(title->drawnTextRect(), tab.get());
      EXPECT_FALSE(drawn.isEmpty());
      EXPECT_GE(drawn.minX(), 0);
      EXPECT_GE(drawn.minY(), 0);
      EXPECT_LE(drawn.maxX(), tab->bounds().width());
      EXPECT_LE(drawn.maxY(), tab->bounds().height());
    }
    ASSERT_TRUE(platform::ui::snapshot(*app().window(), gallery("tabs-" + language)));
    root_->dismiss(false);
    app().settle();
  }
}

// The diary's Save is the app's green main button (white title on "#009E6A"), faded while there
// is nothing to save, full once there is.
TEST_F(MyDiaryScreenTest, SaveIsTheGreenMainButton) {
  auto delegate = launchSignedIn();
  auto reading = bloodPressure(kReadingStart, "");
  storeRecord(reading);
  auto diary = presentDiary([&](MyDiaryViewController& d) {
    d.bloodPressure = reading;
    d.currentTileIndex = MyDiaryViewController::bloodPressureTile;
  });
  ASSERT_TRUE(diary);
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::DayGreenNightBlueButton>(diary->saveButton));
  const auto green = vantaline::colorFromHexString("#009E6A", 1);
  // The colour drawn at the middle of the button's left side, against the screen's background.
  auto drawn = [&] {
    app().settle();
    auto picture = platform::ui::snapshotImage(1);
    EXPECT_TRUE(picture);
    const auto frame = diary->saveButton->convertRectTo(diary->saveButton->bounds(), nullptr);
    return picture ? picture->pixel(int(frame.minX() + 24), int(frame.midY())) : std::nullopt;
  };
  auto near = [](const platform::graphics::Pixel& p, double r, double g, double b) {
    return std::abs(p.red - r) < 12 && std::abs(p.green - g) < 12 && std::abs(p.blue - b) < 12;
  };
  const auto background = vantaline::colorFromHexString("#F4F7FA", 1);
  auto mix = [](double a, double b) { return (a * 0.5 + b * 0.5) * 255; };
  auto faded = drawn();
  ASSERT_TRUE(faded);
  EXPECT_TRUE(near(*faded, mix(green.red, background.red), mix(green.green, background.green),
                   mix(green.blue, background.blue)))
      << int(faded->red) << "," << int(faded->green) << "," << int(faded->blue);
  typeAtEnd(*diary, "after the walk");
  auto full = drawn();
  ASSERT_TRUE(full);
  EXPECT_TRUE(near(*full, green.red * 255, green.green * 255, green.blue * 255))
      << int(full->red) << "," << int(full->green) << "," << int(full->blue);
  EXPECT_EQ(diary->saveButton->titleColorForState(platform::ui::ControlState::normal),
            platform::graphics::Color::white(1));
}

}  // namespace
}  // namespace apptest::mydiary
