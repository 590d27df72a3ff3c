// The screens a pairing attempt ends on, through the whole app as `vantaline` starts it: the
// composition root, the app delegate's window, the web-service stand-in on loopback and the
// simulated radio. No app service is installed here. Screens are drawn to
// build/app/gallery/PairingResult-*.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/pairing/DataSyncResultViewController.h"
#include "devices/pairing/PairingAuthorizationErrorViewController.h"
#include "devices/pairing/PairingCompleteViewController.h"
#include "devices/pairing/PairingErrorAlertView.h"
#include "devices/pairing/PairingErrorViewController.h"
#include "devices/pairing/SelectedTDMigratedDeviceViewModel.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Storyboard.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppClasses.h"
#include "shell/CompositionRoot.h"
#include "sim/radio/SimulatedRadio.h"
#include "tests/AppTestSupport.h"
#include "tests/PairingRoadSupport.h"
#include "ui/Localization.h"
#include "ui/SmallControls.h"
#include "ui/ThemedButtons.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using vantaline::ConnectedDevice;
using vantaline::PairingViewType;

constexpr const char* kEmail = "pairing.result@example.org";

class PairingResultScreensRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
    radio_ = sim::SimulatedRadio::create();
    radio_->install();
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntil([] { return false; }, std::chrono::seconds(60));
    platform::ui::View::setDefaultSemanticContentAttribute(
        platform::ui::SemanticContentAttribute::unspecified);
    platform::ui::Application::shared().setDelegate(nullptr);
    standIn_.reset();
    harness_.reset();
  }
  platform::ui::AppHarness& app() { return *harness_; }

  void launchSignedIn(const std::string& language = "en") {
    signInAtStandIn(*standIn_, kEmail, "Road#Pass-11");
    markUserSignedIn(kEmail);
    vantaline::RegionSettingsManager::shared().saveCountrySelection("US");
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setCountry("US");
    profile.setLocale("en-US");
    profile.setIsSynced(true);
    storeRecord(profile);
    vantaline::launchApplication();
    settleRunLoop(app());
    if (language != "en") {
      vantaline::RegionSettingsManager::shared().setAppLanguage(language);
      if (language == "ar")
        platform::ui::View::setDefaultSemanticContentAttribute(
            platform::ui::SemanticContentAttribute::forceRightToLeft);
    }
    auto& devices = vantaline::ConnectedDeviceManager::shared();
    devices.setCompleteDeviceConfigList(vantaline::ConnectedDeviceManager::readDeviceModelsList());
    devices.setDeviceConfigList(devices.loadDeviceConfigList());
  }
  static std::shared_ptr<vantaline::PairDeviceModel> model(const std::string& identifier) {
    for (const auto& entry : vantaline::ConnectedDeviceManager::shared().deviceConfigList())
      if (entry && entry->identifier == identifier)
        return entry;
    return nullptr;
  }
  template <class T>
  std::shared_ptr<T> push(const std::string& storyboard,
                          const std::string& identifier,
                          const std::function<void(T&)>& prepare) {
    auto screen = platform::ui::Storyboard::named(storyboard)->instantiate<T>(identifier);
    EXPECT_TRUE(screen) << identifier;
    auto navigation = appNavigation();
    EXPECT_TRUE(navigation);
    if (!screen || !navigation)
      return screen;
    prepare(*screen);
    navigation->pushViewController(screen, false);
    app().settle();
    return screen;
  }
  static fs::path gallery(const std::string& name) {
    const fs::path folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    fs::create_directories(folder);
    return folder / ("PairingResult-" + name + ".png");
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
};

// Every label under the view whose text does not fit its frame.
void cutLabels(const std::shared_ptr<platform::ui::View>& view, std::vector<std::string>& out) {
  if (auto label = std::dynamic_pointer_cast<platform::ui::Label>(view);
      label && !label->isHidden() && label->textIsCut())
    out.push_back(label->text());
  for (const auto& child : view->subviews())
    if (!child->isHidden())
      cutLabels(child, out);
}

