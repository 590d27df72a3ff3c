// The AFib pop-up and the dashboard's AFib strip in the launched app (composition root,
// web-service stand-in on loopback, virtual clock): the pop-up's text table (multiple AFib,
// AFib with and without the hidden result, none with its two inline icons), the option flag, the
// check box's report, the "ca" profile without the explore link, each action's delegate call and
// "showReminderOnDashboard"; the strip's three states, the AFib-mode reading, and the no-AFib
// state shown in full after an AFib-mode reading. The pop-ups stand over the dashboard of a user
// with a profile and the AFib-detecting monitor paired; in the pictures the dashboard shows the
// monitor's reading the pop-up speaks of. Pictures go to build/app/gallery.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dashboard/DashboardViewController.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "shell/CompositionRoot.h"
#include "tests/AppTestSupport.h"
#include "tests/DashboardReadingSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/SmallControls.h"
#include "ui/ThemedButtons.h"
#include "ui/ThemedLabels.h"
#include "vitals/bloodpressure/afib/AfibView.h"

namespace apptest {
namespace {

using vantaline::AfibView;
using vantaline::BPDashboardAfibModeView;
using vantaline::localized;

struct RecordingAfibDelegate : vantaline::AfibPopUpViewDelegate {
  std::vector<std::string> calls;
  void updateAfibDetectionNotification(bool isEnabled) override {
    calls.push_back(isEnabled ? "notify:on" : "notify:off");
  }
  void showBloodPressureHistory() override { calls.push_back("history"); }
  void showAfibLearnMore() override { calls.push_back("learnMore"); }
  void showAfibExploreOptions() override { calls.push_back("explore"); }
};

struct RecordingShowDelegate : vantaline::AfibViewShowDelegate {
  int shown = 0;
  void showAfibView() override { ++shown; }
};

size_t inlineImages(const platform::graphics::AttributedString& text) {
  size_t count = 0;
  for (const auto& run : text.runs())
    if (run.attributes.attachment)
      ++count;
  return count;
}

class AfibViewTest : public ::testing::Test {
 protected:
  static constexpr const char* kEmail = "amos.afib@example.org";
  // The pulse-wave monitor that detects AFib (group 0, included group 144).
  static constexpr const char* kAfibMonitor = "Nodarvix_00000090A1";

  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
    signInAtStandIn(*standIn_, kEmail, "Rhythm#Check-21");
    markUserSignedIn(kEmail);
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
    // A user with a profile and the monitor that detects AFib paired earlier: the app starts on
    // the dashboard, where the pop-up answers that monitor's readings.
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    setProfileCountry("US");
    vantaline::ConnectedDevice monitor;
    monitor.setDeviceLocalName(
        vantaline::ConnectedDevice::lowercasedLocalName(kAfibMonitor));  // 0x0090: 144
    monitor.setUuid("UUID-afib-monitor");
    monitor.setApp("TDM");
    monitor.setName("VBP-144");
    monitor.setModelName("VBP-144");
    monitor.setDeviceSeries("ppw");
    monitor.setUserNumberInDevice(1);
    monitor.setIsActive(1);
    storeRecord(monitor);
    markTutorialsSeen();
    vantaline::launchApplication();
    settleRunLoop(app());
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    dashboard_ = innermostAppScreen();
    ASSERT_TRUE(std::dynamic_pointer_cast<vantaline::DashboardViewController>(dashboard_))
        << "the app starts on its dashboard, not "
        << (dashboard_ ? dashboard_->className() : "nothing");
    platform::UserDefaults::standard()->removeObjectForKey(AfibView::showReminderOnDashboardKey);
  }
  void TearDown() override {
    dashboard_.reset();
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    standIn_.reset();
    harness_.reset();
  }
  platform::ui::AppHarness& app() { return *harness_; }

  static void setProfileCountry(const std::string& country) {
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setName("Amos");
    profile.setCountry(country);
    profile.setLocale("en-US");
    profile.setIsSynced(true);
    storeRecord(profile);
  }
  // The dashboard the app started on is still in its shown window, behind the pop-up.
  bool dashboardBehind() const {
    auto* window = dashboard_ ? dashboard_->view()->window() : nullptr;
    return window && !window->isHidden();
  }

