// The care-team screen in the app as `vantaline` starts it: a signed-in user opens it from the
// more menu, sees the team the web-service stand-in keeps, edits a member, is kept on the screen
// while the edits are unsaved and saves them; offline the stored team is listed with the
// message; a user who keeps no data in the cloud sees the no-member view and nothing is asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/CareTeamRecords.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/RegionSettingsManager.h"
#include "reports/CareTeamCells.h"
#include "reports/CareTeamViewController.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tabs/MenuViewController.h"
#include "tests/AppTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomDropDownPickerView.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using platform::Array;
using platform::Dictionary;
using platform::Value;
using vantaline::CareTeamViewController;
using vantaline::MemberListingTableViewCell;

constexpr const char* kRoadEmail = "care.road@example.org";

fs::path gallery(const std::string& name) {
  const fs::path folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  fs::create_directories(folder);
  return folder / ("CareTeam-" + name + ".png");
}

Dictionary roadVital(const std::string& type, const std::string& title, int64_t active) {
  return Dictionary{{"active", Value(active)},
                    {"enabled", Value(int64_t{1})},
                    {"title", Value(title)},
                    {"type", Value(type)}};
}

Dictionary feature(const std::string& type, const std::string& title, int64_t enabled) {
  return Dictionary{{"active", Value(enabled)},
                    {"enabled", Value(enabled)},
                    {"title", Value(title)},
                    {"type", Value(type)}};
}

Dictionary roadMember(const std::string& id,
                      const std::string& name,
                      const std::string& status,
                      const std::string& frequency,
                      Array shareInfo) {
  return Dictionary{{"careGiverEmail", Value(id + "@clinic.example")},
                    {"careGiverId", Value(id)},
                    {"name", Value(name)},
                    {"status", Value(status)},
                    {"frequency", Value(frequency)},
                    {"shareInfo", Value(shareInfo)}};
}

class CareTeamRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::net::NetworkReachabilityManager::setTestingStatus(std::nullopt);
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    standIn_.reset();
    harness_.reset();
  }

  platform::ui::AppHarness& app() { return *harness_; }
  sim::WebServiceStandIn& standIn() { return *standIn_; }

  // A user signed in at the stand-in with a synced profile, whose team the stand-in keeps: a
  // pending, an approved and a declined member; the service offers blood pressure, ECG and
  // temperature, and no longer weight.
  void signedInWithATeam() {
    signInAtStandIn(standIn(), kRoadEmail, "Care#Road-12");
    markUserSignedIn(kRoadEmail);
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kRoadEmail);
    profile.setCountry("US");
    profile.setLocale("en-US");
    profile.setIsSynced(true);
    storeRecord(profile);
    platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
    standIn().setCareTeam(
        kRoadEmail,
        {Value(roadMember("cg-1", "Dr Paula Pending", "PENDING", "WEEKLY",
                          {Value(roadVital("BP", "Blood pressure", 1))})),
         Value(roadMember(
             "cg-2", "Dr Alan Approved", "ACCEPTED", "WEEKLY",
             {Value(roadVital("BP", "Blood pressure", 1)), Value(roadVital("ECG", "ECG", 1)),
              Value(roadVital("TEMP", "Temperature", 1))})),
         Value(roadMember("cg-3", "Dana Declined", "DECLINED", "MONTHLY",
                          {Value(roadVital("WT", "Weight", 1))}))},
        {Value(feature("BP", "Blood pressure", 1)), Value(feature("ECG", "ECG", 1)),
         Value(feature("TEMP", "Temperature", 1)), Value(feature("WT", "Weight", 0))});
  }
  // The user keeps data in the cloud (or not).
  static void keepsDataInTheCloud(bool cloud) {
    auto feature = std::dynamic_pointer_cast<vantaline::CloudUser>(
        vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
    ASSERT_TRUE(feature);
    feature->isRegionCloudCapable = cloud;
    feature->cloudUserFromProfile = cloud;
  }
  // The started app's more menu, and the user's choice of its care-team entry.
  std::shared_ptr<CareTeamViewController> openCareTeamFromTheMoreMenu() {
    auto tabs = vantaline::dashboardTabBarRoot();
    EXPECT_TRUE(tabs);
    if (!tabs)
      return nullptr;
    EXPECT_TRUE(tabs->moreMenuButton);
    if (!tabs->moreMenuButton)
      return nullptr;
    EXPECT_TRUE(app().tapAt(tabs->moreMenuButton, {10, 10}));
    settleRunLoop(app(), 2);
    auto menu =
        std::dynamic_pointer_cast<vantaline::MenuViewController>(tabs->presentedViewController());
    EXPECT_TRUE(menu);
    if (!menu)
      return nullptr;
    const std::string title = vantaline::localized("Care Team");
    std::shared_ptr<vantaline::MenuCollectionViewCell> entry;
    auto& grid = *menu->menuCollectionView;
    for (int s = 0; s < grid.numberOfSections(); ++s)
      for (int i = 0; i < grid.numberOfItemsInSection(s); ++i)
        if (auto cell = std::dynamic_pointer_cast<vantaline::MenuCollectionViewCell>(
                grid.cellForItem(platform::ui::IndexPath{s, i}));
            cell && cell->menuLabel && cell->menuLabel->text() == title)
          entry = cell;
    EXPECT_TRUE(entry) << "the more menu offers the care team";
    if (!entry)
      return nullptr;
    EXPECT_TRUE(app().tap(entry));
    settleRunLoop(app(), 3);
    auto screen = std::dynamic_pointer_cast<CareTeamViewController>(topScreen());
    EXPECT_TRUE(screen) << (topScreen() ? topScreen()->className() : "no screen");
    return screen;
  }
  // The screen the user sees in the app's own window, inside navigation and tab containers.
  static std::shared_ptr<platform::ui::ViewController> topScreen() {
    auto delegate = vantaline::AppDelegate::current();
    auto screen =
        delegate && delegate->window() ? delegate->window()->topViewController() : nullptr;
    while (screen) {
      std::shared_ptr<platform::ui::ViewController> inner;
      if (auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(screen))
        inner = navigation->topViewController();
      else if (auto tabs = std::dynamic_pointer_cast<platform::ui::TabBarController>(screen))
        inner = tabs->selectedViewController();
      if (!inner)
        return screen;
      screen = inner;
    }
    return screen;
  }
  std::shared_ptr<MemberListingTableViewCell> row(CareTeamViewController& screen, int at) {
    return std::dynamic_pointer_cast<MemberListingTableViewCell>(
        screen.tableView->cellForRow(platform::ui::IndexPath{0, at}));
  }
  size_t requests(const std::string& path) const {
    size_t count = 0;
    for (const auto& entry : standIn_->journal())
      count += entry.path == path ? 1 : 0;
    return count;
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
};

TEST_F(CareTeamRoadTest, TheTeamIsListedEditedKeptUnsavedAndSavedFromTheMoreMenu) {
  signedInWithATeam();
  vantaline::launchApplication();
  settleRunLoop(app());
  keepsDataInTheCloud(true);
  standIn().clearJournal();
  auto screen = openCareTeamFromTheMoreMenu();
  ASSERT_TRUE(screen);
  EXPECT_EQ(requests("/get-caregiver"), 1u);
  ASSERT_EQ(screen->tableView->numberOfRowsInSection(0), 3);
  EXPECT_EQ(screen->memberView->superview(), screen->containerView);
  EXPECT_FALSE(screen->noCareTeamMemberView->superview());
  EXPECT_EQ(screen->bottomPaddingConstraint->constant(), 110);
  EXPECT_FALSE(screen->navigationItem().rightBarButtonItems.empty());

  // Badges and buttons by status.
  struct StatusCase {
    int row;
    const char* name;
    const char* label;
    const char* text;
    const char* badge;
    double contentAlpha;
    double captionAlpha;
    bool deletes, changesFrequency;
  };
  const std::vector<StatusCase> statuses = {
      {0, "Dr Paula Pending", "care_team_pending_status_label", "#000000", "#dde0e6", 0.5, 1, false,
       false},
      {1, "Dr Alan Approved", "care_team_approved_status_label", "#3b6c5c", "#bfe7da", 1, 1, true,
       true},
      {2, "Dana Declined", "care_team_declined_status_label", "#d56417", "#f8dece", 1, 0.5, true,
       false},
  };
  for (const auto& c : statuses) {
    SCOPED_TRACE(c.name);
    auto cell = row(*screen, c.row);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->nameLabel->text(), c.name);
    EXPECT_EQ(cell->statusLabel->text(), vantaline::localized(c.label));
    EXPECT_EQ(cell->statusLabel->textColor(), vantaline::colorFromHexString(c.text, 1));
    EXPECT_EQ(cell->statusBackgroundView->backgroundColor(),
              vantaline::colorFromHexString(c.badge, 1));
    EXPECT_EQ(cell->contentView()->alpha(), c.contentAlpha);
    EXPECT_EQ(cell->labelsOfFrequencyAndVitalReportSection.front()->alpha(), c.captionAlpha);
    EXPECT_EQ(cell->deleteButton->isUserInteractionEnabled(), c.deletes);
    EXPECT_EQ(cell->frequencyButton->isUserInteractionEnabled(), c.changesFrequency);
    EXPECT_TRUE(cell->vitalOptionButtonOutlet->isUserInteractionEnabled());
  }
  // The send-report link reacts (a member is approved); nothing to save yet.
  EXPECT_TRUE(screen->sendReportNowOutlet->isUserInteractionEnabled());
  EXPECT_FALSE(screen->saveChangeButtonOutlet->isUserInteractionEnabled());
  EXPECT_EQ(screen->saveChangeButtonOutlet->alpha(), 0.6);

  // The approved member's vitals: the offered ones, in the service's order; the declined
  // member still receives weight, which is no longer offered: every vital and the footer.
  auto scrollTo = [&](int at, platform::ui::TableViewScrollPosition position) {
    screen->tableView->scrollToRow(platform::ui::IndexPath{0, at}, position, false);
    app().settle();
  };
  scrollTo(2, platform::ui::TableViewScrollPosition::bottom);
  ASSERT_TRUE(row(*screen, 2));
  ASSERT_TRUE(app().tap(row(*screen, 2)->vitalOptionButtonOutlet)) << "the declined member's";
  scrollTo(1, platform::ui::TableViewScrollPosition::top);
  ASSERT_TRUE(app().tap(row(*screen, 1)->vitalOptionButtonOutlet)) << "the approved member's";
  app().advance(1.0);
  EXPECT_EQ(screen->viewModel->selectedCellIndexPath.size(), 2u) << "both stay open";
  auto approved = row(*screen, 1);
  ASSERT_TRUE(approved);
  EXPECT_EQ(approved->shareInfo.size(), 3u);
  EXPECT_FALSE(approved->isDisabledVitalDisclaimer);
  EXPECT_EQ(approved->HeightConstraintOfTableView->constant(), 150);
  screen->tableView->scrollToRow(platform::ui::IndexPath{0, 2},
                                 platform::ui::TableViewScrollPosition::bottom, false);
  app().settle();
  auto declined = row(*screen, 2);
  ASSERT_TRUE(declined);
  EXPECT_EQ(declined->shareInfo.size(), 4u);
  EXPECT_TRUE(declined->isDisabledVitalDisclaimer);
  EXPECT_TRUE(declined->tableView->footerViewForSection(0));
  auto weight = std::dynamic_pointer_cast<vantaline::FeatureTableViewCell>(
      declined->tableView->cellForRow(platform::ui::IndexPath{0, 3}));
  ASSERT_TRUE(weight);
  EXPECT_EQ(weight->title->text(), "Weight");
  EXPECT_FALSE(weight->isSelectable()) << "a vital no longer offered is greyed";
  EXPECT_EQ(weight->title->alpha(), 0.3);
  ASSERT_TRUE(
      platform::ui::snapshot(*vantaline::AppDelegate::current()->window(), gallery("list")));
  screen->tableView->scrollToRow(platform::ui::IndexPath{0, 1},
                                 platform::ui::TableViewScrollPosition::top, false);
  app().settle();
  approved = row(*screen, 1);
  ASSERT_TRUE(approved);

  // Monthly for the approved member, and ECG unticked.
  ASSERT_TRUE(app().tap(approved->frequencyButton));
  app().advance(0.5);
  ASSERT_TRUE(screen->viewModel->selectedCellIndex);
  EXPECT_EQ(screen->viewModel->selectedCellIndex->row, 1);
  auto picker = std::dynamic_pointer_cast<vantaline::CustomDropDownPickerView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->pickerListArray, (std::vector<std::string>{"Weekly", "Monthly"}));
  ASSERT_TRUE(app().pickRow(picker->customSelectionPicker, 1));
  picker->closeButtonAction();
  app().advance(0.5);
  EXPECT_EQ(screen->viewModel->newMemberList[1].frequency(), "Monthly");
  auto ecg = std::dynamic_pointer_cast<vantaline::FeatureTableViewCell>(
      row(*screen, 1)->tableView->cellForRow(platform::ui::IndexPath{0, 1}));
  ASSERT_TRUE(ecg);
  ASSERT_TRUE(app().tap(ecg->selectFeatureButtonOutlet));
  app().settle();
  EXPECT_TRUE(screen->saveChangeButtonOutlet->isUserInteractionEnabled());
  EXPECT_EQ(screen->saveChangeButtonOutlet->alpha(), 1);

  // Another tab is refused and the screen offers to save.
  auto tabs = vantaline::dashboardTabBarRoot();
  const size_t before = tabs->selectedIndex();
  tabs->tabBarDidSelectItem(0);
  app().settle();
  EXPECT_EQ(tabs->selectedIndex(), before);
  auto offer = shownAlert();
  ASSERT_TRUE(offer);
  EXPECT_EQ(offer->messageLabel->text(), vantaline::localized("medication_not_saved_message"));

  // Save: one update with every member, then the team again.
  standIn().clearJournal();
  offer->positiveButtonAction();
  settleRunLoop(app(), 3);
  const auto journal = standIn().journal();
  ASSERT_GE(journal.size(), 2u);
  EXPECT_EQ(journal[0].path, "/update-caregiver");
  const char* golden = R"({"careGiverList":[
    {"app":"TDM","careGiverEmail":"cg-1@clinic.example","name":"Dr Paula Pending",
     "careGiverId":"cg-1","shareInfo":[{"active":1,"enabled":1,"title":"Blood pressure","type":"BP"},
       {"active":0,"enabled":1,"title":"ECG","type":"ECG"},
       {"active":0,"enabled":1,"title":"Temperature","type":"TEMP"}],"frequency":"WEEKLY"},
    {"app":"TDM","careGiverEmail":"cg-2@clinic.example","name":"Dr Alan Approved",
     "careGiverId":"cg-2","shareInfo":[{"active":1,"enabled":1,"title":"Blood pressure","type":"BP"},
       {"active":0,"enabled":1,"title":"ECG","type":"ECG"},
       {"active":1,"enabled":1,"title":"Temperature","type":"TEMP"}],"frequency":"MONTHLY"},
    {"app":"TDM","careGiverEmail":"cg-3@clinic.example","name":"Dana Declined",
     "careGiverId":"cg-3","shareInfo":[{"active":0,"enabled":1,"title":"Blood pressure","type":"BP"},
       {"active":0,"enabled":1,"title":"ECG","type":"ECG"},
       {"active":0,"enabled":1,"title":"Temperature","type":"TEMP"},
       {"active":1,"enabled":1,"title":"Weight","type":"WT"}],"frequency":"MONTHLY"}]})";
  EXPECT_EQ(journal[0].body, *platform::Json::serialize(*platform::Json::parse(golden)));
  EXPECT_EQ(journal[1].path, "/get-caregiver");
  auto success = shownAlert();
  ASSERT_TRUE(success);
  EXPECT_EQ(success->messageLabel->text(),
            vantaline::localized("care_team_update_success_alert_message"));
  EXPECT_FALSE(screen->saveChangeButtonOutlet->isUserInteractionEnabled());
  EXPECT_EQ(screen->saveChangeButtonOutlet->alpha(), 0.6);
  EXPECT_FALSE(screen->viewModel->hasUnsavedChanges());
}