// The help page after a failed pairing of a scale, which shows every reason and way on, reads
// whole in each language: every reason and heading has the lines it needs, each part stands under
// the one before, and the "or" lines are in the page's language.
TEST_F(PairingResultScreensRoadTest, TheErrorScreenReadsWholeInEveryLanguage) {
  struct Case {
    std::string language;
    std::string orLine;
  };
  for (const Case& c : {Case{"en", "-or-"}, Case{"de", "-oder-"}, Case{"ar", "-أو-"}}) {
    SCOPED_TRACE(c.language);
    launchSignedIn(c.language);
    auto scale = model("VSC-520");
    ASSERT_TRUE(scale);
    auto page = push<vantaline::PairingErrorViewController>(
        "OtherDevicesPairing", "PairingErrorViewController",
        [&](vantaline::PairingErrorViewController& s) { s.selectedDeviceModel = scale; });
    ASSERT_TRUE(page);
    ASSERT_FALSE(page->deviceSupportErrorView->isHidden()) << "the scale shows every part";
    std::vector<std::string> cut;
    cutLabels(page->view(), cut);
    EXPECT_TRUE(cut.empty()) << "cut: " << (cut.empty() ? "" : cut.front());
    EXPECT_EQ(page->restartPairingOrLabel->text(), c.orLine);
    EXPECT_EQ(page->visitWebsiteOrLabel->text(), c.orLine);
    // Top to bottom as the page reads: no part runs into the next.
    const std::vector<std::shared_ptr<platform::ui::View>> parts{
        page->errorHeadingLabel,      page->errorDescriptionLabel, page->pairingErrorLabel,
        page->restartPairingButton,   page->restartPairingOrLabel, page->shareReportStackView,
        page->shareReportButtonView,  page->shareReportOrLabel,    page->deviceSupportErrorView,
        page->visitWebsiteButtonView, page->visitWebsiteOrLabel,   page->checkFAQsErrorLabel,
        page->goToFAQsButton};
    for (size_t i = 1; i < parts.size(); ++i)
      EXPECT_LE(parts[i - 1]->frame().maxY(), parts[i]->frame().minY()) << "part " << i;
    EXPECT_TRUE(platform::ui::snapshot(gallery("Error-" + c.language)));
    TearDown();
    SetUp();
  }
}

// The unlink steps of each flow read whole in German and Arabic: the title, as long as three
// lines, stands whole above the steps.
TEST_F(PairingResultScreensRoadTest, TheUnlinkStepsReadWholeInEveryLanguage) {
  using vantaline::TestingViewType;
  for (const std::string language : {"de", "ar"}) {
    SCOPED_TRACE(language);
    launchSignedIn(language);
    for (const auto flow :
         {TestingViewType::pairing, TestingViewType::testing, TestingViewType::pairingAfterTesting,
          TestingViewType::pairingUnmatched}) {
      SCOPED_TRACE(static_cast<int>(flow));
      auto page = push<vantaline::PairingAuthorizationErrorViewController>(
          "OtherDevicesPairing", "PairingAuthorizationErrorViewController",
          [&](vantaline::PairingAuthorizationErrorViewController& s) {
            s.selectedDeviceModel = model("VSC-520");
            s.testingFlowType = flow;
          });
      ASSERT_TRUE(page);
      ASSERT_FALSE(page->titleLabel->text().empty());
      std::vector<std::string> cut;
      cutLabels(page->view(), cut);
      EXPECT_TRUE(cut.empty()) << "cut: " << (cut.empty() ? "" : cut.front());
      EXPECT_LE(page->titleLabel->frame().maxY(), page->intructionsCollectionView->frame().minY());
      if (flow == TestingViewType::pairingAfterTesting) {
        EXPECT_TRUE(platform::ui::snapshot(gallery("Unlink-" + language)));
      }
    }
    TearDown();
    SetUp();
  }
}