  // The reading the pop-up speaks of: the user's latest, from the paired monitor, with a possible
  // AFib or without. The dashboard is shown anew, so that it loads the reading.
  void showDashboardOverReading(bool afib) {
    storeLatestReading([afib](vantaline::BloodPressure& reading) {
      reading.setDeviceSeries("ppw");
      reading.setDeviceLocalName(vantaline::ConnectedDevice::lowercasedLocalName(kAfibMonitor));
      reading.setDeviceModel("VBP-144");
      reading.setUserNumberInDevice(1);
      reading.setAtrialFibrillationDetection(afib ? 1 : 0);
    });
    dashboard_ = showDashboardAnew(app());
  }
  // Whether the dashboard behind the pop-up shows a latest reading with a possible AFib (or
  // without one): the reading the pop-up speaks of.
  static ::testing::AssertionResult dashboardShowsReading(bool afib) {
    const auto latest = dashboardLatestReading();
    if (!latest)
      return ::testing::AssertionFailure() << "the dashboard shows no reading";
    if ((latest->atrialFibrillationDetection() > 0) != afib)
      return ::testing::AssertionFailure()
             << "the dashboard's reading has atrialFibrillationDetection "
             << latest->atrialFibrillationDetection();
    return ::testing::AssertionSuccess();
  }

