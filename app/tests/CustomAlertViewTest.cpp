// The app's standard pop-up: button sets, the acknowledgement box, the picture, the numbered list,
// what a tap does (analytics, hiding first, handler then delegate) and the raised window level.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "analytics/WQAnalytics.h"
#include "devices/catalogue/CustomDeviceSelectionView.h"
#include "devices/pairing/PairingErrorAlertView.h"
#include "devices/registry/DeviceModelAlertView.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Files.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenAudit.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Window.h"
#include "region/CustomSelectionAlertView.h"
#include "region/RegionSettingsManager.h"
#include "reports/ShareReportNotesPopUpView.h"
#include "shell/AppClasses.h"
#include "tests/AnalyticsTestSupport.h"
#include "tests/LanguageTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomInfoAlertView.h"
#include "ui/DashboardAddNotesView.h"
#include "ui/Localization.h"
#include "ui/MultiButtonCustomAlertView.h"
#include "ui/ThemedButtons.h"
#include "vitals/bloodpressure/diary/ManualSymptomView.h"

namespace apptest::customalertviewtest {
namespace {

using vantaline::CustomAlertButtons;
using vantaline::CustomAlertView;
using vantaline::CustomCheckBox;

// Fixture for the tests of the standard alert. They drive it through the shared presenter and the
// app's simulated taps and clock, then read the alert's public views and the recorded analytics
// events. The presenter is shared state, so a test that goes on to show another alert depends on
// the earlier one having been hidden.
class CustomAlertViewTest : public AnalyticsAppTest {
 protected:
  // The base fixture comes first, then the country, then analytics, then the opt-in. The tap test
  // expects exactly one event for a tap, so analytics has to be running before an alert is shown.
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    selectCountry("US");
    vantaline::WQAnalytics::configure();
    optIn();
  }
  // Configures before showing and passes the alert's own popupConfig, so the dimming and dismissal
  // settings made at creation are those in force. There is no picture; without an acknowledgement
  // text the positive button can be tapped at once, with one it waits for the tick.
  static std::shared_ptr<CustomAlertView> shown(CustomAlertButtons buttons,
                                                std::optional<std::string> acknowledge = {}) {
    auto alert = CustomAlertView::create();
    alert->configure("Message", "OK", "Cancel", buttons, std::nullopt, acknowledge, "Title");
    platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
    return alert;
  }
};

// Records what reached it, and whether the alert was still shown then.
class RecordingAlertDelegate : public vantaline::CustomAlertViewActionDelegate {
 public:
  // Compares addresses: the presenter's current pop-up is asked for at the moment of the call,
  // which is the only time the order of hiding and telling can be seen.
  void positiveButtonActionInView(CustomAlertView& view) override {
    calls.push_back("positive");
    stillShown = platform::ui::MessagePresenter::shared().current().get() == &view;
  }
  std::vector<std::string> calls;
  bool stillShown = true;
};

// Answers all three buttons, where its base answers the positive one alone. The base can still be
// instantiated, so the destructive and close calls are optional for a delegate; the tap test runs
// with both classes to cover a delegate that leaves them out.
class FullAlertDelegate : public RecordingAlertDelegate {
 public:
  void destructiveButtonActionInView(CustomAlertView&) override { calls.push_back("destructive"); }
  void closeButtonActionInView(CustomAlertView&) override { calls.push_back("close"); }
};

// Walks the three button sets on alerts that are configured but not shown, so the results come
// from configure alone. A hidden button must also give up its height, 40 or 0, or the card would
// keep an empty strip where the button was.
TEST_F(CustomAlertViewTest, ButtonSetsDecideVisibilityHeightsAndAccessibility) {
  struct Case {
    CustomAlertButtons buttons;
    bool positive, destructive;
  };
  for (auto c : {Case{CustomAlertButtons::none, false, false},
                 Case{CustomAlertButtons::positiveOnly, true, false},
                 Case{CustomAlertButtons::positiveAndDestructive, true, true}}) {
    // The trace prints the set as its number, which tells the rounds apart when a check in the
    // loop fails.
    SCOPED_TRACE(static_cast<int>(c.buttons));
    auto alert = CustomAlertView::create();
    alert->configure("Message", "OK", "Cancel", c.buttons);
    EXPECT_EQ(alert->positiveButton->isHidden(), !c.positive);
    EXPECT_EQ(alert->destructiveButton->isHidden(), !c.destructive);
    EXPECT_EQ(alert->positiveButtonHeight, c.positive ? 40 : 0);
    EXPECT_EQ(alert->destructiveButtonHeight, c.destructive ? 40 : 0);
    // Accessibility is checked for visible buttons only; for a hidden one the test makes no
    // demand.
    if (c.positive) {
      EXPECT_TRUE(alert->positiveButton->isAccessibilityElement);
    }
    if (c.destructive) {
      EXPECT_TRUE(alert->destructiveButton->isAccessibilityElement);
    }
    // The cross stays in every set, so an alert with no other button can still be closed.
    EXPECT_FALSE(alert->closeButton->isHidden());
    // Without a picture the picture is hidden and takes no height; an absent title clears.
    EXPECT_TRUE(alert->instructionImageView->isHidden());
    EXPECT_EQ(alert->instructionImageViewHeight, 0);
    EXPECT_EQ(alert->titleMessageLabel->text(), "");
  }
  // The picture is 10 by 10 and the height still comes out at 185: it is the alert's fixed height
  // for a picture, not taken from the picture's size.
  auto pictured = CustomAlertView::create();
  pictured->configure("M", "OK", "", CustomAlertButtons::positiveOnly,
                      platform::graphics::Image(10, 10));
  EXPECT_FALSE(pictured->instructionImageView->isHidden());
  EXPECT_EQ(pictured->instructionImageViewHeight, 185);
}

// Goes through the whole cycle of ticking and unticking on a shown alert. The button's enabled
// state and its opacity have to change together, 0.5 while disabled and 1 while enabled, so that
// the user sees what a tap will do.
TEST_F(CustomAlertViewTest, AnAcknowledgementKeepsThePositiveButtonDisabledUntilTicked) {
  auto alert = shown(CustomAlertButtons::positiveOnly, "I understand");
  EXPECT_FALSE(alert->checkBox->isHidden());
  EXPECT_EQ(alert->acknowledgeMessageLabel->text(), "I understand");
  EXPECT_FALSE(alert->positiveButton->isEnabled());
  EXPECT_EQ(alert->positiveButton->alpha(), 0.5);
  // The tap helper reports false here because the disabled button does not take the tap; the alert
  // must still be there for the steps that follow.
  EXPECT_FALSE(app().tap(alert->positiveButton));
  ASSERT_TRUE(app().tap(alert->checkBox));
  EXPECT_TRUE(alert->positiveButton->isEnabled());
  EXPECT_EQ(alert->positiveButton->alpha(), 1);
  // A second tap takes the tick away again, and consent with it: the button must go back to
  // disabled instead of staying enabled after the first tick.
  ASSERT_TRUE(app().tap(alert->checkBox));
  EXPECT_FALSE(alert->positiveButton->isEnabled());
  EXPECT_EQ(alert->positiveButton->alpha(), 0.5);
  // Neither the refused tap nor the two on the box may dismiss the alert.
  EXPECT_EQ(platform::ui::MessagePresenter::shared().current(), alert);
}

// Runs six rounds, three buttons with two delegates. The handler and the delegate write into one
// list, so comparing that list checks who was called and in which order at once.
TEST_F(CustomAlertViewTest, ATapHidesRecordsRunsTheHandlerThenTellsTheDelegate) {
  // The two lists are the calls expected with a delegate that answers only the positive button and
  // with one that answers all three. For the close button they are {"handler"} and {"handler",
  // "close"}.
  struct Case {
    const char* button;
    const char* action;
    std::vector<std::string> onlyPositive, full;
  };
  for (const auto& c : std::vector<Case>{
           {"positive",
            "CUSTOM_ALERT_CONFIRM_ACTION",
            {"handler", "positive"},
            {"handler", "positive"}},
           {"destructive", "CUSTOM_ALERT_CANCEL_ACTION", {"handler"}, {"handler", "destructive"}},
           {"close", "CUSTOM_ALERT_CLOSE_ACTION", {"handler"}, {"handler", "close"}}}) {
    for (bool full : {false, true}) {
      SCOPED_TRACE(std::string(c.button) + (full ? " full" : " positive only"));
      // Every round needs an alert of its own, since the tap takes the previous one off the
      // screen.
      auto alert = shown(CustomAlertButtons::positiveAndDestructive);
      auto delegate =
          full ? std::make_shared<FullAlertDelegate>() : std::make_shared<RecordingAlertDelegate>();
      alert->delegate = delegate;
      // Starts as false, so the check after the tap also fails if the handler did not run.
      bool hiddenBeforeHandler = false;
      // Captures by reference, which is sound because the tap happens while the round's locals are
      // alive. Asking the presenter inside the handler shows that hiding came first; asking after
      // the tap could not tell.
      auto handler = [&] {
        delegate->calls.push_back("handler");
        hiddenBeforeHandler = !platform::ui::MessagePresenter::shared().current();
      };
      // Copied into a string so that == below compares the characters and not the pointers.
      std::string name = c.button;
      // Picks the button here and its matching handler property in the next statement by the same
      // name. The two choices must stay in step, or the tap would reach a button whose handler was
      // not set.
      auto button = name == "positive"      ? alert->positiveButton
                    : name == "destructive" ? alert->destructiveButton
                                            : alert->closeButton;
      (name == "positive"      ? alert->didPossitiveTap
       : name == "destructive" ? alert->didNegetiveTap
                               : alert->didCloseTap) = handler;
      // Counted after the alert is shown, so whatever was recorded up to then is left out and the
      // tap has to add exactly one event.
      const auto before = events().size();
      ASSERT_TRUE(app().tap(button));
      EXPECT_EQ(delegate->calls, full ? c.full : c.onlyPositive);
      EXPECT_TRUE(hiddenBeforeHandler);
      EXPECT_FALSE(platform::ui::MessagePresenter::shared().current());
      ASSERT_EQ(events().size(), before + 1);
      EXPECT_EQ(events().back().name, c.action);
      // Compares the whole dictionary, so an additional property fails the test just as a missing
      // one does.
      EXPECT_EQ(events().back().properties,
                (platform::Dictionary{{"Screen Name", platform::Value("CUSTOM_ALERT_POPUP_SCREEN")},
                                      {"eventType", platform::Value("user")}}));
    }
  }
}

TEST_F(CustomAlertViewTest, TheWindowIsRaisedAFifthOfASecondAfterSetUp) {
  auto alert = shown(CustomAlertButtons::positiveOnly);
  // The level belongs to the window, so the alert has to be shown before there is something to
  // raise.
  ASSERT_NE(alert->window(), nullptr);
  EXPECT_EQ(alert->window()->windowLevel(), platform::ui::WindowLevel::statusBar);
  app().advance(0.19);
  EXPECT_EQ(alert->window()->windowLevel(), platform::ui::WindowLevel::statusBar);
  app().advance(0.02);
  EXPECT_DOUBLE_EQ(alert->window()->windowLevel(), 2001.2);
  // Not in a window: nothing to raise.
  EXPECT_EQ(CustomAlertView::create()->raiseWindowLevel(), nullptr);
}

// Reads the settings straight from popupConfig without showing anything. The first alert is made
// with VoiceOver off and gives the defaults, among them no duration and a dim that does not react
// to taps.
TEST_F(CustomAlertViewTest, PopupSettingsDimWithTheAppColourAndFollowVoiceOverAtCreation) {
  auto plain = CustomAlertView::create();
  EXPECT_EQ(plain->popupConfig.position, platform::ui::MessagePosition::center);
  EXPECT_FALSE(plain->popupConfig.duration);
  EXPECT_EQ(plain->popupConfig.dimColor, vantaline::colorFromHexString("#21223A", 1));
  EXPECT_EQ(plain->popupConfig.dimAlpha, 0.7);
  EXPECT_FALSE(plain->popupConfig.swipeToHide);
  EXPECT_FALSE(plain->popupConfig.dimTapHides);
  EXPECT_TRUE(plain->holderView->accessibilityViewIsModal);
  // VoiceOver is on only while the second alert is created and is off again before the check. The
  // dim that hides on tap can therefore come only from the state at creation, not from the state
  // when the setting is read.
  platform::ui::Accessibility::setVoiceOverRunning(true);
  auto spoken = CustomAlertView::create();
  platform::ui::Accessibility::setVoiceOverRunning(false);
  EXPECT_TRUE(spoken->popupConfig.dimTapHides);
  // With VoiceOver off by now, calling configurePopup again replaces the colour and also takes
  // back the hiding on tap. A caller that changes the dim colour later has to expect both.
  spoken->configurePopup("#17365E", 1);
  EXPECT_FALSE(spoken->popupConfig.dimTapHides);
  EXPECT_EQ(spoken->popupConfig.dimColor, vantaline::colorFromHexString("#17365E", 1));
}

TEST_F(CustomAlertViewTest, TheNumberedListShowsRowsAndTheSyncIcon) {
  // No list and an empty list are two different inputs with one result: the stack is hidden in
  // both cases.
  for (const auto& list : std::vector<std::optional<std::vector<std::string>>>{
           std::nullopt, std::vector<std::string>{}}) {
    auto alert = CustomAlertView::create();
    alert->configure(list, "OK", "", CustomAlertButtons::positiveOnly, std::nullopt);
    EXPECT_TRUE(alert->orderedStackView->isHidden());
  }
  auto alert = CustomAlertView::create();
  // Three steps, with the icon's marker in the second one only, so both plain rows and a row with
  // a picture are built in one go.
  alert->configure(std::vector<std::string>{"Open the app", "Tap PLACEHOLDER_SYNC_ICON", "Wait"},
                   "OK", "", CustomAlertButtons::positiveOnly, std::nullopt);
  ASSERT_FALSE(alert->orderedStackView->isHidden());
  const auto& rows = alert->orderedStackView->arrangedSubviews();
  ASSERT_EQ(rows.size(), 3u);
  std::vector<std::string> numbers;
  for (const auto& row : rows)
    numbers.push_back(
        std::dynamic_pointer_cast<vantaline::NumberedMessageView>(row)->orderLabel->text());
  // The numbers come from the position in the list, counted from 1 and followed by a full stop;
  // the messages themselves carry none.
  EXPECT_EQ(numbers, (std::vector<std::string>{"1.", "2.", "3."}));
  auto second = std::dynamic_pointer_cast<vantaline::NumberedMessageView>(rows[1]);
  const auto text = second->messageLabel->attributedText();
  // The marker must be gone from the text altogether; what replaces it is an attachment in one of
  // the text's runs.
  EXPECT_EQ(text.string().find("PLACEHOLDER"), std::string::npos);
  bool icon = false;
  for (const auto& run : text.runs())
    if (run.attributes.attachment) {
      icon = true;
      EXPECT_EQ(run.attributes.attachment->bounds, platform::ui::Rect(0, -3, 32, 15));
      // "Tap ... on the dashboard": the icon is the picture of the dashboard's Sync button.
      const auto& shown = run.attributes.attachment->image;
      // Loaded by name and compared as PNG bytes, because the two may be separate image objects
      // with the same picture. Both images and both encodings are checked for presence before they
      // are dereferenced.
      const auto button = platform::ui::imageNamed("Refresh");
      ASSERT_TRUE(shown && button);
      const auto shownPng = shown->pngData();
      const auto buttonPng = button->pngData();
      ASSERT_TRUE(shownPng && buttonPng);
      EXPECT_TRUE(*shownPng == *buttonPng) << "the step shows another picture than the button";
    }
  // Without this flag a text with no attachment would pass, since the checks inside the loop would
  // not run at all.
  EXPECT_TRUE(icon);
  // Each number stands on the first line of its message, the icon's line included.
  for (const auto& view : rows) {
    auto row = std::dynamic_pointer_cast<vantaline::NumberedMessageView>(view);
    // The row is not in a window here, so it gets a size by hand and is laid out directly; the
    // label frames read below depend on it.
    row->setFrame(platform::ui::Rect(0, 0, 260, 60));
    row->layoutSubviews();
    // Adds the label's top to the top of the text drawn in it. The frames alone would not do: a
    // label at 10 with its text 4 further down starts its text at 14, and that has to match the
    // message within half a point.
    const double number = row->orderLabel->frame().minY() + row->orderLabel->drawnTextRect().minY();
    const double message =
        row->messageLabel->frame().minY() + row->messageLabel->drawnTextRect().minY();
    EXPECT_NEAR(number, message, 0.5) << row->orderLabel->text();
  }
}

TEST_F(CustomAlertViewTest, UnderlinedNegativeTitleIsBlackAndUnderlined) {
  auto alert = CustomAlertView::create();
  // The last argument asks for the underlined style. The title then has to be read as attributed
  // text, which is where the underline and the black colour are kept.
  alert->configure("M", "OK", "Not now", CustomAlertButtons::positiveAndDestructive, std::nullopt,
                   std::nullopt, std::nullopt, true);
  auto title =
      alert->destructiveButton->attributedTitleForState(platform::ui::ControlState::normal);
  ASSERT_TRUE(title);
  EXPECT_EQ(title->string(), "Not now");
  EXPECT_TRUE(title->runs().front().attributes.underline);
  EXPECT_EQ(title->runs().front().attributes.foregroundColor, platform::graphics::Color::black());
  EXPECT_TRUE(alert->destructiveButton->isAccessibilityElement);
}

class SubclassedAlert : public CustomAlertView {
 public:
  // Calls the base first and then notes whether holderView exists. An override that added its own
  // views before that call would have no holder to put them in.
  void setupView() override {
    CustomAlertView::setupView();
    sawBaseSetUp = holderView != nullptr;
  }
  bool sawBaseSetUp = false;
};

// Creating through the template reaches the subclass's setupView. A virtual call from the base
// constructor would not get there in C++, so the set-up has to run once the whole object is built.
TEST_F(CustomAlertViewTest, ASubclassSetUpRunsAfterTheBaseOne) {
  EXPECT_TRUE(CustomAlertView::create<SubclassedAlert>()->sawBaseSetUp);
}

}  // namespace
}  // namespace apptest::customalertviewtest