// The pop-up for a watch that was not found, as the pairing screen fills it, reads whole in every
// language: the card grows for a long title and message and still holds both buttons under the
// picture.
TEST_F(PairingResultScreensRoadTest, TheNotFoundPopUpReadsWholeInEveryLanguage) {
  for (const std::string language : {"en", "de", "ar"}) {
    SCOPED_TRACE(language);
    launchSignedIn(language);
    auto alert = vantaline::PairingErrorAlertView::create();
    alert->titleMessageLabel->setText(vantaline::localized("pairing_device_not_found"));
    alert->configure(vantaline::localized("pairing_device_pair_timeout_description"),
                     vantaline::localized("def_try_again"), vantaline::localized("def_cancel"),
                     vantaline::PairingErrorAlertButtons::both);
    platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
    app().settle();
    std::vector<std::string> cut;
    cutLabels(alert, cut);
    EXPECT_TRUE(cut.empty()) << "cut: " << (cut.empty() ? "" : cut.front());
    EXPECT_LE(alert->titleMessageLabel->frame().maxY(), alert->messageLabel->frame().minY());
    EXPECT_LE(alert->messageLabel->frame().maxY(), alert->instructionImage->frame().minY());
    EXPECT_LE(alert->instructionImage->frame().maxY(), alert->positiveButton->frame().minY());
    EXPECT_LE(alert->destructiveButton->frame().maxY(), alert->bounds().size.height);
    const auto card = alert->convertRectTo(alert->bounds(), nullptr);
    const auto screen = platform::ui::Screen::main().bounds();
    EXPECT_GE(card.minY(), 0);
    EXPECT_LE(card.maxY(), screen.size.height);
    EXPECT_TRUE(platform::ui::snapshot(gallery("NotFound-" + language)));
    platform::ui::MessagePresenter::shared().hideAll();
    app().settle();
    TearDown();
    SetUp();
  }
}