  struct Flags {
    bool afib = false, newReading = false, hidden = false, multiple = false, option = true;
  };
  std::shared_ptr<AfibView> popUp(Flags flags) {
    auto view = AfibView::create();
    view->isAfibDetected = flags.afib;
    view->isNewReading = flags.newReading;
    view->dontShowAfibReadingToUser = flags.hidden;
    view->hasMultipleAfibReadings = flags.multiple;
    view->configure(flags.option);
    view->afibDelegate = delegate_;
    platform::ui::MessagePresenter::shared().show(view, view->popupConfig);
    app().settle();
    return view;
  }
  static std::optional<bool> reminderOwed() {
    auto value =
        platform::UserDefaults::standard()->objectForKey(AfibView::showReminderOnDashboardKey);
    if (value.isNull())
      return std::nullopt;
    return platform::UserDefaults::standard()->boolForKey(AfibView::showReminderOnDashboardKey);
  }
  static void picture(const std::string& name) {
    const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    auto written = platform::ui::snapshot(folder / (name + ".png"));
    EXPECT_TRUE(written.has_value());
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<platform::ui::ViewController> dashboard_;
  std::shared_ptr<RecordingAfibDelegate> delegate_ = std::make_shared<RecordingAfibDelegate>();
};

TEST_F(AfibViewTest, TextsFollowTheFirstMatchingCase) {
  struct Case {
    const char* name;
    Flags flags;
    const char* title;
    std::string message;
    const char* ok;
    bool toHistory;
  };
  auto two = [](const char* a, const char* b) { return localized(a) + "\n\n" + localized(b); };
  const std::vector<Case> cases = {
      {"multiple",
       {true, true, true, true},
       "multiple_afib_detected_popup_title",
       two("multiple_afib_detected_popup_first_message",
           "multiple_afib_detected_popup_second_message"),
       "def_ok",
       false},
      {"multiple without AFib flag",
       {false, true, true, true},
       "multiple_afib_detected_popup_title",
       two("multiple_afib_detected_popup_first_message",
           "multiple_afib_detected_popup_second_message"),
       "def_ok",
       false},
      {"hidden result",
       {true, false, true, false},
       "bp_dashboard_afib_detected_dialog_title",
       two("bp_dashboard_afib_detected_dialog_message",
           "multiple_afib_detected_popup_second_message"),
       "def_goto_history",
       true},
      {"detected",
       {true, true, false, true},
       "bp_dashboard_afib_detected_dialog_title",
       two("bp_dashboard_afib_detected_dialog_message",
           "bp_dashboard_afib_detected_dialog_second_message"),
       "def_goto_history",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto view = popUp(c.flags);
    EXPECT_EQ(view->title->text(), localized(c.title));
    EXPECT_EQ(view->messageLabel->text(), c.message);
    EXPECT_EQ(view->okButton->currentTitle(), localized(c.ok));
    EXPECT_EQ(view->navigateToHistory, c.toHistory);
    platform::ui::MessagePresenter::shared().hideAll();
    app().settle();
  }
}

TEST_F(AfibViewTest, DetectedShowsLinksAndOkOpensTheHistory) {
  showDashboardOverReading(true);
  auto view = popUp({.afib = true, .newReading = true});
  picture("AfibView-Detected");
  EXPECT_TRUE(dashboardBehind()) << "drawn over the dashboard";
  EXPECT_TRUE(dashboardShowsReading(true));
  EXPECT_FALSE(view->title->isHidden());
  EXPECT_FALSE(view->checkboxButton->isHidden());
  EXPECT_FALSE(view->dontShowDialogLabel->isHidden());
  EXPECT_FALSE(view->linkStackView->isHidden());
  EXPECT_FALSE(view->exploreOptionsButton->isHidden());
  EXPECT_DOUBLE_EQ(view->linkStackViewHeight->constant(), 120);
  // The two links read as one pair in the middle of their area: closer to each other than the
  // first is to the message above it.
  const auto onScreen = [](platform::ui::View& v) { return v.convertRectTo(v.bounds(), nullptr); };
  const auto message = onScreen(*view->messageLabel);
  const auto area = onScreen(*view->linkStackView);
  const auto learn = onScreen(*view->learnMoreButton->titleLabel());
  const auto explore = onScreen(*view->exploreOptionsButton->titleLabel());
  EXPECT_LT(explore.minY() - learn.maxY(), learn.minY() - message.maxY());
  EXPECT_NEAR(learn.minY() - area.minY(), area.maxY() - explore.maxY(), 1);
  EXPECT_EQ(view->dontShowDialogLabel->text(), localized("def_dont_show_message"));
  EXPECT_EQ(view->learnMoreButton->editTitle(), "learn_more_atrial_fibrillation");
  EXPECT_EQ(view->exploreOptionsButton->editTitle(),
            "bp_dashboard_afib_detected_dialog_second_link_text");
  ASSERT_TRUE(app().tap(view->okButton).has_value());
  app().settle();
  EXPECT_EQ(delegate_->calls, std::vector<std::string>{"history"});
  EXPECT_FALSE(platform::ui::MessagePresenter::shared().current());
  EXPECT_EQ(reminderOwed(), false);
}

TEST_F(AfibViewTest, NoAfibShowsTwoInlineIconsAndOkOnlyCloses) {
  showDashboardOverReading(false);
  auto view = popUp({.newReading = true});
  picture("AfibView-None");
  EXPECT_TRUE(dashboardBehind()) << "drawn over the dashboard";
  EXPECT_TRUE(dashboardShowsReading(false));
  const auto message = view->messageLabel->attributedText();
  EXPECT_EQ(inlineImages(message), 2u);
  EXPECT_EQ(message.string().find("PLACEHOLDER_"), std::string::npos);
  for (platform::ui::View* hidden :
       std::vector<platform::ui::View*>{view->title.get(), view->checkboxButton.get(),
                                        view->dontShowDialogLabel.get(), view->linkStackView.get()})
    EXPECT_TRUE(hidden->isHidden());
  EXPECT_DOUBLE_EQ(view->linkStackViewHeight->constant(), 0);
  // The hidden title, links and check box leave no room in the card: OK follows the message's
  // last line.
  const auto& label = view->messageLabel;
  const double textBottom =
      label->frame().minY() + label->sizeThatFits({label->frame().width(), 10'000}).height;
  EXPECT_LE(view->okButton->frame().minY() - textBottom, 24);
  EXPECT_EQ(view->okButton->superview(), label->superview());
  EXPECT_EQ(view->okButton->currentTitle(), localized("def_ok"));
  ASSERT_TRUE(app().tap(view->okButton).has_value());
  app().settle();
  EXPECT_TRUE(delegate_->calls.empty());
  EXPECT_FALSE(platform::ui::MessagePresenter::shared().current());
}

TEST_F(AfibViewTest, OptionFlagOffHidesTheCheckBoxAndTickingReportsFalse) {
  auto hiddenOption = popUp({.afib = true, .option = false});
  EXPECT_TRUE(hiddenOption->checkboxButton->isHidden());
  EXPECT_TRUE(hiddenOption->dontShowDialogLabel->isHidden());
  platform::ui::MessagePresenter::shared().hideAll();
  app().settle();

  auto view = popUp({.afib = true});
  ASSERT_TRUE(app().tap(view->checkboxButton).has_value());
  EXPECT_TRUE(view->checkboxButton->isSelected());
  ASSERT_TRUE(app().tap(view->checkboxButton).has_value());
  EXPECT_FALSE(view->checkboxButton->isSelected());
  EXPECT_EQ(delegate_->calls, (std::vector<std::string>{"notify:off", "notify:on"}));
}

TEST_F(AfibViewTest, CanadianProfileHidesTheExploreLink) {
  setProfileCountry("ca");
  auto view = popUp({.afib = true});
  EXPECT_TRUE(view->exploreOptionsButton->isHidden());
  EXPECT_FALSE(view->learnMoreButton->isHidden());
}

TEST_F(AfibViewTest, LinksCallTheDelegateAndLeaveTheReminderOwedForANewReading) {
  struct Case {
    const char* name;
    bool newReading;
    bool withDelegate;
    std::string expectedCall;
  };
  for (const Case& c : std::vector<Case>{{"learn more, new", true, true, "learnMore"},
                                         {"explore, old", false, true, "explore"},
                                         {"learn more, no delegate", true, false, ""}}) {
    SCOPED_TRACE(c.name);
    delegate_->calls.clear();
    auto view = popUp({.afib = true, .newReading = c.newReading});
    if (!c.withDelegate)
      view->afibDelegate.reset();
    auto& link = c.expectedCall == "explore" ? view->exploreOptionsButton : view->learnMoreButton;
    auto tapped = app().tap(link);
    ASSERT_TRUE(tapped.has_value()) << tapped.error().description();
    app().settle();
    EXPECT_EQ(delegate_->calls, c.expectedCall.empty() ? std::vector<std::string>{}
                                                       : std::vector<std::string>{c.expectedCall});
    EXPECT_EQ(reminderOwed(), c.newReading);
    EXPECT_FALSE(platform::ui::MessagePresenter::shared().current());
  }
}

TEST_F(AfibViewTest, CloseSettlesTheReminderOnlyWithADelegate) {
  platform::UserDefaults::standard()->setBool(true, AfibView::showReminderOnDashboardKey);
  auto view = popUp({.newReading = true});
  view->afibDelegate.reset();
  view->cancelTapped();
  app().settle();
  EXPECT_EQ(reminderOwed(), true);

  view = popUp({.newReading = true});
  view->cancelTapped();
  app().settle();
  EXPECT_EQ(reminderOwed(), false);
  EXPECT_TRUE(delegate_->calls.empty());
}

class AfibModeStripTest : public AfibViewTest {
 protected:
  std::shared_ptr<BPDashboardAfibModeView> strip() {
    auto view = BPDashboardAfibModeView::create();
    auto window = std::make_shared<platform::ui::Window>(platform::ui::Rect{0, 0, 375, 120});
    window->setWindowLevel(platform::ui::WindowLevel::alert);
    window->setBackgroundColor(vantaline::colorFromHexString("#F2F4F7", 1));
    view->setFrame({16, 38, 343, 44});
    window->addSubview(view);
    window->makeKeyAndVisible();
    windows_.push_back(window);
    return view;
  }
  static bool showsLink(const BPDashboardAfibModeView& view, const char* hex) {
    return !view.afibView->isHidden() && view.cautionaryView->isHidden() &&
           !view.arrowImageView->isHidden() && view.afibModeButton->isUserInteractionEnabled() &&
           view.afibModeButton->tintColor() == vantaline::colorFromHexString(hex, 1);
  }
  // The title whole, the arrow just after it, the two centred in the strip.
  static void expectLinkCentred(BPDashboardAfibModeView& view) {
    view.layoutIfNeeded();
    const auto title = view.afibModeButton->frame();
    const auto arrow = view.arrowImageView->frame();
    const auto link = view.afibView->frame();
    EXPECT_GE(title.size.width, view.afibModeButton->intrinsicContentSize().width);
    EXPECT_NEAR(arrow.minX() - title.maxX(), view.afibView->spacing, 0.5);
    EXPECT_LT(arrow.size.width, 30) << "the arrow is not stretched";
    EXPECT_NEAR(link.minX() + (title.minX() + arrow.maxX()) / 2, view.bounds().width() / 2, 1);
  }
  // Draws the strip's own window alone into build/app/gallery/<name>.png.
  void stripPicture(const std::string& name) {
    const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::ui::snapshot(*windows_.back(), folder / (name + ".png")).has_value());
  }
  std::vector<std::shared_ptr<platform::ui::Window>> windows_;
};

TEST_F(AfibModeStripTest, ThreeStatesAndTheRedStateWinsOverCaution) {
  auto view = strip();
  view->configure(false, false, false);
  app().settle();
  stripPicture("AfibStrip-None");
  EXPECT_TRUE(showsLink(*view, BPDashboardAfibModeView::blueHex));
  expectLinkCentred(*view);
  ASSERT_TRUE(view->afibModeButton->attributedTitleForState(platform::ui::ControlState::normal));
  EXPECT_EQ(inlineImages(
                *view->afibModeButton->attributedTitleForState(platform::ui::ControlState::normal)),
            1u);

  view->configure(false, true, true);
  app().settle();
  stripPicture("AfibStrip-Caution");
  EXPECT_TRUE(view->afibView->isHidden());
  EXPECT_FALSE(view->cautionaryView->isHidden());
  EXPECT_EQ(view->cautionaryView->alignment, platform::ui::StackViewAlignment::center);
  EXPECT_EQ(view->cautionaryMessage->text().find('['), std::string::npos);
  EXPECT_TRUE(view->cautionImageView->image());
  {
    // The triangle and the message keep the strip's 16-point margins, not its bare edges; the
    // triangle is the 24-point picture of its slot, clear of the strip's top and bottom.
    view->layoutIfNeeded();
    const auto triangle =
        view->cautionImageView->convertRectTo(view->cautionImageView->bounds(), view.get());
    const auto message =
        view->cautionaryMessage->convertRectTo(view->cautionaryMessage->bounds(), view.get());
    EXPECT_GE(triangle.minX(), 16);
    EXPECT_LE(triangle.height(), 24);
    EXPECT_GE(triangle.minY(), 10);
    EXPECT_LE(message.maxX(), view->bounds().width() - 16);
  }

  for (bool consent : {true, false}) {
    view->configure(true, true, consent);
    app().settle();
    EXPECT_TRUE(showsLink(*view, BPDashboardAfibModeView::redHex));
    expectLinkCentred(*view);
    // The title and the arrow are drawn in the state's red.
    const auto red = vantaline::colorFromHexString(BPDashboardAfibModeView::redHex, 1);
    EXPECT_EQ(view->afibModeButton->titleLabel()->textColor(), red);
    EXPECT_TRUE(view->arrowImageView->image() && view->arrowImageView->drawsTemplate());
    EXPECT_EQ(view->arrowImageView->tintColor(), red);
    EXPECT_EQ(view->afibModeButton->currentTitle(),
              localized(consent ? "bp_dashboard_afib_detected_dialog_title"
                                : "bp_dashboard_possible_afib_detected_text"));
  }
  stripPicture("AfibStrip-Detected");

  auto shower = std::make_shared<RecordingShowDelegate>();
  view->delegate = shower;
  ASSERT_TRUE(app().tap(view->afibModeButton).has_value());
  EXPECT_EQ(shower->shown, 1);
}

TEST_F(AfibModeStripTest, NoAfibAfterAnAfibModeReadingShowsTheNoAfibState) {
  auto view = strip();
  view->showAfibModeReading();
  EXPECT_TRUE(view->afibView->isHidden());
  EXPECT_TRUE(view->arrowImageView->isHidden());
  EXPECT_FALSE(view->afibModeButton->isUserInteractionEnabled());
  EXPECT_EQ(view->afibModeButton->currentTitle(), "Afib Mode");

  view->configure(false, false, false);
  EXPECT_TRUE(showsLink(*view, BPDashboardAfibModeView::blueHex));
  ASSERT_TRUE(view->afibModeButton->attributedTitleForState(platform::ui::ControlState::normal));
}

}  // namespace
}  // namespace apptest
