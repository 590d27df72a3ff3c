// The result screen of the partner kit's recorders through the whole app as `vantaline` starts it
// (web-service stand-in on loopback, virtual clock, simulated microphone): the single- and
// six-lead layouts and the expand button, the analysis texts by region, the learn-more link per
// list, the option menu, the findings screen with its help link, and the guest title.
#include <gtest/gtest.h>

#include "analytics/AnalyticsClient.h"
#include "ecg/EKGDevice.h"
#include "ecg/EKGRecordParts.h"
#include "ecg/recording/EKGResultScenes.h"
#include "ecg/results/LumetricViewController.h"
#include "ecg/symptoms/EKGSymptomsAndOtherOptionsViewController.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "region/FeatureManager.h"
#include "region/OptInTracking.h"
#include "tests/EcgRecordingTestSupport.h"
#include "tests/EcgTestSupport.h"
#include "ui/Localization.h"

namespace apptest {
namespace {

using vantaline::EKGRecordingAssociatesTypes;
using vantaline::EKGResultsViewController;

// Drives the app from sign-in to a recorded result and checks what that screen shows and does.
// Each test begins with recordToResult, which may return null, so the result is asserted before
// use. Other devices, lead counts and evaluations need no further recording: showCopy changes a
// copy of the one stored record and pushes another result screen for it. Analytics are read as a
// difference, with an index into the client's event list that actionsSince moves forward after
// each step. The guest-user dialog lies over a new screen and has to be answered before real taps
// can reach it.
class EcgResultScreenLayoutTest : public EcgRecordingAppTest {
 protected:
  // Records with the single-lead recorder until the result screen shows.
  std::shared_ptr<EKGResultsViewController> recordToResult(const std::string& country = "US") {
    // Sign-in and the tone come first, so that the recorder opens in a started app with a signal
    // already at the microphone.
    startSignedIn("KVQDeviceTypeMobile", 1, country);
    playRecorderTone(40);
    if (!opener_->open())
      return nullptr;
    app().settle();
    // The outcome of the wait is not checked here: on a timeout resultOnTop below gives null, and
    // the calling test's assertion stops it.
    runUntil([&] { return resultOnTop() != nullptr; }, 90);
    auto result = resultOnTop();
    if (result)
      enableAnalytics();
    // Lets https links be opened, which the learn-more and help-article checks then count through
    // openedURLs.
    platform::ui::Application::shared().setOpenableSchemes({"https"});
    return result;
  }
  // Null both when no screen is on top and when the top one is of another kind, so it serves as
  // the condition of a wait.
  std::shared_ptr<EKGResultsViewController> resultOnTop() {
    return std::dynamic_pointer_cast<EKGResultsViewController>(app().topViewController());
  }
  // A fatal assertion needs a void function and leaves only that function, so a missing feature is
  // reported here while the calling test goes on.
  static void enableAnalytics() {
    auto tracking = std::dynamic_pointer_cast<vantaline::OptInTracking>(
        vantaline::FeatureManager::shared().feature<vantaline::OptInTracking>());
    ASSERT_TRUE(tracking);
    tracking->isUserLogin = true;
    tracking->optInAnalyticsFromFromProfile = true;
  }
  // A further result screen pushed over `on` for a changed copy of the stored recording.
  std::shared_ptr<EKGResultsViewController> showCopy(
      EKGResultsViewController& on,
      const std::function<void(EKGRecord&)>& change) {
    auto stored = storedRecordings();
    // This function returns a value, so a fatal assertion cannot be used. The count is only
    // expected, and an empty store returns null before stored[0] would be read out of range.
    EXPECT_EQ(stored.size(), 1u);
    if (stored.empty())
      return nullptr;
    // Rebuilt from the upload dictionary and not written back here, so the change reaches the new
    // screen alone and the next call starts again from the recording as it is stored.
    std::optional<EKGRecord> copy = EKGRecord::fromDictionary(stored[0].uploadDictionary(), false);
    change(*copy);
    auto screen = platform::ui::Storyboard::named("EKGRecording")
                      ->instantiate<EKGResultsViewController>("EKGResultsViewController");
    // The model and its record are set before the push, so that the recording is there when the
    // screen's view loads.
    screen->viewModel = std::make_shared<vantaline::EKGRecordingViewModel>();
    screen->viewModel->ekgRecord = copy;
    // The screen in `on` stays beneath the new one in the same navigation stack, which lets
    // callers chain one copy on top of another.
    on.navigationController()->pushViewController(screen, false);
    app().settle();
    return screen;
  }
  // The analytics actions (not the screen views) since the last call.
  static std::vector<std::string> actionsSince(size_t& seen) {
    std::vector<std::string> names;
    // One snapshot serves both the loop and the new index. With seen at 5 and 8 events, entries 5
    // to 7 are looked at and seen becomes 8; screen views among them are passed over for good.
    const auto events = vantaline::AnalyticsClient::shared().events();
    for (size_t i = seen; i < events.size(); ++i)
      if (events[i].name.ends_with("_ACTION"))
        names.push_back(events[i].name);
    seen = events.size();
    return names;
  }
  // Answers the guest-user dialog through its button, so that taps reach the screen again.
  bool answerGuestDialog(EKGResultsViewController& result) {
    if (!runUntil([&] { return result.guestUserAlert() != nullptr; }, 1))
      return false;
    app().settle();
    // The outcome of the tap is kept before the clock moves on, since the dialog is expected to
    // close in the second that follows.
    const bool tapped = static_cast<bool>(app().tap(result.guestUserAlert()->positiveButton));
    app().advance(1.0);
    return tapped;
  }
  // Measured from the view as it is now, so the value follows a screen whose height changed after
  // loading.
  static double halfHeight(EKGResultsViewController& screen) {
    return screen.view()->frame().size.height / 2;
  }
};

// The parts share one screen and one event index, so their order counts: the guest answer comes
// last because it changes the title checked near the top.
TEST_F(EcgResultScreenLayoutTest, SingleLeadLayoutMenuAndFindings) {
  auto result = recordToResult();
  ASSERT_TRUE(result);
  ASSERT_TRUE(answerGuestDialog(*result));
  EXPECT_TRUE(result->expandAndCollapseBtn->isHidden());
  // Both bottom constraints stay active below the required priority of 1000, and the higher one
  // wins. Here 750 against 250 lets the single-lead trace set the height; the six-lead layout
  // swaps the two numbers.
  EXPECT_EQ(result->graphViewBottomConstraintConstant->priority(), 750);
  EXPECT_EQ(result->graph6LViewBottomConstraintConstant->priority(), 250);
  // Half the view's height when it loaded (the storyboard's 667 points); a phone keeps it.
  EXPECT_DOUBLE_EQ(result->viewHeightConstraintConstant->constant(), 667.0 / 2);
  EXPECT_FALSE(result->menuOptionView->topSeperatopLineView->isHidden());
  ASSERT_TRUE(result->pulsorEcgView->analysisMainView) << "the kit's trace view is pinned in";
  EXPECT_FALSE(result->ekgAlgorithmAnalysisView->algorithmDisclaimerTextLabel->text().empty());
  EXPECT_EQ(result->ekgAlgorithmAnalysisView->learnMoreBtn->currentTitle(),
            vantaline::localized("halvern_learn_more") + ">");
  const std::string label = vantaline::localized("lumetric_label");
  EXPECT_EQ(result->ekgTitleLabel->attributedText().string(), label + " Rita")
      << "the title names who recorded it";

  // Each option kind through the menu's own buttons: its action, and the editor in its own
  // flow for every kind but the report.
  const std::string uuid = result->viewModel->ekgRecord->uuid();
  // The button is a pointer to a data member, so the table names a button of the menu view without
  // holding one. An empty editor marks the option that must not open the editor.
  struct Case {
    std::shared_ptr<platform::ui::Button> vantaline::EKGMenuOptionView::*button;
    std::string action;
    std::optional<EKGRecordingAssociatesTypes> editor;
  };
  const Case cases[] = {
      {&vantaline::EKGMenuOptionView::symptomsContainerButton, "EKG_SYMPTOMS_SELECTION_ACTION",
       EKGRecordingAssociatesTypes::Symptoms},
      {&vantaline::EKGMenuOptionView::activityContainerButton, "EKG_ACTIVITIES_SELECTION_ACTION",
       EKGRecordingAssociatesTypes::Activities},
      {&vantaline::EKGMenuOptionView::dietContainerButton, "EKG_DIET_SELECTION_ACTION",
       EKGRecordingAssociatesTypes::Diet},
      {&vantaline::EKGMenuOptionView::othersContainerButton, "EKG_OTHER_SELECTION_ACTION",
       EKGRecordingAssociatesTypes::Other},
      {&vantaline::EKGMenuOptionView::sharePdfContainerButton, "EKG_SHARE_PDF_ACTION",
       std::nullopt},
  };
  // Counting starts here, which keeps actions logged while the dialog was answered out of the
  // checks below.
  size_t seen = vantaline::AnalyticsClient::shared().events().size();
  auto* navigation = result->navigationController();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    (result->menuOptionView.get()->*c.button)
        ->sendActions(platform::ui::ControlEvent::touchUpInside);
    app().settle();
    // Reading the actions also uses them up. The expected one is searched for, so others may
    // accompany it, and none is left over for the exact comparison after the loop.
    auto actions = actionsSince(seen);
    EXPECT_NE(std::find(actions.begin(), actions.end(), c.action), actions.end());
    auto presented = navigation->presentedViewController();
    // The cast gives null both when nothing was presented and when the presented screen is not a
    // navigation controller.
    auto flow = std::dynamic_pointer_cast<platform::ui::NavigationController>(presented);
    if (!c.editor) {
      // The report may come up in another kind of screen or not at all; only a flow with the
      // options editor on top is ruled out. The test of flow comes first because it may be null.
      EXPECT_FALSE(flow &&
                   std::dynamic_pointer_cast<vantaline::EKGSymptomsAndOtherOptionsViewController>(
                       flow->topViewController()));
      if (presented)  // the report's preview
        navigation->dismiss(false);
      app().settle();
      continue;
    }
    // A flow that is not null also proves that presented is not null, which the next line relies
    // on.
    ASSERT_TRUE(flow);
    EXPECT_EQ(presented->modalPresentationStyle, platform::ui::ModalPresentationStyle::fullScreen);
    auto editor = std::dynamic_pointer_cast<vantaline::EKGSymptomsAndOtherOptionsViewController>(
        flow->topViewController());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->viewType, *c.editor);
    EXPECT_EQ(editor->viewModel->ekgUUID, uuid);
    EXPECT_TRUE(editor->navigateFromResultScreen);
    // Dismissed before the next option, so that the next pass cannot mistake this editor for its
    // own.
    navigation->dismiss(false);
    app().settle();
  }