// A user who keeps data on the phone and paired a watch is offered the cloud: the "no" of the
// offer reads as an underlined link in every language and shrinks to its width, and the offer's
// texts read whole.
TEST_F(PairingResultScreensRoadTest, TheCloudOfferReadsWholeWithItsNoUnderlined) {
  for (const std::string language : {"en", "de", "ar"}) {
    SCOPED_TRACE(language);
    launchSignedIn(language);
    auto cloud = std::dynamic_pointer_cast<vantaline::CloudUser>(
        vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
    ASSERT_TRUE(cloud);
    cloud->cloudUserFromProfile = false;
    cloud->cloudUserFromOneTrust = false;
    auto watch = model("KV-80");
    ASSERT_TRUE(watch && watch->isKorvaneWatch());
    auto complete = push<vantaline::PairingCompleteViewController>(
        "Pairing", "PairingCompleteViewController",
        [&](vantaline::PairingCompleteViewController& s) {
          s.selectedDeviceModel = watch;
          s.isSuccessfulPairing = true;
        });
    ASSERT_TRUE(complete);
    complete->nextButton->tapped();
    app().settle();
    ASSERT_FALSE(complete->nonCloudUserButtonStackView->isHidden());
    auto& no = *complete->disagreeCloudOptInButton;
    const auto title = no.attributedTitleForState(platform::ui::ControlState::normal);
    ASSERT_TRUE(title) << "the no is drawn as an attributed title";
    EXPECT_EQ(title->string(),
              vantaline::localized("kv_pairing_cloud_benefits_screen_no_button_text"));
    for (const auto& run : title->runs())
      EXPECT_TRUE(run.attributes.underline) << "every word of the no is underlined";
    EXPECT_TRUE(no.titleLabel()->adjustsFontSizeToFitWidth);
    std::vector<std::string> cut;
    cutLabels(complete->view(), cut);
    EXPECT_TRUE(cut.empty()) << "cut: " << (cut.empty() ? "" : cut.front());
    EXPECT_TRUE(platform::ui::snapshot(gallery("CloudOffer-" + language)));
    TearDown();
    SetUp();
  }
}

// On the small phone as on the usual one, the result's picture leaves room for what stands under
// it: the pulse-wave monitor's learn-more link and the help link of a failure stand above the next
// button, where a finger reaches them, and the cloud offer's buttons stand under the picture.
TEST_F(PairingResultScreensRoadTest, TheResultsLinksAndOfferStandAboveTheButtons) {
  struct Case {
    std::string identifier;
    bool success;
    bool offer;
  };
  const std::vector<Case> cases{
      {"VBP-144", true, false}, {"VBP-200", false, false}, {"KV-80", true, true}};
  for (const std::string device : {"phone-small", "phone"}) {
    SCOPED_TRACE(device);
    platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named(device));
    launchSignedIn("de");
    auto cloud = std::dynamic_pointer_cast<vantaline::CloudUser>(
        vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
    ASSERT_TRUE(cloud);
    cloud->cloudUserFromProfile = false;
    cloud->cloudUserFromOneTrust = false;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.identifier);
      auto paired = model(c.identifier);
      ASSERT_TRUE(paired);
      platform::UserDefaults::standard()->setInteger(0, "errorPairingDeviceCount");
      auto complete = push<vantaline::PairingCompleteViewController>(
          "Pairing", "PairingCompleteViewController",
          [&](vantaline::PairingCompleteViewController& s) {
            s.selectedDeviceModel = paired;
            s.isSuccessfulPairing = c.success;
          });
      ASSERT_TRUE(complete);
      if (c.offer) {
        complete->nextButton->tapped();
        app().settle();
        ASSERT_FALSE(complete->nonCloudUserButtonStackView->isHidden());
        EXPECT_LE(complete->deviceImageView->frame().maxY(),
                  complete->nonCloudUserButtonStackView->frame().minY());
        EXPECT_TRUE(platform::ui::snapshot(gallery("Offer-" + device)));
        continue;
      }
      ASSERT_FALSE(complete->bottomLinkButton->isHidden());
      EXPECT_LE(complete->deviceImageView->frame().maxY(),
                complete->bottomLinkButton->frame().minY());
      EXPECT_LE(complete->bottomLinkButton->frame().maxY(), complete->nextButton->frame().minY())
          << "the link stands above the next button";
      EXPECT_GT(complete->deviceImageView->frame().size.height, 100) << "the picture still shows";
      EXPECT_TRUE(platform::ui::snapshot(
          gallery(std::string(c.success ? "Success-" : "Failure-") + device)));
      if (c.success) {
        // A finger on the link opens the AFib learn-more screen.
        auto tapped = app().tap(complete->bottomLinkButton);
        EXPECT_TRUE(tapped) << (tapped ? "" : tapped.error().description());
        app().settle();
        auto top = appNavigation()->topViewController();
        ASSERT_TRUE(top);
        EXPECT_EQ(top->className(), "AfibLearnMoreViewController");
      }
    }
    TearDown();
    SetUp();
  }
}

// The result of a migrated monitor's test, as the test screen hands it on, reads whole on the
// small phone in every language, its buttons under its texts: after a success the way on, after a
// failure the reason, the pairing and the test again.
TEST_F(PairingResultScreensRoadTest, TheTestResultReadsWholeOnASmallPhone) {
  for (const std::string language : {"en", "de", "ar"}) {
    SCOPED_TRACE(language);
    platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named("phone-small"));
    launchSignedIn(language);
    ConnectedDevice device;
    device.setDeviceLocalName("blesmart_00000200a1b2");
    device.setUuid("6E400001-B5A3-F393-E0A9-E50E24DCCA9E");
    device.setApp("ZQ");
    device.setIsActive(1);
    storeRecord(device);
    auto tested = std::make_shared<vantaline::SelectedTDMigratedDeviceViewModel>(device);
    ASSERT_TRUE(tested->selectedPairDeviceModel) << "the older app's monitor is in the catalogue";
    for (const bool success : {true, false}) {
      SCOPED_TRACE(success);
      auto result = push<vantaline::DataSyncResultViewController>(
          "Pairing", "DataSyncResultViewController",
          [&](vantaline::DataSyncResultViewController& s) {
            s.isTestSuccessful = success;
            s.selectedDeviceViewModel = tested;
          });
      ASSERT_TRUE(result);
      EXPECT_EQ(result->subTitleLabel->text(),
                vantaline::localized(success ? "td_device_test_success_title"
                                             : "td_device_test_failed_title"));
      if (!success) {
        EXPECT_EQ(result->descriptionLabel->text(),
                  vantaline::localized("td_device_test_failed_description"));
      }
      std::vector<std::string> cut;
      cutLabels(result->view(), cut);
      EXPECT_TRUE(cut.empty()) << "cut: " << (cut.empty() ? "" : cut.front());
      EXPECT_LE(result->subTitleLabel->frame().maxY(), result->descriptionLabel->frame().minY());
      EXPECT_LE(result->descriptionLabel->frame().maxY(), result->pairButton->frame().minY());
      EXPECT_LE(result->pairButton->frame().maxY(), result->view()->bounds().size.height);
      if (!success) {
        EXPECT_FALSE(result->testButton->isHidden());
        EXPECT_LE(result->testButton->frame().maxY(), result->view()->bounds().size.height);
        EXPECT_TRUE(platform::ui::snapshot(gallery("TestFailed-small-" + language)));
      }
    }
    TearDown();
    SetUp();
  }
}

