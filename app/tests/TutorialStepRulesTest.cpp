// The tutorial managers' step rules over the shipped catalogue (with the temperature and symptoms
// tiles' steps), in the order a user sees the steps
// (the stack hands them out from the end), the Skip rule, the marks of a data run and a help run,
// and a catalogue file that cannot be read leaving every manager without steps.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/TDGlobalMigrationStatus.h"
#include "dashboard/overview/DailyOverviewDashboardTutorialManager.h"
#include "ecg/BloodPressureEKGDashboardTutorialManager.h"
#include "ecg/history/EKGHistoryTutorialManager.h"
#include "history/HistoryTutorialManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Reset.h"
#include "platform/ui/AppHarness.h"
#include "settings/EditMenuTutorialManager.h"
#include "settings/SyncDashboardTutorialManager.h"
#include "settings/TutorialObserver.h"
#include "settings/TutorialStepQueue.h"
#include "settings/WeightHistoryTutorialManager.h"
#include "tests/AppTestSupport.h"
#include "vitals/bloodpressure/dashboard/SymptomsDashboardTutorialManager.h"
#include "vitals/bloodpressure/education/BloodPressureDashboardTutorialManager.h"
#include "vitals/bloodpressure/history/BPHistoryTutorialManager.h"
#include "vitals/sleep/history/SleepHistoryTutorialManager.h"
#include "vitals/temperature/TemperatureDashboardTutorialManager.h"
#include "vitals/weight/WeightDashboardTutorialManager.h"