  // The kit's information button opens the findings; the unreadable finding's link text is
  // found whatever its case, a tap on it opens the help article, a tap beside it nothing.
  result->pulsorEcgView->recordingResultTraceViewPressedAlgorithmInfoButton();
  app().advance(1.0);
  EXPECT_EQ(actionsSince(seen),
            std::vector<std::string>{"RESULT_PULSORMOBILE_ALGORITHM_INFO_ACTION"});
  auto findings =
      std::dynamic_pointer_cast<vantaline::LumetricViewController>(navigation->topViewController());
  ASSERT_TRUE(findings);
  // Fatal, because row 2 is read below and exists only with three entries.
  ASSERT_EQ(findings->viewModel->lumetricList.size(), 3u);
  auto plain = std::dynamic_pointer_cast<vantaline::LumetricCell>(
      findings->lumetricTableView->cellForRow({0, 0}));
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->descriptionLabel->isUserInteractionEnabled());
  auto linked = std::dynamic_pointer_cast<vantaline::LumetricCell>(
      findings->lumetricTableView->cellForRow({0, 2}));
  ASSERT_TRUE(linked);
  ASSERT_TRUE(linked->descriptionLabel->isUserInteractionEnabled());
  auto& description = *linked->descriptionLabel;
  const std::string text = description.attributedText().string();
  const size_t at = text.find("learn how to record a good ECG");
  ASSERT_NE(at, std::string::npos);
  // The characters are measured in the label's own size, so that the text wraps as it does on
  // screen and the computed points fall on the drawn characters.
  const auto box = description.bounds().size;
  // Gives the middle of a character: a box at x 40 with width 8 is tapped at 44. Without a box the
  // failure is noted and the origin returned, as a lambda with a result cannot assert fatally.
  auto point = [&](size_t index) {
    auto rect = description.attributedText().characterRect(index, box);
    EXPECT_TRUE(rect);
    return rect ? platform::ui::Point{rect->origin.x + rect->size.width / 2,
                                      rect->origin.y + rect->size.height / 2}
                : platform::ui::Point{};
  };
  const size_t openedBefore = platform::ui::Application::shared().openedURLs().size();
  {
    // The tap itself has to succeed; otherwise an unchanged number of opened links could simply
    // mean that the touch never reached the label.
    auto r = app().tapAt(linked->descriptionLabel, point(0));
    ASSERT_TRUE(r) << r.error().description();
  }
  EXPECT_EQ(platform::ui::Application::shared().openedURLs().size(), openedBefore);
  // The fourth character of the link text lies inside the link, away from its edge.
  ASSERT_TRUE(app().tapAt(linked->descriptionLabel, point(at + 3)));
  ASSERT_EQ(platform::ui::Application::shared().openedURLs().size(), openedBefore + 1);
  EXPECT_EQ(platform::ui::Application::shared().openedURLs().back(),
            vantaline::LumetricCell::helpArticleURL());
  EXPECT_NE(vantaline::LumetricCell::helpArticleURL().find(
                "/hc/en-us/articles/115015801528?utm_source=pulsor-app"),
            std::string::npos);
  // One entry for two taps: the tap beside the link logged no action either.
  EXPECT_EQ(actionsSince(seen), std::vector<std::string>{"LEARN_RECORD_GOOD_QUALITY_EKG_ACTION"});
  navigation->popViewController(false);
  app().settle();

  // Someone else recorded it: the title names the guest.
  result->destructiveButtonActionInView(*vantaline::CustomAlertView::create());
  EXPECT_EQ(result->ekgTitleLabel->attributedText().string(),
            label + " " + vantaline::localized("ekg_history_guest_label"));
}