TEST_F(CareTeamRoadTest, OfflineListsTheStoredTeamAndWithoutTheCloudNothingIsAsked) {
  struct Case {
    const char* what;
    bool cloud;
    bool online;
    bool emptyTeam;
    size_t fetches;
    size_t rows;
    bool message;
  };
  for (const Case& c : {Case{"offline", true, false, false, 0, 3, true},
                        Case{"no cloud data", false, true, false, 0, 0, false},
                        Case{"an empty team", true, true, true, 1, 0, false}}) {
    SCOPED_TRACE(c.what);
    harness_.reset();
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
    signedInWithATeam();
    if (c.emptyTeam)
      standIn().setCareTeam(kRoadEmail, {}, {});
    // The team as an earlier fetch stored it.
    std::vector<vantaline::CareTeamMember> stored;
    for (const auto& entry : standIn().careTeam(kRoadEmail))
      stored.push_back(vantaline::CareTeamMember::fromDictionary(*entry.asDictionary()));
    ASSERT_TRUE(vantaline::CareTeamMember::replaceAll(stored));
    vantaline::launchApplication();
    settleRunLoop(app());
    keepsDataInTheCloud(c.cloud);
    if (!c.online)
      platform::net::NetworkReachabilityManager::setTestingStatus(
          platform::net::NetworkReachabilityManager::Status::notReachable);
    standIn().clearJournal();
    auto tabs = vantaline::dashboardTabBarRoot();
    ASSERT_TRUE(tabs);
    auto position = tabs->menuIndex("CareTeamViewController", false);
    ASSERT_TRUE(position) << "the more menu offers the care team";
    tabs->didSelectMenuItem(*position);
    settleRunLoop(app(), 3);
    std::shared_ptr<CareTeamViewController> screen;
    if (auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(
            tabs->selectedViewController()))
      for (const auto& shown : navigation->viewControllers())
        if (auto found = std::dynamic_pointer_cast<CareTeamViewController>(shown))
          screen = found;
    ASSERT_TRUE(screen);
    EXPECT_EQ(requests("/get-caregiver"), c.fetches);
    EXPECT_EQ(screen->tableView->numberOfRowsInSection(0), static_cast<int>(c.rows));
    auto alert = shownAlert();
    EXPECT_EQ(static_cast<bool>(alert), c.message);
    if (c.rows == 0) {
      EXPECT_EQ(screen->noCareTeamMemberView->superview(), screen->containerView);
      EXPECT_TRUE(screen->saveChangeButtonOutlet->isHidden());
      EXPECT_TRUE(screen->navigationItem().rightBarButtonItems.empty());
      if (c.emptyTeam)
        ASSERT_TRUE(platform::ui::snapshot(*vantaline::AppDelegate::current()->window(),
                                           gallery("no-member")));
    }
    platform::ui::MessagePresenter::shared().hideAll();
    platform::net::NetworkReachabilityManager::setTestingStatus(std::nullopt);
    platform::ui::Application::shared().setDelegate(nullptr);
  }
}

}  // namespace
}  // namespace apptest