namespace apptest::tutorialsteprules {
namespace {

using vantaline::BaseTutorialOverlayManager;
using vantaline::TutorialFetchType;
using vantaline::TutorialMessageStack;
using vantaline::TutorialObserver;
using vantaline::TutorialOverlayDetailItem;
using Steps = std::vector<std::string>;

// SetUp adds no step of this name, so the cases that expect it depend on the shipped catalogue
// having it.
constexpr const char* kSync = "TUTORIAL_OVERLAY_SYNC";
// The four temperature names are written into the catalogue by SetUp, compared with the steps
// shown, and used as the UserDefaults keys that mark a step seen. A spelling changed here changes
// all three uses together.
constexpr const char* kLatest = "TUTORIAL_OVERLAY_TEMPERATURE_LATEST_READING";
constexpr const char* kUnit = "TUTORIAL_OVERLAY_TEMPERATURE_UNIT_TOGGLE_BUTTON";
constexpr const char* kManual = "TUTORIAL_OVERLAY_TEMPERATURE_MANUALLY_READING";
constexpr const char* kRecord = "TUTORIAL_OVERLAY_TEMPERATURE_START_RECORDING";

// A step of the catalogue, by its key only.
std::string step(const std::string& name) {
  // The name goes into the XML unescaped, so it must not contain characters such as & or <.
  return "<dict><key>name</key><string>" + name + "</string></dict>";
}

// Gives each test a catalogue of its own in a temporary folder, loaded into the shared overlay
// manager. The managers are singletons, so a test that changes their state or the seen marks
// affects whatever runs after it within the same test.
class TutorialStepRulesTest : public ::testing::Test {
 protected:
  // The shipped catalogue with the steps of the temperature and symptoms tiles added, as the
  // catalogue in use.
  void SetUp() override {
    // Seen steps drop out of an automatic run, so marks have to be gone before a test compares
    // lists.
    markTutorialsUnseen();
    // The shipped file is looked up before the resource root is moved to the temporary folder,
    // which has no catalogue until it is written below.
    auto shipped = platform::Bundle::main().pathForResource("TutorialSettings", "plist");
    ASSERT_TRUE(shipped);
    auto text = platform::files::readText(*shipped);
    ASSERT_TRUE(text);
    // Steps are stored in reverse of the order shown: the record step stands first and the
    // latest-reading step last, so taking from the end shows latest, unit, manual, record.
    const std::string tiles =
        "<dict><key>screenName</key><string>TEMPERATURE_DASHBOARD</string><key>messages</key>"
        "<array>" +
        step(kRecord) + step(kManual) + step(kUnit) + step(kLatest) +
        "</array></dict><dict><key>screenName</key><string>SYMPTOMS_DASHBOARD</string>"
        "<key>messages</key><array>" +
        step("TUTORIAL_OVERLAY_SYMPTOMS_TODAY") + step("TUTORIAL_OVERLAY_SYMPTOMS_AVAILABLE") +
        "</array></dict>";
    std::string catalogue = *text;
    // The last closing array tag ends the outer list of screens, while earlier ones close the
    // messages of single screens. Inserting before it makes the two tiles further screens. Without
    // such a tag, rfind returns npos and insert throws.
    catalogue.insert(catalogue.rfind("</array>"), tiles);
    folder_ = platform::files::makeTemporaryDirectory("tutorial-steps");
    ASSERT_TRUE(
        platform::files::writeTextAtomically(folder_ / "TutorialSettings.plist", catalogue));
    // The root moves only once the file is written, because the reload that follows reads the
    // catalogue through it.
    platform::Bundle::setResourceRoot(folder_);
    reload();
  }
  void TearDown() override {
    // The root is taken back before the folder is deleted, so the bundle does not point at a
    // folder that is gone.
    platform::Bundle::setResourceRoot({});
    platform::testing::resetAll();
    std::filesystem::remove_all(folder_);
  }
  // The list is cleared first so that an empty list after loading an unreadable file means the
  // load added nothing, and steps from an earlier load cannot hide that.
  static void reload() {
    auto& catalogue = vantaline::TutorialOverlayManager::shared();
    catalogue.tutorialOverlayDetailList.clear();
    catalogue.loadTutorialOverlayDetails();
  }
  // As a fixture member, the harness exists before SetUp runs and lasts until after TearDown.
  platform::ui::AppHarness app_{"phone-notch"};
  std::filesystem::path folder_;
};

// The names in the order the stack shows them: the manager's list taken from the end.
Steps shownOrder(const std::optional<std::vector<TutorialOverlayDetailItem>>& list) {
  // An absent list leaves the stack absent, and the result is then empty, just as for an empty
  // list. An expected {} in the case table therefore accepts both.
  std::optional<TutorialMessageStack<TutorialOverlayDetailItem>> stack;
  if (list)
    stack = *list;
  TutorialObserver<TutorialOverlayDetailItem> observer;
  Steps shown;
  // The observer can also be handed an empty value, which is not a step and is left out of the
  // names.
  observer.bind([&](const std::optional<TutorialOverlayDetailItem>& step) {
    if (step)
      shown.push_back(step->name);
  });
  // This pops once more than there are steps: a list of two is popped three times. The extra pop
  // shows that an exhausted stack does not hand out a step again; an absent list is popped once.
  for (size_t i = 0; i <= (list ? list->size() : 0); ++i)
    vantaline::popNextTutorialOverlay(stack, observer);
  return shown;
}

// The sleep history's automatic pass on the face, with nights or without.
std::optional<std::vector<TutorialOverlayDetailItem>> sleepHistory(
    vantaline::HistoryExtendedViewType face,
    bool nights) {
  // The manager is shared and keeps its fields between calls, so both are set each time before the
  // steps are prepared.
  auto& manager = vantaline::SleepHistoryTutorialManager::shared();
  manager.extendedViewType = face;
  manager.isReadingExists = nights;
  return manager.prepareOverlays(true);
}

vantaline::Temperature aTemperature() {
  // No field is filled in, since the tests depend only on a reading being present.
  vantaline::Temperature reading;
  return reading;
}

TEST_F(TutorialStepRulesTest, EachManagerListsTheStepsItsStateAsksForInTheOrderShown) {
  using vantaline::TDGlobalMigrationStatus;
  auto& temperature = vantaline::TemperatureDashboardTutorialManager::shared();
  auto& symptoms = vantaline::SymptomsDashboardTutorialManager::shared();
  auto& editMenu = vantaline::EditMenuTutorialManager::shared();
  struct Case {
    const char* name;
    // The closure runs when the loop reaches its case, not while the table is built. Each case can
    // thus set the shared managers' state just before asking for steps, without a later entry
    // overwriting it.
    std::function<std::optional<std::vector<TutorialOverlayDetailItem>>()> run;
    Steps shown;
  } cases[] = {
      {"temperature without a reading",
       [&] {
         temperature.latestReading.reset();
         return temperature.prepareOverlays(true);
       },
       {kManual, kRecord}},
      {"temperature with a reading",
       [&] {
         temperature.latestReading = aTemperature();
         return temperature.prepareOverlays(true);
       },
       {kLatest, kUnit, kManual, kRecord}},
      {"symptoms, every symptom chosen",
       [&] {
         // An empty list means no symptom is left to choose, so the step about available ones is
         // dropped. The next case clears the optional instead, and there the step stays.
         symptoms.unselectedSymptoms = std::vector<vantaline::SymptomInfo>{};
         return symptoms.prepareOverlays(true);
       },
       {kSync, "TUTORIAL_OVERLAY_SYMPTOMS_TODAY"}},
      {"symptoms, the offered ones not known",
       [&] {
         symptoms.unselectedSymptoms.reset();
         return symptoms.prepareOverlays(true);
       },
       {kSync, "TUTORIAL_OVERLAY_SYMPTOMS_AVAILABLE", "TUTORIAL_OVERLAY_SYMPTOMS_TODAY"}},
      {"symptoms while the older app's readings move over",
       [&] {
         // The unselected symptoms are still absent from the case before, which is why the
         // available step is expected here. Only the sync step drops out during the transfer.
         vantaline::setGlobalMigrationStatus(TDGlobalMigrationStatus::dataTransferInProgress);
         auto steps = symptoms.prepareOverlays(true);
         // The status is global, so it is cleared once the steps are computed and before the next
         // case runs.
         vantaline::setGlobalMigrationStatus(std::nullopt);
         return steps;
       },
       {"TUTORIAL_OVERLAY_SYMPTOMS_AVAILABLE", "TUTORIAL_OVERLAY_SYMPTOMS_TODAY"}},
      {"sync once the move is done",
       [&] {
         // This status is not cleared afterwards, so the daily overview case, which also expects
         // the sync step, runs with the move completed.
         vantaline::setGlobalMigrationStatus(TDGlobalMigrationStatus::completed);
         return vantaline::SyncDashboardTutorialManager::shared().prepareOverlays(true);
       },
       {kSync}},
      {"daily overview",
       [] {
         return vantaline::DailyOverviewDashboardTutorialManager::shared().prepareOverlays(true);
       },
       {kSync, "TUTORIAL_OVERLAY_DATE"}},
      {"edit menu in edit mode",
       [&] {
         editMenu.editModeEnabled = true;
         return editMenu.prepareOverlays(true);
       },
       {"TUTORIAL_OVERLAY_DRAG_MENU"}},
      {"edit menu",
       [&] {
         editMenu.editModeEnabled = false;
         return editMenu.prepareOverlays(true);
       },
       {"TUTORIAL_OVERLAY_EDIT"}},
      {"blood pressure with ECG without readings",
       [] {
         return vantaline::BloodPressureEKGDashboardTutorialManager::shared().prepareOverlays(true);
       },
       {"TUTORIAL_OVERLAY_BLOOD_PRESSURE_EKG_START_RECORDING_EMPTY"}},
      {"weight history",
       [] { return vantaline::WeightHistoryTutorialManager::shared().prepareOverlays(true); },
       {"TUTORIAL_OVERLAY_WEIGHT_HISTORY_SEGMENT"}},
      {"sleep history chart with nights",
       [] { return sleepHistory(vantaline::HistoryExtendedViewType::chart, true); },
       {"TUTORIAL_OVERLAY_SLEEP_TAP_BAR"}},
      {"sleep history chart without nights",
       [] { return sleepHistory(vantaline::HistoryExtendedViewType::chart, false); },
       {}},
      {"sleep history list",
       [] { return sleepHistory(vantaline::HistoryExtendedViewType::list, true); },
       {}},
      {"sleep history chart, the bar step seen",
       [] {
         // The mark is present only while the steps are prepared, and is removed again so that it
         // does not outlast this case.
         platform::UserDefaults::standard()->setBool(true, "TUTORIAL_OVERLAY_SLEEP_TAP_BAR");
         auto steps = sleepHistory(vantaline::HistoryExtendedViewType::chart, true);
         platform::UserDefaults::standard()->removeObjectForKey("TUTORIAL_OVERLAY_SLEEP_TAP_BAR");
         return steps;
       },
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each closure runs once, and both checks below use the same result.
    const auto list = c.run();
    EXPECT_EQ(shownOrder(list), c.shown);
    // Serial numbers count from the front of the list, opposite to the order shown: with kManual
    // shown before kRecord, kManual has 1 and kRecord 0.
    for (size_t i = 0; list && i < list->size(); ++i)
      EXPECT_EQ((*list)[i].serialNumber, static_cast<int64_t>(i)) << (*list)[i].name;
  }
}

// Steps A, B, C listed in this order are shown C, B, A with Skip on C and B; marked steps drop out
// of the automatic run but not of the replay; a list taken away stays away.
TEST_F(TutorialStepRulesTest, MarksSkipAndAnAbsentListFollowTheRunRules) {
  auto& manager = vantaline::TemperatureDashboardTutorialManager::shared();
  manager.latestReading.reset();
  const auto list = manager.prepareOverlays(true);
  // A fatal check, because the lines below index the list at 0 and 1 and need both steps there.
  ASSERT_EQ(shownOrder(list), (Steps{kManual, kRecord}));
  EXPECT_TRUE(manager.showsSkipButton((*list)[1])) << "the first shown";
  EXPECT_FALSE(manager.showsSkipButton((*list)[0])) << "the last shown";
  // A step that is not in this manager's list is expected to offer Skip as well.
  TutorialOverlayDetailItem elsewhere;
  elsewhere.name = "TUTORIAL_OVERLAY_DATE";
  EXPECT_TRUE(manager.showsSkipButton(elsewhere));

  // A data run marks the step closed as it hands out the next one; a help run marks none.
  auto defaults = platform::UserDefaults::standard();
  // The help run goes first because marks persist: after a data run kRecord would already be
  // marked, and the help run's check for no mark would fail.
  for (auto type : {TutorialFetchType::help, TutorialFetchType::data}) {
    SCOPED_TRACE(static_cast<int>(type));
    // Each run gets a fresh stack, since showing steps takes them off it.
    std::optional<TutorialMessageStack<TutorialOverlayDetailItem>> stack = *list;
    TutorialObserver<TutorialOverlayDetailItem> observer;
    // The first call hands out kManual and the second kRecord. After the data run the mark is
    // expected on kRecord and not on kManual.
    vantaline::showNextTutorialStep(stack, observer, type, false);
    vantaline::showNextTutorialStep(stack, observer, type, true);
    EXPECT_EQ(defaults->boolForKey(kRecord), type == TutorialFetchType::data);
    EXPECT_FALSE(defaults->boolForKey(kManual));
  }
  manager.latestReading = aTemperature();
  // kRecord is still marked from the data run above, so these three marks complete the four. The
  // automatic run then returns no list at all, not an empty one.
  defaults->setBool(true, kManual);
  defaults->setBool(true, kLatest);
  defaults->setBool(true, kUnit);
  EXPECT_FALSE(manager.prepareOverlays(true)) << "all four seen";
  EXPECT_EQ(shownOrder(manager.prepareOverlays(false)), (Steps{kLatest, kUnit, kManual, kRecord}));

  // With the manager's own list gone, even a replay must return nothing, and asking must not fill
  // the list again.
  manager.tutorialOverlayDetailItems.reset();
  EXPECT_FALSE(manager.prepareOverlays(false));
  EXPECT_FALSE(manager.tutorialOverlayDetailItems);
}

TEST_F(TutorialStepRulesTest, TheStackPrintsItsStepsFromTheNextOneShown) {
  // The last element is the top of the stack, so C is printed first and A last.
  TutorialMessageStack<std::string> stack(std::vector<std::string>{"A", "B", "C"});
  EXPECT_EQ(stack.description([](const std::string& step) { return step; }),
            "---Stack---\nC\nB\nA\n-----------\n");
}

// Each manager asked for every step it can show (the replay, state set so most steps fit).
std::vector<std::pair<std::string, std::optional<std::vector<TutorialOverlayDetailItem>>>>
everyManagersSteps() {
  // These settings stay on the shared managers, so a second call in the same test starts from the
  // same state.
  vantaline::TemperatureDashboardTutorialManager::shared().latestReading = aTemperature();
  auto& sleep = vantaline::SleepHistoryTutorialManager::shared();
  sleep.extendedViewType = vantaline::HistoryExtendedViewType::chart;
  sleep.isReadingExists = true;
  // Every manager is asked at the moment of the call, so the result reflects the catalogue loaded
  // then. Calling again after a reload gives a new picture.
  return {
      {"sync", vantaline::SyncDashboardTutorialManager::shared().prepareOverlays(false)},
      {"edit menu", vantaline::EditMenuTutorialManager::shared().prepareOverlays(false)},
      {"weight history", vantaline::WeightHistoryTutorialManager::shared().prepareOverlays(false)},
      {"temperature",
       vantaline::TemperatureDashboardTutorialManager::shared().prepareOverlays(false)},
      {"symptoms", vantaline::SymptomsDashboardTutorialManager::shared().prepareOverlays(false)},
      {"daily overview",
       vantaline::DailyOverviewDashboardTutorialManager::shared().prepareOverlays(false)},
      {"blood pressure with ECG",
       vantaline::BloodPressureEKGDashboardTutorialManager::shared().prepareOverlays(false)},
      {"blood pressure",
       vantaline::BloodPressureDashboardTutorialManager::shared().prepareOverlays(false)},
      {"history", vantaline::HistoryTutorialManager::shared().prepareOverlays(false)},
      {"blood-pressure history",
       vantaline::BPHistoryTutorialManager::shared().prepareOverlays(false)},
      {"ECG history",
       vantaline::EKGHistoryTutorialManager::shared().prepareOverlays(TutorialFetchType::help)},
      {"sleep history", sleep.prepareOverlays(false)},
  };
}

TEST_F(TutorialStepRulesTest, ACatalogueThatCannotBeReadLeavesEveryManagerWithoutSteps) {
  size_t withSteps = 0;
  for (const auto& [name, steps] : everyManagersSteps())
    withSteps += steps ? 1 : 0;
  // This is the baseline: at least eight of the twelve managers must have a list while the
  // catalogue is good. Otherwise the checks for absent steps below could pass without the bad file
  // having any effect.
  EXPECT_GE(withSteps, 8u) << "the catalogue gives most managers steps";

  // Two ways to fail: text that does not parse as a property list, and a well-formed list whose
  // entry is a string where a screen's dictionary belongs.
  for (const char* text : {"not a property list",
                           R"(<?xml version="1.0"?><plist version="1.0"><array>
                              <string>not a screen</string></array></plist>)"}) {
    SCOPED_TRACE(text);
    // The bad text replaces the file in the folder the resource root already points to, so a
    // reload is enough to pick it up.
    ASSERT_TRUE(platform::files::writeTextAtomically(folder_ / "TutorialSettings.plist", text));
    reload();
    EXPECT_TRUE(vantaline::TutorialOverlayManager::shared().tutorialOverlayDetailList.empty());
    for (const auto& [name, steps] : everyManagersSteps())
      EXPECT_FALSE(steps) << name;
  }
}

}  // namespace
}  // namespace apptest::tutorialsteprules