// The recording comes from the single-lead recorder, and only device type and lead count are
// changed in the copies. The layout is thus shown to follow the record on display.
TEST_F(EcgResultScreenLayoutTest, SixLeadLayoutExpandsAndCollapses) {
  auto result = recordToResult();
  ASSERT_TRUE(result);
  // The lead count is captured by value because the returned function outlives this call. Device
  // and config are taken out, changed and set back, with defaults where the record has none.
  auto asSixLead = [](int64_t leads) {
    return [leads](EKGRecord& record) {
      auto device = record.device().value_or(vantaline::EKGDevice());
      device.setDeviceType("KVQDeviceTypeQuillon");
      record.setDevice(device);
      auto config = record.config().value_or(vantaline::EKGRecordingConfig());
      config.setLeadsConfig(leads);
      record.setConfig(config);
    };
  };
  // The six-lead recorder recording a single lead is laid out as single-lead.
  auto single = showCopy(*result, asSixLead(1));
  ASSERT_TRUE(single);
  EXPECT_TRUE(single->expandAndCollapseBtn->isHidden());
  EXPECT_EQ(single->graphViewBottomConstraintConstant->priority(), 750);

  // Built from the stored recording again, so the lead count of 1 given to the previous copy does
  // not carry over.
  auto six = showCopy(*single, asSixLead(2));
  ASSERT_TRUE(six);
  EXPECT_FALSE(six->expandAndCollapseBtn->isHidden());
  EXPECT_EQ(six->graph6LViewBottomConstraintConstant->priority(), 750);
  EXPECT_EQ(six->graphViewBottomConstraintConstant->priority(), 250);
  ASSERT_TRUE(six->pulsorEcgView->analysisMainView);

  // The guest-user dialog covers the screen: the button is pressed directly.
  six->expandAndCollapseBtn->sendActions(platform::ui::ControlEvent::touchUpInside);
  app().advance(0.5);
  EXPECT_TRUE(six->isViewExpanded);
  // Expanding replaces the half-height constant with 50 and hides analysis and menu, which leaves
  // their room to the trace.
  EXPECT_DOUBLE_EQ(six->viewHeightConstraintConstant->constant(), 50);
  EXPECT_TRUE(six->ekgAlgorithmAnalysisView->isHidden());
  EXPECT_TRUE(six->menuOptionView->isHidden());
  // Kept as a number, because the frame itself shrinks again when the screen collapses.
  const auto expandedTrace = six->pulsorEcgView->frame().size.height;

  six->expandAndCollapseBtn->sendActions(platform::ui::ControlEvent::touchUpInside);
  app().advance(0.5);
  EXPECT_FALSE(six->isViewExpanded);
  EXPECT_DOUBLE_EQ(six->viewHeightConstraintConstant->constant(), halfHeight(*six));
  EXPECT_FALSE(six->ekgAlgorithmAnalysisView->isHidden());
  EXPECT_FALSE(six->menuOptionView->isHidden());
  EXPECT_GT(expandedTrace, six->pulsorEcgView->frame().size.height);
}