namespace apptest::otheralertviewstest {
namespace {

using vantaline::CustomAlertButtons;
using vantaline::CustomAlertView;
using vantaline::CustomInfoAlertView;
using vantaline::MultiButtonCustomAlertView;

using OtherAlertViewsTest = AnalyticsAppTest;

// Returns the window's first subview, the one lying behind the others, where the presenter puts
// its dim. Gives null when there is no window or the window is empty, so a caller can see that
// nothing is shown.
std::shared_ptr<platform::ui::View> dimOfPresenter() {
  auto window = platform::ui::MessagePresenter::shared().window();
  return window && !window->subviews().empty() ? window->subviews().front() : nullptr;
}

// A close cross at the top right in English, at the top left in Arabic, as far in from its edge:
// the English pass records that distance in `inFromEdge`, the Arabic pass checks it.
void expectCrossAtItsCorner(const platform::graphics::Rect& cross,
                            double width,
                            bool arabic,
                            double& inFromEdge) {
  // On a card 300 wide, a cross from 248 to 292 has its middle at 270, beyond 225, and leaves 8 to
  // the right edge. In Arabic its middle must lie below 75 and its left edge exactly at 8. The
  // English pass must run first, or there is no distance to compare with.
  if (arabic) {
    EXPECT_LT(cross.midX(), width / 4) << "card " << width;
    EXPECT_DOUBLE_EQ(cross.minX(), inFromEdge);
  } else {
    EXPECT_GT(cross.midX(), width * 3 / 4) << "card " << width;
    inFromEdge = width - cross.maxX();
  }
}

TEST_F(OtherAlertViewsTest, TheInfoPopUpSpacesByPictureClosesSilentlyAndRaisesItsWindow) {
  struct Case {
    bool picture;
    double stackTop, messageTop;
  };
  // The spacing depends on the picture: without one the stack starts at 0 and the message at 12,
  // with one both are at 28.
  for (auto c : {Case{false, 0, 12}, Case{true, 28, 28}}) {
    SCOPED_TRACE(c.picture);
    auto info = CustomInfoAlertView::create();
    info->configure("Message", "Title",
                    c.picture ? std::optional(platform::graphics::Image(10, 10)) : std::nullopt);
    EXPECT_EQ(info->infoImageView->isHidden(), !c.picture);
    EXPECT_EQ(info->stackViewTopConstraint, c.stackTop);
    EXPECT_EQ(info->messageLabelTopConstraint, c.messageTop);
    EXPECT_EQ(info->closeButton->accessibilityLabel, vantaline::localized("def_close_button"));
    platform::ui::MessagePresenter::shared().show(info, info->popupConfig);
    // Goes just past the 0.2 s after which the window is raised; reading the level earlier would
    // find the old value.
    app().advance(0.21);
    EXPECT_DOUBLE_EQ(info->window()->windowLevel(), 2001.2);
    // Taken right before the tap: this pop-up closes without an analytics event, unlike the
    // standard alert, so the count has to stay the same.
    const auto before = events().size();
    ASSERT_TRUE(app().tap(info->closeButton));
    EXPECT_FALSE(platform::ui::MessagePresenter::shared().current());
    EXPECT_EQ(events().size(), before);
  }
}

// Every pop-up's close cross is a target a finger hits, in the card's top corner on the trailing
// side: the right one left to right, the left one in Arabic, as far in from that edge.
TEST_F(OtherAlertViewsTest, EveryCloseCrossIsATargetAFingerHitsOnTheTrailingSide) {
  auto& presenter = platform::ui::MessagePresenter::shared();
  // Lives outside the language loop, because the English pass fills it by pop-up name and the
  // Arabic pass reads it back under the same name.
  std::map<std::string, double> inFromRight;
  for (const bool arabic : {false, true}) {
    SCOPED_TRACE(arabic ? "Arabic" : "English");
    if (arabic)
      speakArabic(true);
    // The pop-ups are created anew in each pass, after the language has been set, so their texts
    // and layout belong to that language.
    auto alert = CustomAlertView::create();
    alert->configure("Message", "OK", "Cancel", CustomAlertButtons::positiveAndDestructive,
                     std::nullopt, std::nullopt, "Title");
    auto info = CustomInfoAlertView::create();
    info->configure("Message", "Title");
    auto multiple = std::make_shared<vantaline::CustomMultipleMessageAlertView>();
    multiple->configure("Title", "OK", std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    auto buttons = MultiButtonCustomAlertView::create();
    buttons->configure("T", "M", "One", "Two");
    const std::vector<
        std::tuple<const char*, std::shared_ptr<platform::ui::MessageView>,
                   platform::ui::MessageConfig, std::shared_ptr<platform::ui::Button>>>
        popUps{{"alert", alert, alert->popupConfig, alert->closeButton},
               {"info", info, info->popupConfig, info->closeButton},
               {"several messages", multiple, multiple->popupConfig, multiple->closeButton},
               {"two buttons", buttons, buttons->popupConfig, buttons->closeButton}};
    for (const auto& [name, view, config, close] : popUps) {
      SCOPED_TRACE(name);
      presenter.show(view, config);
      // Animations are let finish and the layout is forced before measuring; a frame read earlier
      // could be one from the middle of the presentation.
      app().settle();
      view->layoutIfNeeded();
      // 44 points is the usual smallest size for a touch target. The audit that follows is
      // narrowed to the cross sign, so that other small controls on the card do not fail this
      // test.
      EXPECT_GE(close->frame().width(), 44);
      EXPECT_GE(close->frame().height(), 44);
      // (The buttons' 40 pt height is the alert's own.)
      for (const auto& finding : platform::ui::auditScreen())
        EXPECT_FALSE(finding.kind == platform::ui::AuditKind::touchTarget &&
                     finding.view.find("\u2715") != std::string::npos)
            << finding.view << ": " << finding.detail;
      expectCrossAtItsCorner(close->frame(), close->superview()->bounds().width(), arabic,
                             inFromRight[name]);
      // Hides and settles before the next round, so that the audit and the measurements meet one
      // pop-up at a time.
      presenter.hideAll();
      app().settle();
    }
  }
  speakArabic(false);
}

// The pop-ups laid out in code or from their own nibs put their close cross where the alerts
// above do: the top right left to right, the top left in Arabic, as far in from that edge.
TEST_F(OtherAlertViewsTest, TheOtherPopUpsCloseCrossesStandTopLeftInArabic) {
  vantaline::registerAppClasses();
  auto& presenter = platform::ui::MessagePresenter::shared();
  std::map<std::string, double> inFromRight;
  for (const bool arabic : {false, true}) {
    SCOPED_TRACE(arabic ? "Arabic" : "English");
    if (arabic)
      speakArabic(true);
    auto devices = vantaline::CustomDeviceSelectionView::create();
    devices->titleTextLabel->setText("Select the device to sync");
    auto symptom = vantaline::ManualSymptomView::create();
    symptom->configure("Name the symptom", "Save", "Cancel");
    auto pairing = vantaline::PairingErrorAlertView::create();
    auto model = vantaline::DeviceModelAlertView::create();
    auto selection = vantaline::CustomSelectionAlertView::create();
    selection->configure("Choose the apps", "Proceed", "Cancel");
    // Brings pop-ups with differing member names to one shape: the settings are called config on
    // one of them and the cross is crossButton on another. A further pop-up needs only a row here,
    // with a name of its own, since the name is the key of the recorded distance.
    const std::vector<
        std::tuple<const char*, std::shared_ptr<platform::ui::MessageView>,
                   platform::ui::MessageConfig, std::shared_ptr<platform::ui::Button>>>
        popUps{{"device selection", devices, devices->popupConfig, devices->closeButton},
               {"symptom name", symptom, symptom->popupConfig, symptom->closeButton},
               {"pairing error", pairing, pairing->popupConfig, pairing->closeButton},
               {"device model", model, model->config, model->closeButton},
               {"app selection", selection, selection->popupConfig, selection->crossButton}};
    for (const auto& [name, view, config, close] : popUps) {
      SCOPED_TRACE(name);
      presenter.show(view, config);
      app().settle();
      view->layoutIfNeeded();
      // The width is that of the cross's direct superview, because a frame is given in its
      // superview's coordinates.
      expectCrossAtItsCorner(close->frame(), close->superview()->bounds().width(), arabic,
                             inFromRight[name]);
      presenter.hideAll();
      app().settle();
    }
  }
  speakArabic(false);
}

// Every pop-up with a pair of buttons side by side puts its cancelling button on the leading
// side: the left one in English, the right one in Arabic, each as far in from its edge.
TEST_F(OtherAlertViewsTest, EveryButtonPairPutsItsCancelOnTheLeadingSide) {
  vantaline::registerAppClasses();
  auto& presenter = platform::ui::MessagePresenter::shared();
  // Filled in the English pass with the gap at the left edge and compared in the Arabic pass with
  // the gap at the right one.
  std::map<std::string, double> cancelInFromLeft;
  for (const bool arabic : {false, true}) {
    SCOPED_TRACE(arabic ? "Arabic" : "English");
    if (arabic)
      speakArabic(true);
    using vantaline::localized;
    // The texts are looked up after the language is switched, so the buttons are measured with the
    // real wording of that language and not with short samples.
    auto alert = CustomAlertView::create();
    alert->configure(localized("delete_medication_confirm_message"), localized("def_yes"),
                     localized("def_no"), CustomAlertButtons::positiveAndDestructive);
    auto symptom = vantaline::ManualSymptomView::create();
    symptom->configure(localized("ekg_symptom_name"), localized("def_save"),
                       localized("def_cancel"));
    auto selection = vantaline::CustomSelectionAlertView::create();
    selection->alertTitleLabel->setText(localized("google_fit_select_app_to_sync_data_title"));
    selection->configure(localized("apple_health_select_app_message"), localized("def_proceed"),
                         localized("def_cancel"));
    // The apps that wrote blood pressure readings, as the health store names them.
    selection->setDataSources({{std::string("Pulse diary"), std::string("AppleHealthIcon"), "1"},
                               {std::string("Heart log"), std::string("AppleHealthIcon"), "2"}});
    auto note = std::make_shared<vantaline::DashboardAddNotesView>();
    note->titleTextLabel->setText(localized("def_add_note"));
    note->positiveButton->setTitle(localized("def_add"));
    note->destructiveButton->setTitle(localized("def_cancel"));
    auto reportNote = std::make_shared<vantaline::ShareReportNotesPopUpView>();
    // The share report screen always tells where the report goes.
    reportNote->messageTextLabel->setText(localized("registered_email_address") + "\n" +
                                          "sam.reader@example.com");
    // The cancelling button comes before the confirming one in each row. Swapping them would turn
    // the side checks round without a compile error, as both have the same type.
    const std::vector<std::tuple<const char*, std::shared_ptr<platform::ui::MessageView>,
                                 platform::ui::MessageConfig, std::shared_ptr<platform::ui::Button>,
                                 std::shared_ptr<platform::ui::Button>>>
        popUps{
            {"alert", alert, alert->popupConfig, alert->destructiveButton, alert->positiveButton},
            {"symptom name", symptom, symptom->popupConfig, symptom->destructiveButton,
             symptom->positiveButton},
            {"app selection", selection, selection->popupConfig, selection->cancelButton,
             selection->proceedButton},
            {"reading note", note, note->popupConfig, note->destructiveButton,
             note->positiveButton},
            {"report note", reportNote, reportNote->popupConfig, reportNote->cancelButton,
             reportNote->positiveButton}};
    for (const auto& [name, view, config, cancel, confirm] : popUps) {
      SCOPED_TRACE(name);
      presenter.show(view, config);
      app().settle();
      view->layoutIfNeeded();
      const auto card = cancel->superview()->bounds();
      const auto c = cancel->frame();
      const auto ok = confirm->frame();
      // With a card 300 wide and buttons at 20 to 140 and 160 to 280, English records 20 for the
      // left one. In Arabic the cancelling button is the one at 160 to 280, and 300 - 280 gives
      // the same 20. Comparing edges instead of middles also rules out an overlap.
      if (arabic) {
        EXPECT_GE(c.minX(), ok.maxX());
        EXPECT_DOUBLE_EQ(card.maxX() - c.maxX(), cancelInFromLeft[name]);
      } else {
        EXPECT_GE(ok.minX(), c.maxX());
        cancelInFromLeft[name] = c.minX() - card.minX();
      }
      // The same top proves that the two really stand side by side and are not stacked.
      EXPECT_DOUBLE_EQ(c.minY(), ok.minY());
      if (view == reportNote) {
        // Under the title, the address the report goes to, whole.
        EXPECT_FALSE(reportNote->messageTextLabel->textIsCut());
        EXPECT_GE(reportNote->messageTextLabel->frame().minY(),
                  reportNote->titleTextLabel->frame().maxY());
      }
      // Two sources were set above, so two rows must be visible. A table squeezed to no height or
      // reaching down over the buttons would fail the checks on its frame.
      if (view == selection) {
        // The apps to choose from stand between the question and the buttons.
        EXPECT_EQ(selection->optionsTableView->visibleCells().size(), 2u);
        EXPECT_GT(selection->optionsTableView->frame().height(), 0);
        EXPECT_LE(selection->optionsTableView->frame().maxY(), c.minY());
        // Each row reads picture, name, check box from its leading side.
        for (const auto& cell : selection->optionsTableView->visibleCells()) {
          auto row = std::dynamic_pointer_cast<vantaline::SelectionAlertTableViewCell>(cell);
          ASSERT_TRUE(row);
          // Uses the middles, so the order of the three can be compared whatever their widths are.
          const double picture = row->sourceImageView->frame().midX();
          const double text = row->sourceNameLabel->frame().midX();
          const double box = row->checkBoxView->frame().midX();
          if (arabic) {
            EXPECT_GT(picture, text);
            EXPECT_GT(text, box);
          } else {
            EXPECT_LT(picture, text);
            EXPECT_LT(text, box);
          }
        }
      }
      if (arabic) {
        // Arabic pictures go into a gallery folder beside the fixtures folder. The pop-up's name
        // becomes part of the file name with its spaces replaced: "app selection" is saved as
        // ButtonPair-app-selection-ar.png.
        const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
        ASSERT_TRUE(platform::files::createDirectories(folder));
        std::string file = name;
        std::replace(file.begin(), file.end(), ' ', '-');
        EXPECT_TRUE(platform::ui::snapshot(folder / ("ButtonPair-" + file + "-ar.png")));
      }
      presenter.hideAll();
      app().settle();
    }
  }
  // Puts the language back, so that what runs later does not start in Arabic.
  speakArabic(false);
}

// The acknowledgement box stands on the leading side of its text, and the note pop-ups' counter
// ends its box on the trailing side: left and right in English, right and left in Arabic.
TEST_F(OtherAlertViewsTest, TheAcknowledgementBoxAndTheNoteCountersFollowTheLanguage) {
  vantaline::registerAppClasses();
  auto& presenter = platform::ui::MessagePresenter::shared();
  for (const bool arabic : {false, true}) {
    SCOPED_TRACE(arabic ? "Arabic" : "English");
    // Set in both passes, so the English one does not rely on the language found at the start.
    speakArabic(arabic);
    using vantaline::localized;
    // The one alert that asks for an acknowledgement: leaving the cloud.
    auto alert = CustomAlertView::create();
    alert->configure(localized("cloud_opt_out_dialog_message"), localized("def_confirm"),
                     localized("def_cancel"), CustomAlertButtons::positiveAndDestructive,
                     std::nullopt, localized("understand_and_agree_label"));
    alert->setTag(102);
    presenter.show(alert, alert->popupConfig);
    app().settle();
    alert->layoutIfNeeded();
    const auto card = alert->checkBox->superview()->bounds();
    const auto box = alert->checkBox->frame();
    const auto text = alert->acknowledgeMessageLabel->frame();
    // The box and its text share a top edge, so a text of several lines starts level with the box
    // instead of being centred on it.
    EXPECT_DOUBLE_EQ(box.minY(), text.minY());
    // What is to be acknowledged reads whole above the box.
    const auto message = alert->messageLabel->convertRectTo(alert->messageLabel->bounds(),
                                                            alert->checkBox->superview().get());
    // The message is converted into the coordinates of the box's superview, since the two can have
    // different parents and their frames could not be compared directly.
    EXPECT_FALSE(alert->messageLabel->isHidden());
    EXPECT_EQ(alert->messageLabel->text(), localized("cloud_opt_out_dialog_message"));
    EXPECT_FALSE(alert->messageLabel->textIsCut());
    EXPECT_LE(message.maxY(), box.minY());
    // Two things are checked per language: the box does not overlap its text, and it stands 20
    // points in from the leading edge, measured from the right in Arabic and from the left in
    // English.
    if (arabic) {
      EXPECT_GE(box.minX(), text.maxX());
      EXPECT_DOUBLE_EQ(card.maxX() - box.maxX(), 20);
    } else {
      EXPECT_GE(text.minX(), box.maxX());
      EXPECT_DOUBLE_EQ(box.minX() - card.minX(), 20);
    }
    if (arabic) {
      const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
      ASSERT_TRUE(platform::files::createDirectories(folder));
      EXPECT_TRUE(platform::ui::snapshot(folder / "AlertAcknowledgement-ar.png"));
    }
    presenter.hideAll();
    app().settle();

    auto note = std::make_shared<vantaline::DashboardAddNotesView>();
    auto reportNote = std::make_shared<vantaline::ShareReportNotesPopUpView>();
    // The share report screen always tells where the report goes.
    reportNote->messageTextLabel->setText(localized("registered_email_address") + "\n" +
                                          "sam.reader@example.com");
    // Pairs each note's text box with its counter; the loop compares the two and needs nothing
    // else from the pop-ups.
    const std::vector<std::tuple<const char*, std::shared_ptr<platform::ui::MessageView>,
                                 platform::ui::MessageConfig, std::shared_ptr<platform::ui::View>,
                                 std::shared_ptr<platform::ui::Label>>>
        notes{{"reading note", note, note->popupConfig, note->notesTextView, note->textLimitLabel},
              {"report note", reportNote, reportNote->popupConfig, reportNote->notesTextView,
               reportNote->textLimitLabel}};
    for (const auto& [name, view, config, textBox, counter] : notes) {
      SCOPED_TRACE(name);
      presenter.show(view, config);
      app().settle();
      view->layoutIfNeeded();
      // Measures the digits as drawn and not the label's frame, because a label can be wider than
      // its text and would hide a wrong alignment. Converting to the text box's superview puts
      // both in the same coordinates.
      const auto drawn =
          counter->convertRectTo(counter->drawnTextRect(), textBox->superview().get());
      // One point of tolerance allows for the small space that drawn text can leave at its edge.
      const auto under = textBox->frame();
      if (arabic)
        EXPECT_NEAR(drawn.minX(), under.minX(), 1) << counter->text();
      else
        EXPECT_NEAR(drawn.maxX(), under.maxX(), 1) << counter->text();
      presenter.hideAll();
      app().settle();
    }
  }
  speakArabic(false);
}

TEST_F(OtherAlertViewsTest, TheDimClosesOnlyTheInfoPopUpMadeWhileVoiceOverRan) {
  // Switched on before the three pop-ups are made, since the standard alert reads this at
  // creation. All three are made under the same condition, so a difference in the result comes
  // from the pop-ups themselves.
  platform::ui::Accessibility::setVoiceOverRunning(true);
  auto info = CustomInfoAlertView::create();
  auto multiple = std::make_shared<vantaline::CustomMultipleMessageAlertView>();
  auto buttons = MultiButtonCustomAlertView::create();
  info->configure("M", "T");
  multiple->configure("Title", "OK", std::nullopt, std::nullopt, std::nullopt, std::nullopt);
  buttons->configure("T", "M", "One", "Two");
  // Messages that are absent give empty labels, not a leftover text.
  EXPECT_EQ(multiple->topMessageLabel->text(), "");
  EXPECT_EQ(multiple->bottomMessageLabel->text(), "");
  auto& presenter = platform::ui::MessagePresenter::shared();
  for (const auto& [view, config, closes] :
       std::vector<std::tuple<std::shared_ptr<platform::ui::MessageView>,
                              platform::ui::MessageConfig, bool>>{
           {multiple, multiple->popupConfig, false},
           {buttons, buttons->popupConfig, false},
           {info, info->popupConfig, true}}) {
    presenter.show(view, config);
    // The point lies 4 points in from the dim's corner, away from the centred card. The tap has to
    // reach the dim in all three rounds; only what happens afterwards differs.
    ASSERT_TRUE(app().tapAt(dimOfPresenter(), {4, 4}));
    EXPECT_EQ(presenter.current() == nullptr, closes);
    // Clears away the two pop-ups that stayed, so that the next round's dim belongs to the next
    // pop-up.
    presenter.hideAll();
  }
}

TEST_F(OtherAlertViewsTest, VerticalButtonsStackWithTheDestructiveBelowInWhite) {
  // Created through the base's template with the subclass as its argument, which keeps the usual
  // set-up and changes the arrangement of the buttons.
  auto alert = vantaline::CustomAlertView::create<vantaline::CustomVerticalButtonAlert>();
  alert->configure("Message", "Sign in", "Not now", CustomAlertButtons::positiveAndDestructive);
  const auto positive = alert->positiveButton->frame();
  const auto destructive = alert->destructiveButton->frame();
  // The destructive button starts below the end of the positive one, with a point to spare: if
  // that one is at 100 and 40 high, the other has to start beyond 139. Equal sizes are checked as
  // well, so neither button looks like the lesser choice by its size.
  EXPECT_GT(destructive.origin.y, positive.origin.y + positive.size.height - 1);
  EXPECT_EQ(positive.size.height, destructive.size.height);
  EXPECT_EQ(positive.size.width, destructive.size.width);
  EXPECT_EQ(alert->destructiveButton->backgroundColor(), platform::graphics::Color::whiteColor());
  EXPECT_EQ(alert->destructiveButton->titleColorForState(platform::ui::ControlState::normal),
            vantaline::colorFromHexString("#0A1F44", 1));
  EXPECT_FALSE(alert->closeButton->isHidden());
  // The plain alert puts the two side by side.
  auto plain = vantaline::CustomAlertView::create();
  // The counterpart to the stacked buttons: equal tops here show that the vertical arrangement
  // belongs to the subclass and has not leaked into the plain alert.
  plain->configure("Message", "Yes", "No", CustomAlertButtons::positiveAndDestructive);
  EXPECT_EQ(plain->positiveButton->frame().origin.y, plain->destructiveButton->frame().origin.y);
}

TEST_F(OtherAlertViewsTest, TheBottomImageAlertShowsOneButtonAndThePictureBelow) {
  auto alert = vantaline::CustomAlertView::create<vantaline::CustomBottomImageAlert>();
  // Uses the subclass's own configure, which takes a title, a description, one button title and
  // the picture. With no second title there is nothing for the destructive button to show, so it
  // is hidden.
  alert->configure(std::string("Done"), "Your reading was saved.", "OK",
                   platform::graphics::Image(10, 10));
  EXPECT_TRUE(alert->destructiveButton->isHidden());
  EXPECT_EQ(alert->descriptionLabel->text(), "Your reading was saved.");
  EXPECT_GT(alert->instructionImageView->frame().origin.y,
            alert->descriptionLabel->frame().origin.y);
  // As with the standard alert, the height is a constant and does not follow the 10 by 10 picture.
  EXPECT_EQ(alert->instructionImageView->frame().size.height,
            vantaline::CustomBottomImageAlert::bottomImageHeight);
}

class RecordingMultiButtonDelegate : public vantaline::MultiButtonAlertViewDelegate {
 public:
  void didTapFirstPositiveButton() override { record("first"); }
  void didTapSecondPositiveButton() override { record("second"); }
  // Both callbacks go through here, so the name and the presenter's state are noted at the same
  // moment. hiddenFirst starts as false and can become true only if a callback came after the
  // pop-up was gone.
  void record(const char* which) {
    calls.push_back(which);
    hiddenFirst = !platform::ui::MessagePresenter::shared().current();
  }
  std::vector<std::string> calls;
  bool hiddenFirst = false;
};

TEST_F(OtherAlertViewsTest, EachMultiButtonReportsOnlyItsOwnOperationAfterHiding) {
  // 1 and 2 name the button to tap and its delegate call. 0 leaves the delegate unset and taps the
  // first button, which must still hide the pop-up without calling anyone.
  for (int which : {1, 2, 0}) {
    SCOPED_TRACE(which);
    auto alert = MultiButtonCustomAlertView::create();
    alert->configure(std::nullopt, "How can we help?", "FAQ", "Contact us");
    auto delegate = std::make_shared<RecordingMultiButtonDelegate>();
    if (which)
      alert->delegate = delegate;
    platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
    ASSERT_TRUE(app().tap(which == 2 ? alert->secondPositiveButton : alert->firstPositiveButton));
    EXPECT_FALSE(platform::ui::MessagePresenter::shared().current());
    if (which) {
      // Compares the whole list, so a second call or one for the other button fails too.
      EXPECT_EQ(delegate->calls, std::vector<std::string>{which == 1 ? "first" : "second"});
      EXPECT_TRUE(delegate->hiddenFirst);
    } else {
      EXPECT_TRUE(delegate->calls.empty());
    }
  }
  // Released within the 0.2 s: the delayed raise finds nothing.
  MultiButtonCustomAlertView::create();
  // Runs the clock beyond the delay, so the pending raise really fires after the view is gone. The
  // test passes by getting through this line without a crash.
  app().advance(0.3);
}

}  // namespace
}  // namespace apptest::otheralertviewstest
