// The stand-alone ECG recorder's introduction in the launched app, reached from the recorder
// selection: the six-lead headline, the steps with their dots, begin recording storing the
// recorder as the user's before the recording screen, the help videos, Cancel and the recording
// menu's two choices closing the flow before their notices. Drawn to
// build/app/gallery/PulsorMobileScreen.png.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analytics/WQAnalytics.h"
#include "data/UserEKGSettings.h"
#include "ecg/dashboard/EKGReadingViewController.h"
#include "ecg/dashboard/PulsorMobileViewController.h"
#include "ecg/recording/EKGBaseKVQEcgMonitorViewController.h"
#include "ecg/recording/PulsorMobileIntroductionCell.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "screen/BaseNavigationController.h"
#include "screen/BaseViewController.h"
#include "settings/VideoPlayListViewController.h"
#include "tests/AppTestSupport.h"
#include "tests/VitalsTestSupport.h"
#include "ui/Localization.h"

namespace apptest::pulsormobilescreentest {
namespace {

using vantaline::EKGDeviceModel;
using vantaline::localized;
using vantaline::PulsorMobileViewController;
using Steps = std::vector<std::map<std::string, std::string>>;

// Takes the recorder introduction through a real presented flow, so that tests can see what it
// pushes, stores, posts and closes. A screen is reached either by choosing a recorder in the
// selection list or by instantiating it with a recorder made by the test; both ways end in
// presentFlow, which puts the navigation controller over a plain root. Dismissal is then visible
// as a null presentingViewController. root_ and navigation_ are replaced on each opening, so a
// test that opens a second flow closes the first one before. Analytics are switched on in SetUp
// because several tests read the recorded events.
class PulsorMobileScreenTest : public VitalsAppTest {
 protected:
  void SetUp() override {
    VitalsAppTest::SetUp();
    // The opt-in is made first, so that applyOptInState below works on a user who has already
    // agreed and the tests find recorded events.
    optIn();
    vantaline::WQAnalytics::shared().configure();
    vantaline::WQAnalytics::shared().applyOptInState();
  }
  // The recorder of that type chosen on the selection screen and Proceed tapped.
  std::shared_ptr<PulsorMobileViewController> chooseRecorder(const std::string& deviceType) {
    // The storyboard hands back a general controller, so the cast gives null when the scene is of
    // another class. EXPECT is used since ASSERT returns without a value and cannot stand in a
    // function that returns one.
    auto list = std::dynamic_pointer_cast<vantaline::EKGReadingViewController>(
        platform::ui::Storyboard::named("EKGRecording")
            ->instantiateViewController("EKGReadingViewController"));
    EXPECT_TRUE(list);
    navigation_ = vantaline::BaseNavigationController::make(list);
    presentFlow();
    app().settle();
    // The list is read only after the flow has been shown and settled, since it is dereferenced
    // here without a check.
    const auto& models = *list->viewModel.ekgDeviceConfigList;
    // The loop does not stop at a match: two models of one type would be selected in turn, and
    // with no match Proceed is tapped without a row chosen here.
    for (size_t row = 0; row < models.size(); ++row)
      if (models[row].deviceType == deviceType)
        list->didSelectRowAt(*list->ekgDeviceListTableView,
                             platform::ui::IndexPath{0, static_cast<int>(row)});
    list->proceedActionButton();
    app().settle();
    // Null when Proceed left another screen on top, which is why callers assert the result before
    // using it.
    return std::dynamic_pointer_cast<PulsorMobileViewController>(navigation_->topViewController());
  }
  // The screen for a recorder of the test's own, shown in a presented navigation controller.
  std::shared_ptr<PulsorMobileViewController> open(const EKGDeviceModel& model) {
    auto screen = platform::ui::Storyboard::named("EKGRecording")
                      ->instantiate<PulsorMobileViewController>("PulsorMobileViewController");
    EXPECT_TRUE(screen);
    // The recorder is in place before the screen is presented, so the headline and steps that
    // tests read after settling are built from it.
    screen->selectDeviceElement = model;
    navigation_ = vantaline::BaseNavigationController::make(screen);
    presentFlow();
    app().settle();
    return screen;
  }
  // Builds a recorder with as many identical steps as asked, so rows differ by position alone. The
  // device identifier is left unset, and the Cancel test relies on that for its "NOT_AVAILABLE".
  static EKGDeviceModel recorder(const std::string& type, size_t steps) {
    EKGDeviceModel model;
    model.name = "Recorder";
    model.deviceType = type;
    model.category = 1;
    for (size_t i = 0; i < steps; ++i)
      model.introductionMessages.push_back(
          {{"image", "EKGSingleLeadDevice"}, {"description", "def_begin_recording"}});
    return model;
  }
  // Null both when the table has no cell at that index and when the cell is of another class.
  static std::shared_ptr<vantaline::PulsorMobileIntroductionCell> row(
      PulsorMobileViewController& screen,
      int index) {
    return std::dynamic_pointer_cast<vantaline::PulsorMobileIntroductionCell>(
        screen.introductionListTableView->cellForRow(platform::ui::IndexPath{0, index}));
  }
  // Names of the events recorded since a count taken earlier: with 5 events seen before, from is 5
  // and entries 0 to 4 are skipped. Screen views and other events drop out because their names
  // lack "_ACTION".
  std::vector<std::string> actions(size_t from) {
    std::vector<std::string> out;
    const auto all = events();
    for (size_t i = from; i < all.size(); ++i)
      if (all[i].name.find("_ACTION") != std::string::npos)
        out.push_back(all[i].name);
    return out;
  }