// Outside North America the analysis text is empty and the disclaimer stays; the learn-more
// button shows only for a determination the list names, and opens that link.
TEST_F(EcgResultScreenLayoutTest, AnalysisTextByRegionAndLearnMorePerList) {
  auto result = recordToResult("DE");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->ekgAlgorithmAnalysisView->algorithmAnalysisLabel->text(), "");
  EXPECT_FALSE(result->ekgAlgorithmAnalysisView->algorithmDisclaimerTextLabel->text().empty());
  // The whole disclaimer can be read: its label holds every line and the area scrolls over it.
  {
    auto& analysis = *result->ekgAlgorithmAnalysisView;
    // Layout is forced first, since the label's frame and the scroll area's content size are
    // compared below.
    analysis.layoutIfNeeded();
    const auto& disclaimer = *analysis.algorithmDisclaimerTextLabel;
    EXPECT_FALSE(disclaimer.textIsCut()) << disclaimer.text();
    // A label ending at 320 in a content height of 280 would leave its last 40 points out of reach
    // of scrolling.
    EXPECT_GE(analysis.ekgScrollView->contentSize().height, disclaimer.frame().maxY());
  }

  struct Case {
    std::optional<std::string> determination;  // none: no evaluation
    std::optional<std::string> link;
  };
  // The last two cases hide the button for different reasons: one has a determination without a
  // link, the other has no evaluation at all.
  const Case cases[] = {
      {"afib", "https://www.tandry.example/ecg/learn-more/afib"},
      {"Normal", "https://www.tandry.example/ecg/learn-more/normal"},
      {"noise", std::nullopt},
      {std::nullopt, std::nullopt},
  };
  auto on = result;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.determination.value_or("no evaluation"));
    auto screen = showCopy(*on, [&](EKGRecord& record) {
      if (!c.determination) {
        record.setEvaluationResult(std::nullopt);
        return;
      }
      // Starts from the recorded evaluation and replaces only the determination, so the other
      // results stay as they were.
      auto evaluation = record.evaluationResult().value_or(vantaline::EKGEvaluation());
      evaluation.setPaiResult(*c.determination);
      record.setEvaluationResult(evaluation);
    });
    ASSERT_TRUE(screen);
    auto& button = *screen->ekgAlgorithmAnalysisView->learnMoreBtn;
    EXPECT_EQ(button.isHidden(), !c.link);
    const size_t before = platform::ui::Application::shared().openedURLs().size();
    // Called directly even while the button is hidden, so the cases without a link also show that
    // the action opens nothing by itself.
    screen->ekgAlgorithmAnalysisView->learnMoreBtnAction();
    const auto& opened = platform::ui::Application::shared().openedURLs();
    if (c.link) {
      ASSERT_EQ(opened.size(), before + 1);
      EXPECT_EQ(opened.back(), *c.link);
    } else {
      EXPECT_EQ(opened.size(), before);
    }
    on = screen;
  }
}

// Leaves a picture to be looked at: the test checks that it could be written, not what it
// contains.
TEST_F(EcgResultScreenLayoutTest, DrawsTheResultScreen) {
  auto result = recordToResult();
  ASSERT_TRUE(result);
  // The dialog has to be closed first, or it would cover the screen in the picture.
  ASSERT_TRUE(answerGuestDialog(*result));
  EXPECT_FALSE(storedRecordings().front().isGuestUser());
  const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  auto written = platform::ui::snapshot(folder / "EcgResultScreen.png");
  EXPECT_TRUE(written) << written.error().description();
}

}  // namespace
}  // namespace apptest
