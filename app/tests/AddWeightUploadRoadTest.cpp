// A reading entered by hand in the started app, signed in at the web-service stand-in on
// loopback, is uploaded: the save asks the weight synchronisation, whose POST reaches
// "/v2/sync/weight" with the new reading.
#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Locale.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "shell/AppRecords.h"
#include "shell/CompositionRoot.h"
#include "tests/AppTestSupport.h"
#include "tests/PairingRoadSupport.h"
#include "vitals/weight/AddWeightViewController.h"

namespace apptest {
namespace {

constexpr const char* kEmail = "entry@example.com";

class AddWeightUploadRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntil([] { return false; }, std::chrono::seconds(200));
    platform::ui::Application::shared().setDelegate(nullptr);
    standIn_.reset();
    harness_.reset();
  }
  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
};

TEST_F(AddWeightUploadRoadTest, ASavedEntryIsPostedToTheWeightSync) {
  signInAtStandIn(*standIn_, kEmail, "Entry#Pass-11");
  markUserSignedIn(kEmail);
  vantaline::registerApplicationClassesAndRecords();
  // The record classes are registered before the database opens, and the profile can be stored
  // only once it is open.
  ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
  vantaline::UserProfile profile;
  profile.setEmailAddress(kEmail);
  profile.setCountry(std::string("US"));
  profile.setLocale("en-US");
  profile.setWeightUnit("kg");
  profile.setHeight("170");
  profile.setIsSynced(true);
  storeRecord(profile);
  vantaline::launchApplication();
  settleRunLoop(*harness_);

  auto entry =
      platform::ui::Storyboard::named("Weight")->instantiate<vantaline::AddWeightViewController>(
          "AddWeightViewController");
  auto navigation = appNavigation();
  ASSERT_TRUE(entry && navigation);
  auto flow = std::make_shared<platform::ui::NavigationController>();
  flow->setViewControllers({entry}, false);
  navigation->present(flow, false);
  harness_->settle();
  entry->weightTextfield->setText("");
  (void)harness_->type(entry->weightTextfield, "72.35");
  entry->saveAction();
  settleRunLoop(*harness_, 10);

  std::vector<std::string> bodies;
  for (const auto& sent : standIn_->journal())
    if (sent.path == "/v2/sync/weight" && sent.method == "POST")
      bodies.push_back(sent.body);
  ASSERT_FALSE(bodies.empty()) << "the weight synchronisation posted";
  // More than one post is allowed; the last one must carry the weight as it was typed.
  EXPECT_NE(bodies.back().find("72.35"), std::string::npos) << bodies.back();
}

}  // namespace
}  // namespace apptest
