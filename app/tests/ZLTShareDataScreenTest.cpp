// The partner record-service sharing screen in the launched app, opened from its storyboard: as
// manager without a link it links with the code the return link carried, or reports the failed
// linking; the dashboard's one-shot unlinked flag shows its pop-up once; the create-account
// button opens the region's page or, offline, says so; the list header and the rows' hand-over;
// answers that come on another queue are handled on the main queue. The partner requests are
// answered by the test.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "base/AnalyticsEvents.h"
#include "devices/telehealth/PartnerSettings.h"
#include "devices/telehealth/ZLTShareDataViewController.h"
#include "devices/telehealth/ZLTUrlScheme.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "screen/BaseNavigationController.h"
#include "sync/CloudDataManager.h"
#include "tests/AppTestSupport.h"
#include "tests/VitalsTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::localized;
using vantaline::ZLTShareDataViewController;
using vantaline::ZLTShareDataViewModel;
using vantaline::ZLTShareViewType;

// Replaces the view model's shared request functions with ones that record what was asked and hold
// the answer callback, so a test decides when the partner replies and with what. Each test opens
// the screen in the launched app, presses or answers, lets the app settle, and then reads the
// labels, the alert and the recorded events. What the screen acts on as it appears, such as the
// return code, the stored link or the unlinked flag, has to be set before it is opened. The
// request functions and the code outlive a screen, so the teardown puts them back.
class ZLTShareDataScreenTest : public VitalsAppTest {
 protected:
  void SetUp() override {
    VitalsAppTest::SetUp();
    // The region is settled after the launch: analytics is set up for it now.
    vantaline::analyticsEvents().configureForRegion();
    optIn();
    // The request functions are static and serve whichever screen is open, so the originals are
    // copied before they are replaced and TearDown can put them back.
    saved_ = ZLTShareDataViewModel::requests();
    auto& requests = ZLTShareDataViewModel::requests();
    // The answer is held instead of being called, so the screen stays waiting until the test calls
    // answer_. The three requests share that one slot, and a later request overwrites the answer
    // of an earlier one.
    requests.link = [this](const std::string& code, ZLTShareDataViewModel::Answer answer) {
      linkCodes_.push_back(code);
      answer_ = std::move(answer);
    };
    requests.unlink = [this](ZLTShareDataViewModel::Answer answer) { answer_ = std::move(answer); };
    requests.save = [this](const std::vector<std::string>& vitals,
                           ZLTShareDataViewModel::Answer answer) {
      saved_vitals_ = vitals;
      answer_ = std::move(answer);
    };
  }
  void TearDown() override {
    // The replaced functions capture this fixture, so they must be gone before it is destroyed; a
    // later call would otherwise reach a dead object.
    ZLTShareDataViewModel::requests() = saved_;
    // A code left behind would make the next screen opened as manager send a link request of its
    // own.
    vantaline::ZLTUrlScheme::authorisationCode().reset();
    platform::ui::MessagePresenter::shared().hideAll();
    screen_.reset();
    navigation_.reset();
    VitalsAppTest::TearDown();
  }
  // Gives null after a recorded failure when the storyboard yields no screen, which is why callers
  // assert the result. The view type is set before the controller enters the window, so it is in
  // place when the view appears.
  std::shared_ptr<ZLTShareDataViewController> open(ZLTShareViewType type) {
    optIn();
    screen_ = platform::ui::Storyboard::named("ZLT")->instantiate<ZLTShareDataViewController>(
        "ZLTShareDataViewController");
    EXPECT_TRUE(screen_);
    if (!screen_)
      return nullptr;
    screen_->viewType = type;
    navigation_ = std::make_shared<vantaline::BaseNavigationController>();
    // A plain controller lies beneath the screen so that a successful save has something to pop
    // back to; the list test relies on this when it compares the top controller.
    navigation_->setViewControllers({std::make_shared<platform::ui::ViewController>(), screen_},
                                    false);
    delegate_->window()->setRootViewController(navigation_);
    app().settle();
    return screen_;
  }
  // Stores the link status that the view model starts from, so it is called before open(): with
  // true, a manager screen makes no link attempt.
  static void storeLinked(bool linked) {
    vantaline::PartnerSettings settings;
    settings.setEmailAddress("vitals@example.com");
    vantaline::ZLTVitalStatus status;
    status.setLinked(linked);
    settings.setZlt(status);
    store(settings);
  }
  static bool recorded(const std::string& name) {
    for (const auto& event : events())
      if (event.name == name)
        return true;
    return false;
  }
  static int recordedCount(const std::string& name) {
    int count = 0;
    for (const auto& event : events())
      count += event.name == name;
    return count;
  }
  // Empty both when no alert is shown and when the alert has no title label, so a comparison with
  // an expected title fails cleanly instead of reading through null.
  static std::optional<std::string> alertTitle() {
    auto alert = shownAlert();
    if (!alert || !alert->titleMessageLabel)
      return std::nullopt;
    return alert->titleMessageLabel->text();
  }