// What the cloud offer after pairing a watch leaves behind: "no" sends nothing and keeps the
// profile on the phone only; "yes" sends the profile with cloud storage on and stores it so.
TEST_F(PairingResultScreensRoadTest, TheCloudOfferStoresAndSendsOnlyWhatTheUserChose) {
  for (const bool agree : {false, true}) {
    SCOPED_TRACE(agree);
    launchSignedIn();
    {
      auto phoneOnly = vantaline::UserProfile::fetch(kEmail);
      ASSERT_TRUE(phoneOnly);
      vantaline::UserProfile copy(phoneOnly->detachedCopy());
      copy.setCloudOpt(false);
      storeRecord(copy);
    }
    auto cloud = std::dynamic_pointer_cast<vantaline::CloudUser>(
        vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
    ASSERT_TRUE(cloud);
    cloud->cloudUserFromProfile = false;
    cloud->cloudUserFromOneTrust = false;
    auto complete = push<vantaline::PairingCompleteViewController>(
        "Pairing", "PairingCompleteViewController",
        [&](vantaline::PairingCompleteViewController& s) {
          s.selectedDeviceModel = model("KV-80");
          s.isSuccessfulPairing = true;
        });
    ASSERT_TRUE(complete);
    complete->nextButton->tapped();
    app().settle();
    const size_t before = standIn_->journal().size();
    auto tapped = app().tap(
        agree ? std::static_pointer_cast<platform::ui::View>(complete->agreeCloudOptInButton)
              : std::static_pointer_cast<platform::ui::View>(complete->disagreeCloudOptInButton));
    ASSERT_TRUE(tapped) << tapped.error().description();
    settleRunLoop(app(), 10);
    std::vector<std::string> optIns;
    const auto journal = standIn_->journal();
    for (size_t i = before; i < journal.size(); ++i)
      if (journal[i].path == "/user" && journal[i].method != "GET")
        optIns.push_back(journal[i].body);
    auto stored = vantaline::UserProfile::fetch(kEmail);
    ASSERT_TRUE(stored);
    if (!agree) {
      EXPECT_TRUE(optIns.empty()) << "nothing goes up: " << optIns.front();
      EXPECT_FALSE(stored->cloudOpt());
    } else {
      // The opt-in itself, then the stored profile as it goes up with the pending changes.
      ASSERT_FALSE(optIns.empty());
      EXPECT_NE(optIns.front().find("\"cloudOpt\":true"), std::string::npos) << optIns.front();
      for (const auto& body : optIns)
        EXPECT_EQ(body.find("\"cloudOpt\":false"), std::string::npos) << body;
      EXPECT_TRUE(stored->cloudOpt());
    }
    TearDown();
    SetUp();
  }
}

// The opt-in that does not reach the service (the service gone while the phone is online): the
// user is told, the offer stays for another choice and the profile stays on the phone only.
TEST_F(PairingResultScreensRoadTest, AFailedCloudOptInKeepsTheOfferAndTheProfile) {
  launchSignedIn("de");
  {
    auto phoneOnly = vantaline::UserProfile::fetch(kEmail);
    ASSERT_TRUE(phoneOnly);
    vantaline::UserProfile copy(phoneOnly->detachedCopy());
    copy.setCloudOpt(false);
    storeRecord(copy);
  }
  auto cloud = std::dynamic_pointer_cast<vantaline::CloudUser>(
      vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
  ASSERT_TRUE(cloud);
  cloud->cloudUserFromProfile = false;
  cloud->cloudUserFromOneTrust = false;
  auto complete = push<vantaline::PairingCompleteViewController>(
      "Pairing", "PairingCompleteViewController", [&](vantaline::PairingCompleteViewController& s) {
        s.selectedDeviceModel = model("KV-80");
        s.isSuccessfulPairing = true;
      });
  ASSERT_TRUE(complete);
  complete->nextButton->tapped();
  app().settle();
  auto before = appNavigation()->topViewController();
  standIn_.reset();
  setOnline(true);
  auto tapped = app().tap(complete->agreeCloudOptInButton);
  ASSERT_TRUE(tapped) << tapped.error().description();
  settleRunLoop(app(), 60);
  const auto message = alertMessage();
  ASSERT_TRUE(message) << "the user is told";
  EXPECT_FALSE(message->empty());
  EXPECT_EQ(appNavigation()->topViewController(), before);
  EXPECT_FALSE(complete->nonCloudUserButtonStackView->isHidden()) << "the offer stays";
  auto stored = vantaline::UserProfile::fetch(kEmail);
  ASSERT_TRUE(stored);
  EXPECT_FALSE(stored->cloudOpt());
  EXPECT_TRUE(platform::ui::snapshot(gallery("CloudOfferFailed-de")));
}

// On a tablet the test result keeps two thirds of the width, centred, as the unlink steps before
// it do; on a phone it keeps its margins of 25 points.
TEST_F(PairingResultScreensRoadTest, TheTestResultUsesATabletsWidthAsTheUnlinkStepsDo) {
  struct Case {
    std::string device;
    double margin;
  };
  for (const Case& c : {Case{"tablet", 768 * 0.33 / 2}, Case{"phone", 25}}) {
    SCOPED_TRACE(c.device);
    platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named(c.device));
    launchSignedIn("de");
    ConnectedDevice device;
    device.setDeviceLocalName("blesmart_00000200a1b2");
    device.setApp("ZQ");
    device.setIsActive(1);
    storeRecord(device);
    auto tested = std::make_shared<vantaline::SelectedTDMigratedDeviceViewModel>(device);
    auto result = push<vantaline::DataSyncResultViewController>(
        "Pairing", "DataSyncResultViewController",
        [&](vantaline::DataSyncResultViewController& s) { s.selectedDeviceViewModel = tested; });
    ASSERT_TRUE(result);
    auto unlink = push<vantaline::PairingAuthorizationErrorViewController>(
        "OtherDevicesPairing", "PairingAuthorizationErrorViewController",
        [&](vantaline::PairingAuthorizationErrorViewController& s) {
          s.selectedDeviceModel = tested->selectedPairDeviceModel;
          s.testingFlowType = vantaline::TestingViewType::pairingAfterTesting;
        });
    ASSERT_TRUE(unlink);
    const double width = result->view()->bounds().size.width;
    for (const auto& part : std::vector<std::shared_ptr<platform::ui::View>>{
             result->subTitleLabel, result->descriptionLabel, result->pairButton}) {
      EXPECT_NEAR(part->frame().minX(), c.margin, 1);
      EXPECT_NEAR(width - part->frame().maxX(), c.margin, 1);
    }
    EXPECT_NEAR(result->pairButton->frame().minX(), unlink->shareReportButton->frame().minX(), 1)
        << "as wide as the unlink steps' button";
    TearDown();
    SetUp();
  }
}

}  // namespace
}  // namespace apptest