  // The flow presented full screen over a plain root, as the dashboard presents it.
  void presentFlow() {
    // navigation_ must be set by the caller beforehand. The root is shown and settled first,
    // because it has to be on screen before it can present.
    root_ = std::make_shared<vantaline::BaseViewController>();
    app().show(root_);
    app().settle();
    navigation_->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
    root_->present(navigation_, false);
    app().settle();
  }

  // The presenter beneath the flow; a fresh one is made for each opening.
  std::shared_ptr<vantaline::BaseViewController> root_;
  // The flow under test. Its presentingViewController tells whether it is still open, and its
  // topViewController what a button pushed.
  std::shared_ptr<vantaline::BaseNavigationController> navigation_;
};

// Goes through the selection list for both types, so the recorder shown is the shipped one and its
// step count is read from it, not written here.
TEST_F(PulsorMobileScreenTest, TheChosenRecordersHeadlineStepsAndButtons) {
  struct Case {
    const char* type;
    const char* headline;
  };
  for (const Case& c : {Case{"KVQDeviceTypeQuillon", "pulsor_mobile_6l_pairing_label"},
                        Case{"KVQDeviceTypeMobile", "pulsor_mobile_reading_label"}}) {
    auto screen = chooseRecorder(c.type);
    ASSERT_TRUE(screen) << c.type;
    EXPECT_EQ(screen->selectDeviceElement.deviceType, c.type);
    EXPECT_EQ(screen->navigationItem().title, screen->selectDeviceElement.name);
    EXPECT_EQ(screen->deviceTitle->text(), localized(c.headline)) << c.type;
    // The button titles end in two spaces after the translated text, so the expectation adds them;
    // a bare translation would not match.
    EXPECT_EQ(screen->beginRecordingButton->currentTitle(),
              localized("def_begin_recording") + "  ");
    EXPECT_EQ(screen->recordEKGButton->currentTitle(), localized("link_record_ekg") + "  ");
    EXPECT_TRUE(screen->selectDeviceImage->image());
    // The check for an empty list guards steps[0] below, and the row count must follow the
    // recorder's own list.
    const auto& steps = screen->selectDeviceElement.introductionMessages;
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(screen->introductionListTableView->numberOfRowsInSection(0),
              static_cast<int>(steps.size()));
    auto first = row(*screen, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->introductionDescription->text(), localized(steps[0].at("description")));
    // Converted to a string so that the contents are compared, not two pointers. The picture is
    // taken while the flow is still open.
    if (std::string(c.type) == "KVQDeviceTypeMobile") {
      auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
      std::filesystem::create_directories(folder);
      EXPECT_TRUE(platform::ui::snapshot(folder / "PulsorMobileScreen.png"));
    }
    // Closed before the next round replaces root_ and navigation_.
    navigation_->dismiss(false);
    app().settle();
  }
  // An empty device type is not the six-lead recorder.
  auto other = open(recorder("", 1));
  EXPECT_EQ(other->deviceTitle->text(), localized("pulsor_mobile_reading_label"));
}

// A dot above joins a step to the one before it, a dot below to the one after it. Three steps
// cover a first, a middle and a last row; a single step is the special case further down.
TEST_F(PulsorMobileScreenTest, DotsJoinTheStepsAndAReusedRowShowsThemAgain) {
  auto three = open(recorder("KVQDeviceTypeMobile", 3));
  struct Dots {
    bool top, bottom;
  };
  // For three steps: row 0 has only the lower dot, row 1 both, row 2 only the upper one.
  const std::vector<Dots> expected{{false, true}, {true, true}, {true, false}};
  for (int i = 0; i < 3; ++i) {
    auto cell = row(*three, i);
    ASSERT_TRUE(cell);
    EXPECT_EQ(!cell->topDotView->isHidden(), expected[i].top) << i;
    EXPECT_EQ(!cell->bottomDotView->isHidden(), expected[i].bottom) << i;
    EXPECT_EQ(cell->selectionStyle, platform::ui::TableViewCellSelectionStyle::none)
        << "a step is an instruction, no choice to tap";
  }
  // Cells of the last and first row handed to other rows show their dots as those rows ask.
  auto& table = *three->introductionListTableView;
  // Asks the data source directly for the middle row, which needs both dots. A row set-up that
  // only hid dots and never showed them again would leave one missing on a reused cell.
  auto reused = std::dynamic_pointer_cast<vantaline::PulsorMobileIntroductionCell>(
      three->cellForRowAt(table, platform::ui::IndexPath{0, 1}));
  ASSERT_TRUE(reused);
  EXPECT_FALSE(reused->topDotView->isHidden());
  EXPECT_FALSE(reused->bottomDotView->isHidden());
  navigation_->dismiss(false);
  app().settle();

  auto one = open(recorder("KVQDeviceTypeMobile", 1));
  auto only = row(*one, 0);
  ASSERT_TRUE(only);
  // A single step is first and last at once, and the first-row rule wins: no dot above, but the
  // one below stays visible.
  EXPECT_TRUE(only->topDotView->isHidden());
  EXPECT_FALSE(only->bottomDotView->isHidden());

  // Loading the steps again appends them.
  one->viewModel.loadIntroductionMessages(one->selectDeviceElement.introductionMessages);
  // One step from opening plus the same one loaded again makes 2; the list is not cleared by
  // loading.
  EXPECT_EQ(one->viewModel.ekgDeviceIntroMessageList.size(), 2u);
}

TEST_F(PulsorMobileScreenTest, BeginRecordingStoresTheRecorderThenPushesTheRecordingScreen) {
  vantaline::UserEKGSettings settings;
  settings.setEmailAddress("vitals@example.com");
  // Seeded with another type than the one chosen, so finding the chosen type afterwards proves
  // that the tap wrote it.
  settings.setDeviceType("KVQDeviceTypeUnknown");
  store(settings);
  auto screen = chooseRecorder("KVQDeviceTypeMobile");
  ASSERT_TRUE(screen);
  // Counted after the introduction is open, so events from the selection screen do not reach the
  // action check.
  const size_t seen = events().size();
  screen->beginRecordingButton->tapped();
  // The recording screen starts its monitor at once; a second shows it.
  app().advance(1);
  auto recording = std::dynamic_pointer_cast<vantaline::EKGBaseKVQEcgMonitorViewController>(
      navigation_->topViewController());
  ASSERT_TRUE(recording);
  EXPECT_FALSE(recording->viewFromDashboard);
  // The introduction screen itself must be the delegate; the cast names the interface, so both
  // sides are pointers of the same type.
  EXPECT_EQ(recording->recordingDelegate.get(),
            static_cast<vantaline::EKGBaseKVQEcgMonitorViewControllerDelegate*>(screen.get()));
  auto stored = vantaline::UserEKGSettings::current();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->deviceType(), "KVQDeviceTypeMobile");
  ASSERT_FALSE(actions(seen).empty());
  // Only the first action is pinned, since the recording screen may add its own after the push.
  EXPECT_EQ(actions(seen).front(), "RECORD_NEW_EKG_ACTION");
  // The monitor is stopped so that it records nothing after the test.
  recording->stopMonitor();
}

TEST_F(PulsorMobileScreenTest, TheHelpLinkPushesTheEcgVideosAndCancelClosesTheFlow) {
  EKGDeviceModel model = recorder("KVQDeviceTypeMobile", 2);
  auto screen = open(model);
  const size_t seen = events().size();
  screen->recordEKGButton->tapped();
  app().settle();
  auto videos = std::dynamic_pointer_cast<vantaline::VideoPlayListViewController>(
      navigation_->topViewController());
  ASSERT_TRUE(videos);
  EXPECT_EQ(videos->viewType, vantaline::VideoViewType::EKGVideo);
  // The introduction has to be on top again before its Cancel is called.
  navigation_->popViewController(false);
  app().settle();
  screen->cancelButtonAction();
  app().settle();
  EXPECT_FALSE(navigation_->presentingViewController());
  // The exact list also shows that opening and popping the videos added no action of their own.
  EXPECT_EQ(actions(seen), (std::vector<std::string>{"HOW_TO_RECORD_EKG_ACTION",
                                                     "EKG_DEVICE_INTRO_CANCEL_ACTION"}));
  // A recorder without an identifier is reported as such.
  for (const auto& event : events())
    if (event.name == "EKG_DEVICE_INTRO_CANCEL_ACTION") {
      // The comparison above already requires a Cancel event, so this loop cannot pass merely by
      // finding none.
      const platform::Value* identifier = event.properties.find("DeviceIdentifier");
      ASSERT_TRUE(identifier);
      EXPECT_EQ(identifier->stringValue(), "NOT_AVAILABLE");
    }
}

// The order matters to whoever listens: a screen opened in answer to the notice must not meet a
// flow that is still presented.
TEST_F(PulsorMobileScreenTest, TheRecordingMenusChoicesCloseTheFlowThenPost) {
  for (const std::string notice : {"ekgSettingsChanged", "ekgDeviceChanged"}) {
    auto screen = open(recorder("KVQDeviceTypeMobile", 1));
    // Notices are counted after opening, so one posted in the earlier round or by the opening
    // itself is not taken for this one.
    const size_t posted = app().notificationsPosted().size();
    bool closedFirst = false;
    // The observer samples the flow at the moment of the post. closedFirst starts false, so it
    // stays false both when the flow is still open and when no notice comes.
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        notice, [&](const platform::Notification&) {
          closedFirst = !navigation_->presentingViewController();
        });
    if (notice == "ekgSettingsChanged")
      screen->ekgSettingsOptionsAction();
    else
      screen->ekgDeviceListAction();
    app().settle();
    // The block refers to closedFirst, a local of this round, so it must be removed before the
    // round ends.
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    const auto all = app().notificationsPosted();
    ASSERT_GT(all.size(), posted);
    // Searches from the earlier count on: with 4 notices before, the search starts at the fifth.
    EXPECT_NE(std::find(all.begin() + static_cast<long>(posted), all.end(), notice), all.end());
    EXPECT_TRUE(closedFirst) << notice;
  }
}

}  // namespace
}  // namespace apptest::pulsormobilescreentest