  // Holds the original request functions; saved_vitals_ below is unrelated and holds the list the
  // screen asked to save.
  ZLTShareDataViewModel::Requests saved_;
  std::vector<std::string> linkCodes_;
  // Stays empty until a save is requested, which keeps "never asked" apart from "asked with an
  // empty list".
  std::optional<std::vector<std::string>> saved_vitals_;
  ZLTShareDataViewModel::Answer answer_;
  std::shared_ptr<ZLTShareDataViewController> screen_;
  std::shared_ptr<platform::ui::NavigationController> navigation_;
};

TEST_F(ZLTShareDataScreenTest, AsManagerWithACodeItLinksAndTheAnswerIsHandledOnTheMainQueue) {
  vantaline::ZLTUrlScheme::authorisationCode() = "code-123";
  auto screen = open(ZLTShareViewType::manager);
  ASSERT_TRUE(screen);
  // One request has gone out and its answer is still held, so neither success nor failure may show
  // yet.
  ASSERT_EQ(linkCodes_, std::vector<std::string>{"code-123"});
  ASSERT_TRUE(answer_);
  EXPECT_FALSE(shownAlert());
  // The answer comes on a worker queue.
  std::atomic<bool> answered{false};
  platform::DispatchQueue::global()->async([&] {
    answer_(Dictionary{{"success", Value(true)}});
    // Set after the callback has returned, so seeing it true means the answer was delivered,
    // though not yet that the main queue has handled it; the settle after the loop does that part.
    answered = true;
  });
  // Waits at most 100 steps of 0.05 s, 5 s of app time, and keeps the main loop turning while the
  // worker runs.
  for (int i = 0; i < 100 && !answered.load(); ++i)
    app().advance(0.05);
  ASSERT_TRUE(answered.load());
  app().settle();
  EXPECT_TRUE(screen->viewModel.linked);
  EXPECT_EQ(screen->statusLabel->text(), localized("def_status_linked"));
  EXPECT_FALSE(screen->saveButton()->isEnabled);
  EXPECT_FALSE(vantaline::ZLTUrlScheme::authorisationCode()) << "the code is used once";
  EXPECT_FALSE(recorded("ZLT_POP_UP_UNSUCCESSFUL_ACTION"));
}

TEST_F(ZLTShareDataScreenTest, AFailedLinkOrNoCodeShowsTheLinkingUnsuccessfulPopUp) {
  // The round without a code has to come first: linkCodes_ is not cleared between rounds, and its
  // emptiness is what shows that no request was made.
  for (bool withCode : {false, true}) {
    SCOPED_TRACE(withCode ? "refused code" : "no code");
    if (withCode)
      vantaline::ZLTUrlScheme::authorisationCode() = "code-456";
    auto screen = open(ZLTShareViewType::manager);
    ASSERT_TRUE(screen);
    if (withCode) {
      ASSERT_TRUE(answer_);
      answer_(Dictionary{{"success", Value(false)}});
      app().settle();
    } else {
      EXPECT_TRUE(linkCodes_.empty()) << "no request without a code";
    }
    EXPECT_EQ(alertMessage(), localized("zlt_unsuccessful_message"));
    EXPECT_EQ(alertTitle(), localized("zlt_linking_unsuccessful"));
    EXPECT_TRUE(recorded("ZLT_POP_UP_UNSUCCESSFUL_ACTION"));
    EXPECT_EQ(screen->statusLabel->text(), localized("def_status_unlinked"));
    EXPECT_FALSE(screen->saveButton()->isEnabled);
    // Closes the pop-up so that the second round starts with none on show.
    ASSERT_TRUE(tapPopUpButton(app(), localized("def_close_button")));
    EXPECT_FALSE(shownAlert());
  }
}

TEST_F(ZLTShareDataScreenTest, TheUnlinkedFlagShowsItsPopUpOnceAndNothingWithoutIt) {
  // Opened as manager while linked: no link attempt, the flag is read.
  storeLinked(true);
  auto defaults = platform::UserDefaults::standard();
  defaults->setBool(true, "isZLTSettingsScreenShown");
  auto screen = open(ZLTShareViewType::manager);
  ASSERT_TRUE(screen);
  EXPECT_TRUE(linkCodes_.empty());
  EXPECT_EQ(alertMessage(), localized("zlt_account_unlinked_message"));
  EXPECT_EQ(alertTitle(), localized("zlt_account_unlinked_text"));
  EXPECT_EQ(recordedCount("ZLT_POP_UP_UNLINKED_ACTION"), 1);
  // The flag is cleared once it has been acted on, and this is what keeps the second appearance
  // below silent.
  EXPECT_FALSE(defaults->boolForKey("isZLTSettingsScreenShown"));
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_close_button")));

  // A second appearance shows nothing; so does a screen opened without the flag.
  screen->viewDidAppear(false);
  app().settle();
  EXPECT_FALSE(shownAlert());
  open(ZLTShareViewType::settings);
  EXPECT_FALSE(shownAlert());
  EXPECT_EQ(recordedCount("ZLT_POP_UP_UNLINKED_ACTION"), 1);
}

TEST_F(ZLTShareDataScreenTest, CreateAccountOpensTheRegionsPageOrSaysThereIsNoConnection) {
  auto screen = open(ZLTShareViewType::settings);
  ASSERT_TRUE(screen);
  setOnline(false);
  screen->createZLTAccountButtonAction();
  app().settle();
  const auto codes = vantaline::CloudDataManager::loadErrorCodes();
  // Checked first because at() throws for a missing key, which would end the test with less to go
  // on.
  ASSERT_TRUE(codes.count("NO_INTERNET_CONNECTION"));
  EXPECT_EQ(alertMessage(), localized(codes.at("NO_INTERNET_CONNECTION")));
  EXPECT_TRUE(platform::ui::Application::shared().openedURLs().empty());
  // The event counts the press, not the outcome: it is recorded although no page was opened.
  EXPECT_EQ(recordedCount("CREATE_ZLT_ACTION"), 1);
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_ok")));

  setOnline(true);
  platform::ui::Application::shared().setOpenableSchemes({"https"});
  screen->createZLTAccountButtonAction();
  app().settle();
  // Exactly one page: the press made offline was dropped, not kept for when the connection came
  // back.
  ASSERT_EQ(platform::ui::Application::shared().openedURLs().size(), 1u);
  EXPECT_EQ(platform::ui::Application::shared().openedURLs().front(),
            "https://records.partner.example/create-account");
}

TEST_F(ZLTShareDataScreenTest, TheListHeaderAndARowsChangeDecideTheSaveButton) {
  storeLinked(true);
  auto screen = open(ZLTShareViewType::settings);
  ASSERT_TRUE(screen);
  auto header = screen->viewForHeaderInSection(*screen->measurementsTable, 0);
  ASSERT_TRUE(header);
  std::shared_ptr<platform::ui::Label> title;
  for (const auto& view : header->subviews())
    if (auto label = std::dynamic_pointer_cast<platform::ui::Label>(view))
      title = label;
  ASSERT_TRUE(title);
  EXPECT_EQ(title->text(), localized("measurements_to_share_text"));
  EXPECT_EQ(title->textColor(), vantaline::colorFromHexString("#0A1F44", 1));

  auto cell = std::dynamic_pointer_cast<vantaline::AppTrackingTableViewCell>(
      screen->cellForRowAt(*screen->measurementsTable, platform::ui::IndexPath{0, 0}));
  ASSERT_TRUE(cell);
  EXPECT_FALSE(screen->saveButton()->isEnabled);
  // Setting the index here does not tell the screen, so the change is handed over by hand. Index 0
  // differs from the stored choice and enables saving; index 2 is the stored choice, so returning
  // to it disables saving again.
  cell->choice->selectedSegmentIndex = 0;
  screen->appTrackingCellDidChange(*cell, cell->item);
  EXPECT_TRUE(screen->saveButton()->isEnabled) << "the choice differs from the saved one";
  cell->choice->selectedSegmentIndex = 2;
  screen->appTrackingCellDidChange(*cell, cell->item);
  EXPECT_FALSE(screen->saveButton()->isEnabled) << "back to the saved choice";

  // Save sends the choice; its success pops the screen.
  cell->choice->selectedSegmentIndex = 0;
  screen->appTrackingCellDidChange(*cell, cell->item);
  screen->saveButtonAction();
  ASSERT_TRUE(saved_vitals_);
  // Only the first row was moved to index 0, so the list to save holds just that row's item and
  // none of the untouched rows.
  EXPECT_EQ(*saved_vitals_, std::vector<std::string>{cell->item});
  answer_(Dictionary{{"success", Value(true)}});
  // One second gives the pop time to finish before the top controller is read.
  app().advance(1);
  EXPECT_NE(navigation_->topViewController(), screen);
}

TEST_F(ZLTShareDataScreenTest, AFailedUnlinkShowsTheAnswersErrorAndKeepsTheLink) {
  storeLinked(true);
  auto screen = open(ZLTShareViewType::settings);
  ASSERT_TRUE(screen);
  ASSERT_TRUE(screen->viewModel.linked);
  screen->linkButtonAction();
  ASSERT_TRUE(answer_);
  // The pop-up repeats the partner's own error text word for word, and the link stays as it was
  // because only a success may change it.
  answer_(Dictionary{{"success", Value(false)}, {"error", Value("The service is busy.")}});
  app().settle();
  EXPECT_EQ(alertMessage(), "The service is busy.");
  EXPECT_TRUE(screen->viewModel.linked);
  EXPECT_EQ(screen->statusLabel->text(), localized("def_status_linked"));
}

}  // namespace
}  // namespace apptest
