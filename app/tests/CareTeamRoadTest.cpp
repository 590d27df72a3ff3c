// The care-team screen in the app as `vantaline` starts it: a signed-in user opens it from the
// more menu, sees the team the web-service stand-in keeps, edits a member, is kept on the screen
// while the edits are unsaved and saves them; offline the stored team is listed with the
// message; a user who keeps no data in the cloud sees the no-member view and nothing is asked.
#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/AppLanguage.h"
#include "data/CareTeamRecords.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "history/CalendarView.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowScene.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/RegionSettingsManager.h"
#include "reports/AddCareTeamMemberViewController.h"
#include "reports/CareTeamCells.h"
#include "reports/CareTeamManager.h"
#include "reports/CareTeamSendReportViewController.h"
#include "reports/CareTeamTutorialViewController.h"
#include "reports/CareTeamViewController.h"
#include "reports/SelectRecipientsViewController.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tabs/MenuViewController.h"
#include "tests/AppTestSupport.h"
#include "tests/DatabaseTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomDropDownPickerView.h"
#include "ui/DateTextField.h"
#include "ui/ErrorView.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "ui/ThemedLabels.h"
#include "ui/ThemedViewSupport.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using platform::Array;
using platform::Dictionary;
using platform::Value;
using vantaline::CareTeamViewController;
using vantaline::MemberListingTableViewCell;

constexpr const char* kRoadEmail = "care.road@example.org";

// The pictures go next to the fixtures folder: "list" becomes gallery/CareTeam-list.png. Creating
// a folder that exists does nothing. The same name is written over, so loops add the device
// profile to it.
fs::path gallery(const std::string& name) {
  const fs::path folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  fs::create_directories(folder);
  return folder / ("CareTeam-" + name + ".png");
}

// A member's own entry for a vital: active says whether the member receives it. Enabled is fixed
// at 1 here, so whether the service still offers the vital has to come from the separate list of
// features.
Dictionary roadVital(const std::string& type, const std::string& title, int64_t active) {
  return Dictionary{{"active", Value(active)},
                    {"enabled", Value(int64_t{1})},
                    {"title", Value(title)},
                    {"type", Value(type)}};
}

// An entry of the service's list of vitals. Enabled 0 means listed but no longer offered, which is
// not the same as a vital missing from the list: the first is shown greyed to a member who still
// receives it, the second is not shown.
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
    // Prepares the user but does not launch the app, so a test can change the team or the profile
    // in between. The database has to be open before the profile is stored. An ASSERT in here ends
    // just this helper, not the calling test.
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
    serveTheTeam();
  }
  // A pending, an approved and a declined member, and the vitals the service offers.
  void serveTheTeam() {
    standIn().setCareTeam(
        kRoadEmail,
        {Value(roadMember("cg-1", "Dr Paula Reyes", "PENDING", "WEEKLY",
                          {Value(roadVital("BP", "Blood pressure", 1))})),
         Value(roadMember(
             "cg-2", "Dr Alan Brooks", "ACCEPTED", "WEEKLY",
             {Value(roadVital("BP", "Blood pressure", 1)), Value(roadVital("ECG", "ECG", 1)),
              Value(roadVital("TEMP", "Temperature", 1))})),
         Value(roadMember("cg-3", "Dana Whitfield", "DECLINED", "MONTHLY",
                          {Value(roadVital("WT", "Weight", 1))}))},
        {Value(feature("BP", "Blood pressure", 1)), Value(feature("ECG", "ECG", 1)),
         Value(feature("TEMP", "Temperature", 1)), Value(feature("WT", "Weight", 0))});
  }
  // The user keeps data in the cloud (or not).
  static void keepsDataInTheCloud(bool cloud) {
    // Sets both flags together. The tests call it when the launch has settled and before the care
    // team is opened, as the screen decides on opening whether to ask the service at all.
    auto feature = std::dynamic_pointer_cast<vantaline::CloudUser>(
        vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
    ASSERT_TRUE(feature);
    feature->isRegionCloudCapable = cloud;
    feature->cloudUserFromProfile = cloud;
  }
  // The started app's more menu, and the user's choice of its care-team entry.
  std::shared_ptr<CareTeamViewController> openCareTeamFromTheMoreMenu() {
    // A function that returns a value cannot use ASSERT, so each step is an EXPECT followed by an
    // early return of null. Callers assert the result, and the failed EXPECT above it tells which
    // step was missed.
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
    // The entry is looked up by its localized title, not by position, so the helper also works in
    // Arabic and with a menu whose entries differ.
    const std::string title = vantaline::localized("Care Team");
    std::shared_ptr<vantaline::MenuCollectionViewCell> entry;
    // A cell may be null or of another class; the cast then gives null and the item is passed
    // over. The condition also checks the label, so a cell that is not fully connected is not
    // dereferenced.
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
    // Goes down through nested containers until a screen contains nothing further, for example
    // from the tab bar to its selected navigation controller and on to the care team on top of
    // that. An empty container is returned itself, and without a delegate or window the result is
    // null.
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
  // Null when the table has no cell at that row or one of another class. Scrolling and reloading
  // can replace cells, so tests call this again afterwards and do not go on using an older
  // pointer.
  std::shared_ptr<MemberListingTableViewCell> row(CareTeamViewController& screen, int at) {
    return std::dynamic_pointer_cast<MemberListingTableViewCell>(
        screen.tableView->cellForRow(platform::ui::IndexPath{0, at}));
  }
  // Counts exact path matches since the journal was last cleared. A count is meaningful only after
  // clearJournal at the right moment, because launching the app may also have sent requests.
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
  // Cleared after the launch has settled, so that the one fetch counted below belongs to opening
  // the screen and not to starting the app.
  standIn().clearJournal();
  auto screen = openCareTeamFromTheMoreMenu();
  ASSERT_TRUE(screen);
  EXPECT_EQ(requests("/get-caregiver"), 1u);
  ASSERT_EQ(screen->tableView->numberOfRowsInSection(0), 3);
  // Exactly one of the two views may be attached to the container. The absent one is really
  // removed and not just hidden, which is why its superview is checked.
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
  // A pending member can neither be removed nor have the rhythm changed, and the whole card is
  // dimmed. A declined one can be removed but keeps the rhythm; just the captions are dimmed. The
  // approved member allows both. The vitals can be opened in each of the three cases.
  const std::vector<StatusCase> statuses = {
      {0, "Dr Paula Reyes", "care_team_pending_status_label", "#000000", "#dde0e6", 0.5, 1, false,
       false},
      {1, "Dr Alan Brooks", "care_team_approved_status_label", "#3b6c5c", "#bfe7da", 1, 1, true,
       true},
      {2, "Dana Whitfield", "care_team_declined_status_label", "#d56417", "#f8dece", 1, 0.5, true,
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
  {
    // At rest the first card stands as far under the header as from the list's sides.
    auto first = row(*screen, 0);
    ASSERT_TRUE(first && first->nameLabel->superview());
    auto& card = *first->nameLabel->superview();
    // Card and table lie in different coordinate systems, so both rectangles are converted with
    // the same null target before they are subtracted. The side gap is 16 points, and the gap at
    // the top has to equal it.
    const auto box = card.convertRectTo(card.bounds(), nullptr);
    const auto list = screen->tableView->convertRectTo(screen->tableView->bounds(), nullptr);
    EXPECT_DOUBLE_EQ(box.minX() - list.minX(), 16);
    EXPECT_DOUBLE_EQ(box.minY() - list.minY(), box.minX() - list.minX());
  }
  // The send-report link reacts (a member is approved); nothing to save yet.
  EXPECT_TRUE(screen->sendReportNowOutlet->isUserInteractionEnabled());
  // Save is still visible while it is inactive, at opacity 0.6. The tests check opacity and
  // interaction together, so that a button that looks usable also is.
  EXPECT_FALSE(screen->saveChangeButtonOutlet->isUserInteractionEnabled());
  EXPECT_EQ(screen->saveChangeButtonOutlet->alpha(), 0.6);

  // The approved member's vitals: the offered ones, in the service's order; the declined
  // member still receives weight, which is no longer offered: every vital and the footer.
  auto scrollTo = [&](int at, platform::ui::TableViewScrollPosition position) {
    screen->tableView->scrollToRow(platform::ui::IndexPath{0, at}, position, false);
    app().settle();
  };
  // The declined member's card is opened first and the approved one's second, each scrolled into
  // view before the tap because a row off the screen may have no cell. Opening the second must not
  // close the first.
  scrollTo(2, platform::ui::TableViewScrollPosition::bottom);
  ASSERT_TRUE(row(*screen, 2));
  ASSERT_TRUE(app().tap(row(*screen, 2)->vitalOptionButtonOutlet)) << "the declined member's";
  scrollTo(1, platform::ui::TableViewScrollPosition::top);
  ASSERT_TRUE(app().tap(row(*screen, 1)->vitalOptionButtonOutlet)) << "the approved member's";
  app().advance(1.0);
  EXPECT_EQ(screen->viewModel->selectedCellIndexPath.size(), 2u) << "both stay open";
  auto approved = row(*screen, 1);
  ASSERT_TRUE(approved);
  // The approved member receives the three vitals on offer. Weight is left out of this card
  // altogether, so there is neither a fourth row nor a disclaimer.
  EXPECT_EQ(approved->shareInfo.size(), 3u);
  EXPECT_FALSE(approved->isDisabledVitalDisclaimer);
  EXPECT_EQ(approved->HeightConstraintOfTableView->constant(), 150);
  screen->tableView->scrollToRow(platform::ui::IndexPath{0, 2},
                                 platform::ui::TableViewScrollPosition::bottom, false);
  app().settle();
  auto declined = row(*screen, 2);
  ASSERT_TRUE(declined);
  // Three offered vitals and, after them, weight, which this member still receives although its
  // feature has enabled 0. That fourth entry is what switches the disclaimer footer on.
  EXPECT_EQ(declined->shareInfo.size(), 4u);
  EXPECT_TRUE(declined->isDisabledVitalDisclaimer);
  EXPECT_TRUE(declined->tableView->footerViewForSection(0));
  auto weight = std::dynamic_pointer_cast<vantaline::FeatureTableViewCell>(
      declined->tableView->cellForRow(platform::ui::IndexPath{0, 3}));
  ASSERT_TRUE(weight);
  EXPECT_EQ(weight->title->text(), "Weight");
  EXPECT_FALSE(weight->isSelectable()) << "a vital no longer offered is greyed";
  EXPECT_EQ(weight->title->alpha(), 0.3);
  // "Remove member" starts where the card's name and captions start.
  declined->layoutIfNeeded();
  const auto& remove = declined->deleteButton->titleLabel();
  ASSERT_FALSE(remove->text().empty());
  // Compares the text of the button with the text of the name, not the frame of the button: inner
  // padding could let the frames line up while the words do not.
  EXPECT_NEAR(remove->convertRectTo(remove->bounds(), nullptr).minX(),
              declined->nameLabel->convertRectTo(declined->nameLabel->bounds(), nullptr).minX(),
              0.5);
  ASSERT_TRUE(
      platform::ui::snapshot(*vantaline::AppDelegate::current()->window(), gallery("list")));
  // Back to the approved member, whose cell is fetched anew: the earlier pointer may belong to a
  // cell that left the screen while the list was scrolled.
  screen->tableView->scrollToRow(platform::ui::IndexPath{0, 1},
                                 platform::ui::TableViewScrollPosition::top, false);
  app().settle();
  approved = row(*screen, 1);
  ASSERT_TRUE(approved);

  // Monthly for the approved member, and ECG unticked.
  ASSERT_TRUE(app().tap(approved->frequencyButton));
  app().advance(0.5);
  // The view model remembers for which card the picker was opened. When the picker closes, the
  // choice goes to that member, so a wrong row here would change someone else's rhythm.
  ASSERT_TRUE(screen->viewModel->selectedCellIndex);
  EXPECT_EQ(screen->viewModel->selectedCellIndex->row, 1);
  auto picker = std::dynamic_pointer_cast<vantaline::CustomDropDownPickerView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->pickerListArray, (std::vector<std::string>{"Weekly", "Monthly"}));
  // The pop-up is as high as the screen fixed it, so "Weekly" sits just under the close button.
  picker->layoutIfNeeded();
  EXPECT_DOUBLE_EQ(picker->frame().size.height,
                   vantaline::CareTeamViewController::pickerPopupHeight);
  auto& wheel = *picker->customSelectionPicker;
  // Row 0 is selected and stands in the middle of the wheel, so its top edge is the middle less
  // half a row height. The gap from there up to the close button may be at most one row, or the
  // pop-up has grown too tall.
  const double firstRowTop = wheel.frame().midY() - wheel.rowHeightForComponent(0) / 2;
  EXPECT_LE(firstRowTop - picker->closeButton->frame().maxY(), wheel.rowHeightForComponent(0));
  ASSERT_TRUE(app().pickRow(picker->customSelectionPicker, 1));
  picker->closeButtonAction();
  app().advance(0.5);
  // The edit is looked for in the view model's working list, since nothing has been sent yet.
  // Index 1 is the approved member, as in the list on the screen.
  EXPECT_EQ(screen->viewModel->newMemberList[1].frequency(), "Monthly");
  // The vitals stand in the service's order, blood pressure, ECG, temperature, so row 1 is ECG.
  // The card is fetched again because the new frequency may have refreshed the list.
  auto ecg = std::dynamic_pointer_cast<vantaline::FeatureTableViewCell>(
      row(*screen, 1)->tableView->cellForRow(platform::ui::IndexPath{0, 1}));
  ASSERT_TRUE(ecg);
  ASSERT_TRUE(app().tap(ecg->selectFeatureButtonOutlet));
  app().settle();
  EXPECT_TRUE(screen->saveChangeButtonOutlet->isUserInteractionEnabled());
  EXPECT_EQ(screen->saveChangeButtonOutlet->alpha(), 1);

  // Another tab is refused and the screen offers to save.
  auto tabs = vantaline::dashboardTabBarRoot();
  // The selected tab is noted before the attempt and compared after it: the change of tab has to
  // be refused, not carried out and then reversed later.
  const size_t before = tabs->selectedIndex();
  tabs->tabBarDidSelectItem(0);
  app().settle();
  EXPECT_EQ(tabs->selectedIndex(), before);
  auto offer = shownAlert();
  ASSERT_TRUE(offer);
  EXPECT_EQ(offer->messageLabel->text(), vantaline::localized("medication_not_saved_message"));

  // Save: one update with every member, then the team again.
  standIn().clearJournal();
  // The update has to be the first request after the journal was cleared and the fetch the second.
  // In the other order, the old team would be fetched and could cover the edits.
  offer->positiveButtonAction();
  settleRunLoop(app(), 3);
  const auto journal = standIn().journal();
  // At least two and not exactly two: other requests may follow, but the positions 0 and 1 are
  // fixed by the checks below.
  ASSERT_GE(journal.size(), 2u);
  EXPECT_EQ(journal[0].path, "/update-caregiver");
  // Every member is sent, changed or not, without the status and with the frequency as a service
  // code. Each one lists all vitals on offer, those not received with active 0; weight appears
  // just for cg-3. The user's edits are cg-2's ECG at 0 and its "MONTHLY".
  const char* golden = R"({"careGiverList":[
    {"app":"TDM","careGiverEmail":"cg-1@clinic.example","name":"Dr Paula Reyes",
     "careGiverId":"cg-1","shareInfo":[{"active":1,"enabled":1,"title":"Blood pressure","type":"BP"},
       {"active":0,"enabled":1,"title":"ECG","type":"ECG"},
       {"active":0,"enabled":1,"title":"Temperature","type":"TEMP"}],"frequency":"WEEKLY"},
    {"app":"TDM","careGiverEmail":"cg-2@clinic.example","name":"Dr Alan Brooks",
     "careGiverId":"cg-2","shareInfo":[{"active":1,"enabled":1,"title":"Blood pressure","type":"BP"},
       {"active":0,"enabled":1,"title":"ECG","type":"ECG"},
       {"active":1,"enabled":1,"title":"Temperature","type":"TEMP"}],"frequency":"MONTHLY"},
    {"app":"TDM","careGiverEmail":"cg-3@clinic.example","name":"Dana Whitfield",
     "careGiverId":"cg-3","shareInfo":[{"active":0,"enabled":1,"title":"Blood pressure","type":"BP"},
       {"active":0,"enabled":1,"title":"ECG","type":"ECG"},
       {"active":0,"enabled":1,"title":"Temperature","type":"TEMP"},
       {"active":1,"enabled":1,"title":"Weight","type":"WT"}],"frequency":"MONTHLY"}]})";
  // The expected text is parsed and written again by the app's own serializer, so its line breaks
  // and indentation do not count, while a missing or additional field still makes the texts
  // differ.
  EXPECT_EQ(journal[0].body, *platform::Json::serialize(*platform::Json::parse(golden)));
  EXPECT_EQ(journal[1].path, "/get-caregiver");
  auto success = shownAlert();
  ASSERT_TRUE(success);
  EXPECT_EQ(success->messageLabel->text(),
            vantaline::localized("care_team_update_success_alert_message"));
  // After the save the edited list is the new baseline: the button goes back to its inactive look
  // and the model reports no change. If the baseline stayed as it was, leaving the screen would
  // ask again about edits already stored.
  EXPECT_FALSE(screen->saveChangeButtonOutlet->isUserInteractionEnabled());
  EXPECT_EQ(screen->saveChangeButtonOutlet->alpha(), 0.6);
  EXPECT_FALSE(screen->viewModel->hasUnsavedChanges());
  // The answer came before the indicator's moment: behind the message only the pop-up's own
  // dimming, evenly over bars and list, and no spinner overlay left over the list.
  ASSERT_TRUE(platform::ui::snapshot(gallery("saved")));
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(screen->view()));

  // After OK the list is neither dimmed nor blocked: a member's vitals open at a tap.
  ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("def_ok"), 1.0));
  EXPECT_FALSE(shownAlert());
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(screen->view()));
  // The cards opened earlier are closed and the list is reloaded, so the size of 1 checked at the
  // end can come from the last tap alone.
  screen->viewModel->selectedCellIndexPath.clear();
  screen->tableView->reloadData();
  scrollTo(0, platform::ui::TableViewScrollPosition::top);
  ASSERT_TRUE(row(*screen, 0));
  ASSERT_TRUE(app().tap(row(*screen, 0)->vitalOptionButtonOutlet));
  app().advance(1.0);
  EXPECT_EQ(screen->viewModel->selectedCellIndexPath.size(), 1u) << "the tap reached the list";
}

// The approved member's frequency and vitals, changed in sequences in which a later choice
// undoes an earlier one: Save is offered exactly while a change stands, leaving for another tab
// asks then only, and a save sends what the list shows.
TEST_F(CareTeamRoadTest, SaveAndLeavingFollowWhatTheListShowsAfterEverySequence) {
  signedInWithATeam();
  vantaline::launchApplication();
  settleRunLoop(app());
  keepsDataInTheCloud(true);
  using Step = std::function<void(CareTeamViewController&)>;
  // Returns a step that can be used several times, with the choice held by value: 0 is weekly, 1
  // monthly. A failed ASSERT inside leaves just the step's own function, which is why the loop
  // below checks for fatal failures after running the steps.
  const auto frequency = [this](int choice) {
    return Step([this, choice](CareTeamViewController& screen) {
      auto approved = row(screen, 1);
      ASSERT_TRUE(approved);
      ASSERT_TRUE(app().tap(approved->frequencyButton));
      app().advance(0.5);
      auto picker = std::dynamic_pointer_cast<vantaline::CustomDropDownPickerView>(
          platform::ui::MessagePresenter::shared().current());
      ASSERT_TRUE(picker);
      ASSERT_TRUE(app().pickRow(picker->customSelectionPicker, choice));
      // The picked row is applied when the picker is closed. Time is then advanced so that the
      // pop-up is gone before the next step taps the list under it.
      picker->closeButtonAction();
      app().advance(0.5);
    });
  };
  // The card's vitals are opened only when none are open yet. In "ECG off, then on again" the
  // second run finds the card open and goes straight to the box, so the second tap ticks ECG
  // again.
  const Step ecg = [this](CareTeamViewController& screen) {
    if (screen.viewModel->selectedCellIndexPath.empty()) {
      ASSERT_TRUE(app().tap(row(screen, 1)->vitalOptionButtonOutlet));
      app().advance(1.0);
    }
    auto cell = std::dynamic_pointer_cast<vantaline::FeatureTableViewCell>(
        row(screen, 1)->tableView->cellForRow(platform::ui::IndexPath{0, 1}));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(app().tap(cell->selectFeatureButtonOutlet));
    app().settle();
  };
  // The defaults describe a sequence that ends where it began. The two values sent are looked at
  // only when a change stands and the round saves, so the first two cases do not need to give
  // them.
  struct Case {
    const char* name;
    std::vector<Step> steps;
    bool changed = false;
    // What the save sends for the approved member.
    const char* sentFrequency = "WEEKLY";
    int64_t ecgActive = 1;
  };
  // The third case is the telling one: the frequency returns to weekly but ECG stays off, so a
  // change still stands and the save sends "WEEKLY" with ECG at 0. A simple flag cleared by the
  // last undo would lose it.
  const std::vector<Case> cases{
      {"monthly, then weekly again", {frequency(1), frequency(0)}},
      {"ECG off, then on again", {ecg, ecg}},
      {"monthly, ECG off, weekly again", {frequency(1), ecg, frequency(0)}, true, "WEEKLY", 0},
      {"ECG off and on, then monthly", {ecg, ecg, frequency(1)}, true, "MONTHLY", 1},
  };
  for (const Case& c : cases)
    for (const bool saving : {true, false}) {
      // Each sequence runs twice, once ending in Save and once in a change of tab. The trace names
      // both, since a failure would otherwise not tell which of the eight rounds it came from.
      SCOPED_TRACE(std::string(c.name) + (saving ? ", then Save" : ", then another tab"));
      serveTheTeam();
      platform::ui::MessagePresenter::shared().hideAll();
      vantaline::BaseViewController::returnToDashboardHome();
      settleRunLoop(app(), 1);
      auto screen = openCareTeamFromTheMoreMenu();
      ASSERT_TRUE(screen);
      screen->tableView->scrollToRow(platform::ui::IndexPath{0, 1},
                                     platform::ui::TableViewScrollPosition::top, false);
      app().settle();
      // The state before the steps is noted and compared afterwards. This turns a step that gave
      // up early into a failure of the test itself, instead of letting the checks below judge a
      // half-done sequence.
      const bool failedBefore = HasFatalFailure();
      for (const Step& step : c.steps)
        step(*screen);
      ASSERT_EQ(HasFatalFailure(), failedBefore) << "a step did not reach its control";
      // Model, interaction and opacity must give the same answer. They are separate values, and
      // one that is not refreshed after an undo would show up here.
      EXPECT_EQ(screen->viewModel->hasUnsavedChanges(), c.changed);
      EXPECT_EQ(screen->saveChangeButtonOutlet->isUserInteractionEnabled(), c.changed);
      EXPECT_EQ(screen->saveChangeButtonOutlet->alpha(), c.changed ? 1 : 0.6);
      standIn().clearJournal();
      // Save cannot be tapped when nothing has changed, so the unchanged cases go on to the change
      // of tab in both rounds. Only a standing change is actually saved here.
      if (saving && c.changed) {
        ASSERT_TRUE(app().tap(screen->saveChangeButtonOutlet));
        settleRunLoop(app(), 3);
        const auto journal = standIn().journal();
        ASSERT_FALSE(journal.empty());
        EXPECT_EQ(journal[0].path, "/update-caregiver");
        const auto body = platform::Json::parse(journal[0].body);
        ASSERT_TRUE(body);
        // Members are sent in list order, so index 1 is the approved one. The id is checked first,
        // to make the following checks speak about the right member.
        const Value& member = (*body)["careGiverList"][1];
        EXPECT_EQ(member["careGiverId"], Value("cg-2"));
        EXPECT_EQ(member["frequency"], Value(c.sentFrequency));
        // Blood pressure and temperature were not touched and must go out ticked. Checking them
        // next to ECG shows that the save sends the full set of vitals and not just the one that
        // was changed.
        EXPECT_EQ(member["shareInfo"][0]["active"].integerValue(), 1) << "blood pressure";
        EXPECT_EQ(member["shareInfo"][1]["active"].integerValue(), c.ecgActive) << "ECG";
        EXPECT_EQ(member["shareInfo"][2]["active"].integerValue(), 1) << "temperature";
        continue;
      }
      auto tabs = vantaline::dashboardTabBarRoot();
      ASSERT_TRUE(tabs);
      const size_t before = tabs->selectedIndex();
      tabs->tabBarDidSelectItem(0);
      app().settle();
      // Leaving is refused exactly when a change stands. The offer is then answered by leaving
      // without saving, which brings the app into a state from which the next round can go back to
      // the dashboard unasked.
      if (c.changed) {
        EXPECT_EQ(tabs->selectedIndex(), before) << "the change is not dropped unasked";
        auto offer = shownAlert();
        ASSERT_TRUE(offer);
        EXPECT_EQ(offer->messageLabel->text(),
                  vantaline::localized("medication_not_saved_message"));
        ASSERT_TRUE(app().tap(offer->destructiveButton)) << "leave without saving";
        settleRunLoop(app(), 1);
      } else {
        EXPECT_FALSE(shownAlert()) << "nothing to lose";
      }
      // Neither the refused change of tab nor leaving without saving may send the edits. The count
      // starts at the clearing of the journal after the steps.
      EXPECT_EQ(requests("/update-caregiver"), 0u);
    }
}

// The approved member's frequency changed and not yet saved, then the declined member removed:
// the removal goes to the service alone. The change stays on the list, still to be saved (Save
// offered, another tab refused), and the phone's stored team is the service's, also when the team
// cannot be fetched again after the removal, so that a change never sent is never shown as saved.
TEST_F(CareTeamRoadTest, ARemovalKeepsAnotherMembersUnsavedChangeUnsaved) {
  signedInWithATeam();
  vantaline::launchApplication();
  settleRunLoop(app());
  keepsDataInTheCloud(true);
  using Fault = sim::WebServiceStandIn::Fault;
  for (const bool refetched : {true, false}) {
    SCOPED_TRACE(refetched ? "the team fetched again" : "the team not fetched again");
    // The first round removes the declined member and saves the approved one as monthly, so the
    // second begins by serving the original three members again.
    serveTheTeam();
    platform::ui::MessagePresenter::shared().hideAll();
    vantaline::BaseViewController::returnToDashboardHome();
    settleRunLoop(app(), 1);
    auto screen = openCareTeamFromTheMoreMenu();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->tableView->numberOfRowsInSection(0), 3);
    screen->tableView->scrollToRow(platform::ui::IndexPath{0, 1},
                                   platform::ui::TableViewScrollPosition::top, false);
    app().settle();
    ASSERT_TRUE(row(*screen, 1));
    ASSERT_TRUE(app().tap(row(*screen, 1)->frequencyButton));
    app().advance(0.5);
    auto picker = std::dynamic_pointer_cast<vantaline::CustomDropDownPickerView>(
        platform::ui::MessagePresenter::shared().current());
    ASSERT_TRUE(picker);
    ASSERT_TRUE(app().pickRow(picker->customSelectionPicker, 1));
    picker->closeButtonAction();
    app().advance(0.5);
    // A precondition for the rest: without an unsaved change the removal could not put one at
    // risk, and the checks below would pass without showing anything.
    ASSERT_TRUE(screen->viewModel->hasUnsavedChanges());

    screen->tableView->scrollToRow(platform::ui::IndexPath{0, 2},
                                   platform::ui::TableViewScrollPosition::bottom, false);
    app().settle();
    auto declined = row(*screen, 2);
    ASSERT_TRUE(declined);
    ASSERT_EQ(declined->nameLabel->text(), "Dana Whitfield");
    ASSERT_TRUE(app().tap(declined->deleteButton));
    app().settle();
    // The fault is added after the screen has loaded its team, so the request it meets is the
    // fetch that follows the removal and not the one that opened the list.
    if (!refetched)
      standIn().addFault("/get-caregiver", Fault::dropped());
    standIn().clearJournal();
    // The tap on the card just asks; the removal is sent when the question is answered with yes.
    // The journal was cleared before that, so both counts below cover the removal and what follows
    // from it.
    ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("def_yes"), 0.5));
    settleRunLoop(app(), 3);
    EXPECT_EQ(requests("/delete-caregiver"), 1u);
    EXPECT_EQ(requests("/update-caregiver"), 0u) << "the change is not sent unasked";

    // The service: the declined member gone, the approved one still weekly.
    const Array team = standIn().careTeam(kRoadEmail);
    // The remaining members keep their order, so the approved one is at index 1 here. The
    // frequency "WEEKLY" shows that the removal did not carry the unsaved rhythm along to the
    // service.
    ASSERT_EQ(team.size(), 2u);
    EXPECT_EQ(team[1]["careGiverId"], Value("cg-2"));
    EXPECT_EQ(team[1]["frequency"], Value("WEEKLY"));
    // The phone's stored team is the service's.
    const auto stored = vantaline::CareTeamMember::fetchAll();
    // Two members have to be stored in both rounds. When the fetch is dropped, the removed member
    // can disappear from the store only if the removal itself is applied there, and that must not
    // write the unsaved monthly with it.
    ASSERT_EQ(stored.size(), 2u);
    for (const auto& member : stored) {
      EXPECT_NE(member.careGiverId(), "cg-3");
      if (member.careGiverId() == "cg-2") {
        EXPECT_EQ(member.reportFrequency(), vantaline::ReportFrequency::weekly);
      }
    }
    // The list: two members, the change standing and still to be saved.
    platform::ui::MessagePresenter::shared().hideAll();
    // Pop-ups left by the removal are hidden first, since the card is scrolled and the change of
    // tab is tried again below, and the offer to save has to be the alert found then.
    app().settle();
    EXPECT_EQ(screen->tableView->numberOfRowsInSection(0), 2);
    screen->tableView->scrollToRow(platform::ui::IndexPath{0, 1},
                                   platform::ui::TableViewScrollPosition::top, false);
    app().settle();
    // The list shows "Monthly" while the store and the service hold weekly. This difference is
    // intended: it is the standing change, and it is what keeps Save active.
    auto approved = row(*screen, 1);
    ASSERT_TRUE(approved);
    EXPECT_EQ(approved->nameLabel->text(), "Dr Alan Brooks");
    EXPECT_EQ(approved->frequencyLabel->text(), "Monthly");
    EXPECT_FALSE(row(*screen, 2)) << "the removed member is no longer listed";
    EXPECT_TRUE(screen->viewModel->hasUnsavedChanges());
    EXPECT_TRUE(screen->saveChangeButtonOutlet->isUserInteractionEnabled());
    EXPECT_EQ(screen->saveChangeButtonOutlet->alpha(), 1);
    auto tabs = vantaline::dashboardTabBarRoot();
    ASSERT_TRUE(tabs);
    const size_t before = tabs->selectedIndex();
    // The removal was a request of its own and must not have reset the guard on leaving, so a
    // change of tab is still refused.
    tabs->tabBarDidSelectItem(0);
    app().settle();
    EXPECT_EQ(tabs->selectedIndex(), before) << "the change is not dropped unasked";
    auto offer = shownAlert();
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->messageLabel->text(), vantaline::localized("medication_not_saved_message"));

    // Saved now, it reaches the service.
    if (refetched) {
      standIn().clearJournal();
      offer->positiveButtonAction();
      settleRunLoop(app(), 3);
      EXPECT_EQ(requests("/update-caregiver"), 1u);
      const Array saved = standIn().careTeam(kRoadEmail);
      ASSERT_EQ(saved.size(), 2u);
      EXPECT_EQ(saved[1]["frequency"], Value("MONTHLY"));
      EXPECT_FALSE(screen->viewModel->hasUnsavedChanges());
    } else {
      ASSERT_TRUE(app().tap(offer->destructiveButton)) << "leave without saving";
      settleRunLoop(app(), 1);
    }
  }
}

// The approved member still receives temperature, which the service no longer lists at all: the
// card shows the listed vitals only, and opening it is no change of the user's, so another tab is
// reached without an offer to save. A vital the user ticks is still a change.
TEST_F(CareTeamRoadTest, AVitalTheServiceNoLongerListsIsNoChangeOfTheUsers) {
  signedInWithATeam();
  // Replaces the team served by the sign-in helper. Temperature is ticked for the member but
  // missing from the list of vitals, unlike weight elsewhere, which is listed with enabled 0 and
  // therefore still gets a greyed row.
  standIn().setCareTeam(
      kRoadEmail,
      {Value(roadMember("cg-2", "Dr Alan Brooks", "ACCEPTED", "WEEKLY",
                        {Value(roadVital("BP", "Blood pressure", 1)),
                         Value(roadVital("TEMP", "Temperature", 1))}))},
      {Value(feature("BP", "Blood pressure", 1)), Value(feature("ECG", "ECG", 1))});
  vantaline::launchApplication();
  settleRunLoop(app());
  keepsDataInTheCloud(true);
  auto screen = openCareTeamFromTheMoreMenu();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(row(*screen, 0));
  ASSERT_TRUE(app().tap(row(*screen, 0)->vitalOptionButtonOutlet));
  app().advance(1.0);
  auto card = row(*screen, 0);
  ASSERT_TRUE(card);
  // The lambda holds `card` by reference. Assigning a newly fetched cell to `card` later on is
  // therefore enough to make it look into the new one.
  const auto vital = [&](int at) {
    return std::dynamic_pointer_cast<vantaline::FeatureTableViewCell>(
        card->tableView->cellForRow(platform::ui::IndexPath{0, at}));
  };
  ASSERT_EQ(card->tableView->numberOfRowsInSection(0), 2);
  ASSERT_TRUE(vital(0) && vital(1));
  EXPECT_EQ(vital(0)->title->text(), "Blood pressure");
  // The member came with blood pressure and temperature; the card holds blood pressure and ECG.
  // The entries are thus built from the service's list, with the member's ticks carried over and
  // everything else at 0.
  ASSERT_EQ(card->shareInfo.size(), 2u);
  EXPECT_EQ(card->shareInfo[0].active(), 1) << "blood pressure ticked";
  EXPECT_EQ(vital(1)->title->text(), "ECG");
  EXPECT_EQ(card->shareInfo[1].active(), 0) << "ECG not ticked";
  // Building those entries dropped temperature and added ECG, so a plain comparison with the
  // fetched member would differ. It must not count as an edit, because the user did nothing but
  // open the card.
  EXPECT_FALSE(screen->viewModel->hasUnsavedChanges());
  EXPECT_FALSE(screen->saveChangeButtonOutlet->isUserInteractionEnabled());
  auto tabs = vantaline::dashboardTabBarRoot();
  ASSERT_TRUE(tabs);
  tabs->tabBarDidSelectItem(0);
  app().settle();
  EXPECT_EQ(tabs->selectedIndex(), 0u) << "nothing to save keeps no one on the screen";
  EXPECT_FALSE(shownAlert());

  // Back on the card, ECG ticked: a change, offered to save.
  screen = openCareTeamFromTheMoreMenu();
  // The screen was left by the change of tab, so it is opened again and its card has to be
  // unfolded again before the box can be tapped.
  ASSERT_TRUE(screen);
  ASSERT_TRUE(app().tap(row(*screen, 0)->vitalOptionButtonOutlet));
  app().advance(1.0);
  card = row(*screen, 0);
  ASSERT_TRUE(card && vital(1));
  ASSERT_TRUE(app().tap(vital(1)->selectFeatureButtonOutlet));
  app().settle();
  EXPECT_TRUE(screen->viewModel->hasUnsavedChanges());
  EXPECT_TRUE(screen->saveChangeButtonOutlet->isUserInteractionEnabled());
  // The same change of tab that went through above is now refused. The one difference is the
  // ticked ECG, so the guard reacts to the user's edit and not to the vital that is no longer
  // listed.
  const size_t before = tabs->selectedIndex();
  tabs->tabBarDidSelectItem(0);
  app().settle();
  EXPECT_EQ(tabs->selectedIndex(), before);
  auto offer = shownAlert();
  ASSERT_TRUE(offer);
  EXPECT_EQ(offer->messageLabel->text(), vantaline::localized("medication_not_saved_message"));
}

// The declined member still receives weight, which the service no longer offers: its row is
// greyed and a tap on its box changes nothing, so the footer under the vitals tells of the grey
// only and asks for nothing the card does not let the user do.
TEST_F(CareTeamRoadTest, AVitalNoLongerOfferedIsGreyedAndTheFooterAsksForNothingElse) {
  signedInWithATeam();
  vantaline::launchApplication();
  settleRunLoop(app());
  keepsDataInTheCloud(true);
  auto screen = openCareTeamFromTheMoreMenu();
  ASSERT_TRUE(screen);
  screen->tableView->scrollToRow(platform::ui::IndexPath{0, 2},
                                 platform::ui::TableViewScrollPosition::bottom, false);
  app().settle();
  ASSERT_TRUE(row(*screen, 2));
  ASSERT_TRUE(app().tap(row(*screen, 2)->vitalOptionButtonOutlet));
  app().advance(1.0);
  // Scrolled a second time because unfolding made the card taller: the first position showed its
  // button, this one brings the lower vitals and the footer into view.
  screen->tableView->scrollToRow(platform::ui::IndexPath{0, 2},
                                 platform::ui::TableViewScrollPosition::bottom, false);
  app().settle();
  auto declined = row(*screen, 2);
  ASSERT_TRUE(declined);
  auto weight = std::dynamic_pointer_cast<vantaline::FeatureTableViewCell>(
      declined->tableView->cellForRow(platform::ui::IndexPath{0, 3}));
  ASSERT_TRUE(weight);
  ASSERT_EQ(weight->title->text(), "Weight");
  // The greyed box takes no tap.
  app().tap(weight->selectFeatureButtonOutlet);
  // Whether the tap found a control is left unchecked; what matters is the state afterwards. The
  // card is fetched again below so that its current entries are read.
  app().settle();
  declined = row(*screen, 2);
  ASSERT_TRUE(declined);
  // Index 3 is weight, after the three vitals on offer. It has to stay at 1: if the tap got
  // through, the user could switch weight off and not get it back.
  ASSERT_EQ(declined->shareInfo.size(), 4u);
  EXPECT_EQ(declined->shareInfo[3].active(), 1) << "weight stays ticked";
  EXPECT_FALSE(screen->viewModel->hasUnsavedChanges());
  auto footer = std::dynamic_pointer_cast<vantaline::CareTeamVitalFooterView>(
      declined->tableView->footerViewForSection(0));
  ASSERT_TRUE(footer && footer->disclaimerLabel);
  // The text is compared with the app's own one and also searched for "untick": the greyed box
  // does not respond, so a footer that told the user to untick it would ask for something
  // impossible.
  const std::string told = footer->disclaimerLabel->text();
  EXPECT_EQ(told, vantaline::localized("care_team_disabled_vital_footer_text"));
  EXPECT_EQ(told.find("untick"), std::string::npos) << told;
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
  // Three members are stored beforehand in the first two cases. Offline lists them without a
  // request and shows a message; without cloud data they are neither listed nor fetched, although
  // the network is up. An empty team is fetched once and leads to the same view as no cloud data.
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
    // The network goes away after the launch has settled. Starting the app is thus the same in
    // each case, and the difference lies in opening the care team.
    if (!c.online)
      platform::net::NetworkReachabilityManager::setTestingStatus(
          platform::net::NetworkReachabilityManager::Status::notReachable);
    standIn().clearJournal();
    auto tabs = vantaline::dashboardTabBarRoot();
    ASSERT_TRUE(tabs);
    // The entry is found by the name of the screen's class and chosen directly at the tab
    // controller, without the tap and the menu cells the other tests go through. An empty result
    // means that the menu does not offer it.
    auto position = tabs->menuIndex("CareTeamViewController", false);
    ASSERT_TRUE(position) << "the more menu offers the care team";
    tabs->didSelectMenuItem(*position);
    settleRunLoop(app(), 3);
    std::shared_ptr<CareTeamViewController> screen;
    // Searches the whole navigation stack instead of taking the visible screen, so the care team
    // is found even if something else were shown above it.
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
    // Without members there is nothing to save or to add to from the bar, so Save is hidden and
    // the bar has no buttons. This holds for both reasons an empty list can have.
    if (c.rows == 0) {
      EXPECT_EQ(screen->noCareTeamMemberView->superview(), screen->containerView);
      EXPECT_TRUE(screen->saveChangeButtonOutlet->isHidden());
      EXPECT_TRUE(screen->navigationItem().rightBarButtonItems.empty());
      if (c.emptyTeam) {
        // Drawn as CareTeam-no-member-phone shows an empty team.
        ASSERT_TRUE(platform::ui::snapshotImage(*vantaline::AppDelegate::current()->window()));
      }
    }
    // Does by hand at the end of each round what TearDown does after the last one, so that no
    // alert and no pretended network state reaches the next harness.
    platform::ui::MessagePresenter::shared().hideAll();
    platform::net::NetworkReachabilityManager::setTestingStatus(std::nullopt);
    platform::ui::Application::shared().setDelegate(nullptr);
  }
}

// A user whose team is empty opens the care team on a phone and on a tablet: the team's picture
// is drawn at the size of a picture, not of a tab icon, and the invitation text and the
// add-member button follow it closely, however few lines the width makes of the text. Drawn to
// build/app/gallery/CareTeam-no-member-<profile>.png.
TEST_F(CareTeamRoadTest, TheNoMemberPictureTextAndButtonStandTogether) {
  for (const char* profile : {"phone", "tablet"}) {
    SCOPED_TRACE(profile);
    standIn_.reset();
    harness_.reset();
    harness_.emplace(profile);
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
    signedInWithATeam();
    standIn().setCareTeam(kRoadEmail, {}, {});
    vantaline::launchApplication();
    settleRunLoop(app());
    keepsDataInTheCloud(true);
    auto screen = openCareTeamFromTheMoreMenu();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->noCareTeamMemberView->superview(), screen->containerView);
    std::shared_ptr<platform::ui::ImageView> picture;
    // Takes the last image view directly under the no-member view. It is looked up by type, and
    // the check that follows requires that it has an image set.
    for (const auto& child : screen->noCareTeamMemberView->subviews())
      if (auto image = std::dynamic_pointer_cast<platform::ui::ImageView>(child))
        picture = image;
    ASSERT_TRUE(picture && picture->image());
    EXPECT_GE(picture->image()->size().width, 48) << "a picture, not a tab icon";
    // The image has at least 48 points of width but no more than its view, so it is neither a
    // small icon nor wider than the space it is drawn in.
    EXPECT_LE(picture->image()->size().width, picture->bounds().width());
    auto& text = *screen->disclaimerTitle;
    const auto pictureRect = picture->convertRectTo(picture->bounds(), nullptr);
    // The rectangle of the drawn text is used and not the label's bounds: a label taller than its
    // lines would hide a visible gap above or below the text.
    const auto textRect = text.convertRectTo(text.drawnTextRect(), nullptr);
    auto& add = *screen->addMemberButton;
    const auto addRect = add.convertRectTo(add.bounds(), nullptr);
    ASSERT_FALSE(textRect.isEmpty());
    EXPECT_FALSE(text.textIsCut());
    // Each pair of checks gives a range: the next element starts no higher than the end of the one
    // before and at most 32 points below it, so overlap fails as well as a wide gap.
    EXPECT_GE(textRect.minY(), pictureRect.maxY());
    EXPECT_LE(textRect.minY() - pictureRect.maxY(), 32) << "the text follows the picture";
    EXPECT_GE(addRect.minY(), textRect.maxY());
    EXPECT_LE(addRect.minY() - textRect.maxY(), 32) << "the button follows the text";
    // On a tablet they stand in the centred column of the app's other forms, not edge to edge.
    const double screenWidth = platform::ui::Screen::main().bounds().size.width;
    // The tablet's column takes 0.67 of the width and is centred: on a screen 1000 points wide the
    // margin is (1000 - 670) / 2 = 165. On a phone it is a fixed 24.
    const double margin =
        std::string(profile) == "tablet" ? (screenWidth - 0.67 * screenWidth) / 2 : 24;
    EXPECT_NEAR(addRect.minX(), margin, 0.5);
    EXPECT_NEAR(addRect.maxX(), screenWidth - margin, 0.5);
    // The text only has to stay inside the column, as its lines may be shorter; the button has to
    // fill it from edge to edge.
    EXPECT_GE(textRect.minX(), margin - 0.5);
    EXPECT_LE(textRect.maxX(), screenWidth - margin + 0.5);
    ASSERT_TRUE(platform::ui::snapshot(*vantaline::AppDelegate::current()->window(),
                                       gallery(std::string("no-member-") + profile)));
    platform::ui::MessagePresenter::shared().hideAll();
    platform::ui::Application::shared().setDelegate(nullptr);
  }
}

// With members, the list of their cards and the Save and send buttons under it stand in the
// device's column: the whole width on a phone, the centred column of the app's other forms on a
// tablet, each card and button inside it, the screen beside the column in the column's colour.
TEST_F(CareTeamRoadTest, TheMembersAndTheirButtonsStandInTheColumnOfTheDevice) {
  for (const char* profile : {"phone", "tablet"}) {
    SCOPED_TRACE(profile);
    standIn_.reset();
    harness_.reset();
    harness_.emplace(profile);
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
    signedInWithATeam();
    vantaline::launchApplication();
    settleRunLoop(app());
    keepsDataInTheCloud(true);
    auto screen = openCareTeamFromTheMoreMenu();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->memberView->superview(), screen->containerView) << "the members are listed";
    const double width = platform::ui::Screen::main().bounds().size.width;
    // The same column as in the no-member view on a tablet, but 0 on a phone: the list spans the
    // full width there and the cards bring their own inset.
    const double margin = std::string(profile) == "tablet" ? (width - 0.67 * width) / 2 : 0;
    // Converts a view's bounds with a null target, so that views from different parents can be
    // compared by their coordinates.
    const auto place = [](const platform::ui::View& view) {
      return view.convertRectTo(view.bounds(), nullptr);
    };
    const auto list = place(*screen->tableView);
    EXPECT_NEAR(list.minX(), margin, 0.5);
    EXPECT_NEAR(list.maxX(), width - margin, 0.5);
    const auto cells = screen->tableView->visibleCells();
    // Looks at the cells that are on the screen; requiring at least one keeps the loop from
    // passing without having checked anything.
    ASSERT_FALSE(cells.empty());
    for (const auto& cell : cells) {
      const auto card = place(*cell);
      EXPECT_GE(card.minX(), margin - 0.5);
      EXPECT_LE(card.maxX(), width - margin + 0.5);
    }
    // The buttons stand 16 points inside the column on each side: at the tablet margin of 165 from
    // the example above, from 181 to 819 on a screen 1000 points wide.
    for (const auto* button :
         {screen->saveChangeButtonOutlet.get(), screen->sendReportNowOutlet.get()}) {
      const auto shown = place(*button);
      EXPECT_NEAR(shown.minX(), margin + 16, 0.5) << button->currentTitle();
      EXPECT_NEAR(shown.maxX(), width - margin - 16, 0.5) << button->currentTitle();
    }
    // Beside the column, by the list and by the buttons, the screen shows the column's grey: no
    // white sides stand against it.
    if (margin > 0) {
      // The picture is taken at 1, so the points of the layout can be used as pixel coordinates in
      // the lambda below without scaling.
      auto image = platform::ui::snapshotImage(1);
      ASSERT_TRUE(image);
      const auto at = [&](double x, double y) {
        return image->pixel(static_cast<int>(x), static_cast<int>(y));
      };
      // Sampled 4 points inside the list's left edge, which is beside the cards and not on one,
      // since they are inset by 16. This gives the column's own colour as the reference for the
      // sides.
      const auto column = at(list.minX() + 4, list.midY());
      ASSERT_TRUE(column);
      EXPECT_EQ(*column, (platform::graphics::Pixel{0xF4, 0xF7, 0xFA, 0xFF}));
      const auto save = place(*screen->saveChangeButtonOutlet);
      // Two heights are tried because the list and the area of the buttons are different views:
      // either could leave a strip of another colour next to the column.
      for (const double y : {list.midY(), save.midY()}) {
        EXPECT_EQ(at(margin / 2, y), column) << "left of the column at " << y;
        EXPECT_EQ(at(width - margin / 2, y), column) << "right of the column at " << y;
      }
    }
    ASSERT_TRUE(platform::ui::snapshot(*vantaline::AppDelegate::current()->window(),
                                       gallery(std::string("members-") + profile)));

    // The add-member form and the send-report screen keep the same column, their buttons 16
    // points inside it, and beside it the form's grey.
    for (const bool adding : {true, false}) {
      SCOPED_TRACE(adding ? "add member" : "send report");
      if (adding)
        screen->addCareTeamMemberAction();
      else
        screen->sendReportNowAction();
      // Whichever of the two screens came up provides the table and the button. If neither did,
      // both stay null and the assertion below names the class of the screen that is shown
      // instead.
      settleRunLoop(app(), 2);
      std::shared_ptr<platform::ui::TableView> table;
      std::shared_ptr<platform::ui::Button> button;
      if (auto form =
              std::dynamic_pointer_cast<vantaline::AddCareTeamMemberViewController>(topScreen())) {
        table = form->tableView;
        button = form->finishButtonOutlet;
      } else if (auto report =
                     std::dynamic_pointer_cast<vantaline::CareTeamSendReportViewController>(
                         topScreen())) {
        table = report->tableView;
        button = report->selectRecipientsButton;
      }
      ASSERT_TRUE(table && button) << (topScreen() ? topScreen()->className() : "no screen");
      const auto form = place(*table);
      EXPECT_NEAR(form.minX(), margin, 0.5);
      EXPECT_NEAR(form.maxX(), width - margin, 0.5);
      const auto next = place(*button);
      EXPECT_NEAR(next.minX(), margin + 16, 0.5);
      EXPECT_NEAR(next.maxX(), width - margin - 16, 0.5);
      if (margin > 0) {
        auto image = platform::ui::snapshotImage(1);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixel(static_cast<int>(margin / 2), static_cast<int>(form.midY())),
                  (platform::graphics::Pixel{0xF4, 0xF7, 0xFA, 0xFF}));
      }
      ASSERT_TRUE(platform::ui::snapshot(
          *vantaline::AppDelegate::current()->window(),
          gallery(std::string(adding ? "add-member-" : "send-report-") + profile)));
      // Goes back to the care team before the next round, because both actions are called on that
      // screen and push from it.
      screen->navigationController()->popViewController(false);
      settleRunLoop(app(), 1);
    }
    // So do the report's recipients, their heading too.
    screen->sendReportNowAction();
    // The send-report screen is opened a second time as the way to the recipients. Its button can
    // be tapped at once because the vitals on offer come ticked.
    settleRunLoop(app(), 2);
    auto report =
        std::dynamic_pointer_cast<vantaline::CareTeamSendReportViewController>(topScreen());
    ASSERT_TRUE(report);
    ASSERT_TRUE(app().tap(report->selectRecipientsButton));
    settleRunLoop(app(), 2);
    auto recipients =
        std::dynamic_pointer_cast<vantaline::SelectRecipientsViewController>(topScreen());
    ASSERT_TRUE(recipients);
    const auto names = place(*recipients->tableView);
    EXPECT_NEAR(names.minX(), margin, 0.5);
    EXPECT_NEAR(names.maxX(), width - margin, 0.5);
    // The heading and the send button are inset by 16 like the buttons elsewhere, while the table
    // of names reaches the edges of the column.
    EXPECT_NEAR(place(*recipients->selectRecipientLabel).minX(), margin + 16, 0.5);
    EXPECT_NEAR(place(*recipients->sendButton).minX(), margin + 16, 0.5);
    EXPECT_NEAR(place(*recipients->sendButton).maxX(), width - margin - 16, 0.5);
    ASSERT_TRUE(platform::ui::snapshot(*vantaline::AppDelegate::current()->window(),
                                       gallery(std::string("recipients-") + profile)));
    // Two screens lie above the care team by now, so it goes back to that one by name instead of
    // popping a single screen.
    screen->navigationController()->popToViewController(screen.get(), false);
    settleRunLoop(app(), 1);
    platform::ui::MessagePresenter::shared().hideAll();
    platform::ui::Application::shared().setDelegate(nullptr);
  }
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

using vantaline::AddCareTeamMemberViewController;
using vantaline::CareTeamSendReportViewController;
using vantaline::CareTeamSupportedFeature;
using vantaline::SelectRecipientsViewController;

// 5 March 2024, 12:00 in New York (standard time, five hours behind GMT).
constexpr double kMarchNoon = 1709658000.0;

// The care team of the report screens: two approved members (one stored with capitals in its
// address) and a pending one; the service offers blood pressure, ECG and temperature, and no
// longer weight.
class CareTeamReportRoadTest : public CareTeamRoadTest {
 protected:
  // The base runs first because the virtual clock comes with the harness. The wall time is set
  // before the app is launched, so every default period in these tests counts back from the same
  // noon.
  void SetUp() override {
    CareTeamRoadTest::SetUp();
    platform::TimeZone::setDefault(platform::TimeZone::create("America/New_York"));
    platform::Clock::source().asVirtualClock()->setWallTime(platform::Date(kMarchNoon));
  }
  // The base ends the app first; the process-wide zone is cleared after that, so nothing still
  // running sees it change.
  void TearDown() override {
    CareTeamRoadTest::TearDown();
    platform::TimeZone::setDefault(std::nullopt);
  }
  // Unlike the helper it builds on, this one also launches the app. The team set there is replaced
  // before the launch. Nora's address has capitals, so that a later check against a lower-case one
  // shows whether case is ignored.
  void signedInWithTwoApprovedMembers() {
    signedInWithATeam();
    Dictionary nora = roadMember("cg-4", "Nora Lindqvist", "ACCEPTED", "MONTHLY",
                                 {Value(roadVital("BP", "Blood pressure", 1))});
    nora.set("careGiverEmail", Value("Nora.Nurse@Clinic.example"));
    standIn().setCareTeam(
        kRoadEmail,
        {Value(roadMember("cg-1", "Dr Paula Reyes", "PENDING", "WEEKLY", {})),
         Value(roadMember("cg-2", "Dr Alan Brooks", "ACCEPTED", "WEEKLY",
                          {Value(roadVital("BP", "Blood pressure", 1))})),
         Value(nora)},
        {Value(feature("BP", "Blood pressure", 1)), Value(feature("ECG", "ECG", 1)),
         Value(feature("TEMP", "Temperature", 1)), Value(feature("WT", "Weight", 0))});
    vantaline::launchApplication();
    settleRunLoop(app());
    keepsDataInTheCloud(true);
  }
  // Records the failure with the class of the screen that is really on top and returns null, so a
  // caller's ASSERT stops the test with the reason already in the log.
  template <class Screen>
  std::shared_ptr<Screen> top() {
    auto screen = std::dynamic_pointer_cast<Screen>(topScreen());
    EXPECT_TRUE(screen) << (topScreen() ? topScreen()->className() : "no screen");
    return screen;
  }
  // The add-member form, opened by the care team's bar button.
  std::shared_ptr<AddCareTeamMemberViewController> openAddMemberForm() {
    EXPECT_TRUE(app().tapBarButton(vantaline::localized("care_team_add_member_button_text")));
    settleRunLoop(app(), 2);
    return top<AddCareTeamMemberViewController>();
  }
  // The link can be tapped only while the team has an approved member, which is the case for the
  // teams these tests serve.
  std::shared_ptr<CareTeamSendReportViewController> openSendReport(CareTeamViewController& team) {
    EXPECT_TRUE(app().tap(team.sendReportNowOutlet));
    settleRunLoop(app(), 2);
    return top<CareTeamSendReportViewController>();
  }
  // The row is scrolled to the middle first, since a cell outside the visible part may not exist.
  // Null is returned for a row of another class, such as the one that says that there are no
  // vitals.
  std::shared_ptr<vantaline::FeatureTableViewCell> vitalRow(platform::ui::TableView& table,
                                                            int section,
                                                            int row) {
    table.scrollToRow(platform::ui::IndexPath{section, row},
                      platform::ui::TableViewScrollPosition::middle, false);
    app().settle();
    return std::dynamic_pointer_cast<vantaline::FeatureTableViewCell>(
        table.cellForRow(platform::ui::IndexPath{section, row}));
  }
  // Opens the add-member form's frequency picker and closes it without a choice; false when the
  // header or the picker is missing.
  bool closeTheFrequencyPicker(platform::ui::TableView& table) {
    // Reports a missing header or picker by its result and not by a failure of its own, so the
    // caller decides. Closing without a choice is itself an answer: the form then takes weekly.
    auto frequency = std::dynamic_pointer_cast<vantaline::CareTeamReportFrequencyType>(
        table.headerViewForSection(AddCareTeamMemberViewController::frequency));
    if (!frequency || !app().tap(frequency->typeButtonOutlet))
      return false;
    app().advance(0.5);
    auto picker = std::dynamic_pointer_cast<vantaline::CustomDropDownPickerView>(
        platform::ui::MessagePresenter::shared().current());
    if (!picker)
      return false;
    picker->closeButtonAction();
    app().advance(0.5);
    return true;
  }
  // The stored `active` flags by type.
  static std::map<std::string, int64_t> ticks() {
    // Reads the stored records and not the screen, so it shows whether a tick has really reached
    // the database. Because it is a map, comparisons do not depend on the order of the features.
    std::map<std::string, int64_t> flags;
    for (const auto& stored : CareTeamSupportedFeature::fetchAll())
      flags[stored.type()] = stored.active();
    return flags;
  }
  // Goes through the whole journal and keeps the last match, so an earlier request to the same
  // path does not hide a newer one. An empty result means that nothing was sent there since the
  // journal was cleared.
  std::optional<sim::WebServiceStandIn::JournalEntry> lastRequest(const std::string& path) const {
    std::optional<sim::WebServiceStandIn::JournalEntry> found;
    for (const auto& entry : standIn_->journal())
      if (entry.path == path)
        found = entry;
    return found;
  }
  // Rounds to the nearest whole millisecond: seconds are held as a double, and cutting off the
  // fraction could lose one when the product falls just below a whole number.
  static int64_t milliseconds(platform::Date date) {
    return static_cast<int64_t>(std::llround(date.timeIntervalSince1970 * 1000.0));
  }
  // The app's orientation lock is opened before the turn is requested, as a locked app would not
  // follow it. The run loop then settles, so the layout is finished when the caller measures it.
  void turn(platform::ui::InterfaceOrientationMask to) {
    vantaline::AppDelegate::current()->setOrientationLock(
        platform::ui::InterfaceOrientationMask::all);
    platform::ui::WindowScene::firstConnected()->requestGeometryUpdate(to, nullptr);
    settleRunLoop(app(), 1);
  }
  void snapshot(const std::string& name) {
    ASSERT_TRUE(
        platform::ui::snapshot(*vantaline::AppDelegate::current()->window(), gallery(name)));
  }
};

TEST_F(CareTeamReportRoadTest, TickedVitalsAndThePeriodGoToTheMembersAsListed) {
  signedInWithTwoApprovedMembers();
  auto team = openCareTeamFromTheMoreMenu();
  ASSERT_TRUE(team);
  auto report = openSendReport(*team);
  ASSERT_TRUE(report);
  EXPECT_EQ(report->navigationItem().title, vantaline::localized("care_team_send_report_title"));
  ASSERT_TRUE(report->cell);
  EXPECT_EQ(report->cell->fromDateField->text(), "02/04/2024") << "local midnight 30 days ago";
  EXPECT_EQ(report->cell->toDateField->text(), "03/05/2024");
  // Weight is not among the rows although it is in the service's list: with enabled 0 it cannot be
  // chosen for a report.
  ASSERT_EQ(report->tableView->numberOfRowsInSection(1), 3) << "the offered vitals";
  {
    auto row = vitalRow(*report->tableView, 1, 0);
    ASSERT_TRUE(row);
    row->layoutIfNeeded();
    EXPECT_GE(row->boxImage->convertRectTo(row->boxImage->bounds(), nullptr).minX(), 16)
        << "the boxes stand at the date fields' margin";
  }

  // Every vital unticked, then blood pressure and temperature ticked: each tick is stored.
  for (int row = 0; row < 3; ++row)
    ASSERT_TRUE(app().tap(vitalRow(*report->tableView, 1, row)->selectFeatureButtonOutlet));
  // The flags are read from the database right after the taps, without leaving the screen. Weight
  // was 0 from the start, so four zeros mean that the three taps arrived.
  EXPECT_EQ(ticks(),
            (std::map<std::string, int64_t>{{"BP", 0}, {"ECG", 0}, {"TEMP", 0}, {"WT", 0}}));
  EXPECT_FALSE(report->selectRecipientsButton->isUserInteractionEnabled());
  EXPECT_EQ(report->selectRecipientsButton->alpha(), 0.6);
  // One ticked vital would be enough for Next. Two that are not neighbours are used so that a
  // mix-up of rows would show in the stored flags checked later.
  ASSERT_TRUE(app().tap(vitalRow(*report->tableView, 1, 0)->selectFeatureButtonOutlet));
  ASSERT_TRUE(app().tap(vitalRow(*report->tableView, 1, 2)->selectFeatureButtonOutlet));
  EXPECT_TRUE(report->selectRecipientsButton->isUserInteractionEnabled());
  EXPECT_EQ(report->selectRecipientsButton->alpha(), 1.0);
  // The period stands in the same table as the vitals. A tap on its row must not be taken for a
  // choice of vital nor recompute the button as if nothing were ticked.
  ASSERT_TRUE(app().selectRow(report->tableView, platform::ui::IndexPath{0, 0}));
  EXPECT_TRUE(report->selectRecipientsButton->isUserInteractionEnabled())
      << "a tap on the period row keeps the ticked vitals' Next";
  EXPECT_EQ(report->selectRecipientsButton->alpha(), 1.0);

  // Back: the ticks stay until the care team is fetched again, which brings the service's.
  report->navigationController()->popViewController(true);
  EXPECT_EQ(ticks(),
            (std::map<std::string, int64_t>{{"BP", 1}, {"ECG", 0}, {"TEMP", 1}, {"WT", 0}}));
  // The order of the checks is the point: directly after the pop the stored ticks are still the
  // user's, with ECG at 0. Only when the run loop has gone on is the team fetched again, and the
  // service's list puts ECG back to 1.
  settleRunLoop(app(), 1);
  EXPECT_EQ(ticks(),
            (std::map<std::string, int64_t>{{"BP", 1}, {"ECG", 1}, {"TEMP", 1}, {"WT", 0}}));
  report = openSendReport(*team);
  ASSERT_TRUE(report);
  ASSERT_TRUE(app().tap(vitalRow(*report->tableView, 1, 1)->selectFeatureButtonOutlet));
  EXPECT_EQ(ticks(),
            (std::map<std::string, int64_t>{{"BP", 1}, {"ECG", 0}, {"TEMP", 1}, {"WT", 0}}));
  // Both ends of the period are noted before leaving the screen, so that they can be compared with
  // what the next screen received and with the milliseconds in the request.
  const auto from = *report->viewModel.startDate;
  const auto to = report->viewModel.endDate;

  // Next, both approved members, Send.
  ASSERT_TRUE(app().tap(report->selectRecipientsButton));
  settleRunLoop(app(), 2);
  auto recipients = top<SelectRecipientsViewController>();
  ASSERT_TRUE(recipients);
  EXPECT_EQ(recipients->viewModel.startDate, from);
  EXPECT_EQ(recipients->viewModel.endDate, to);
  ASSERT_EQ(recipients->tableView->numberOfRowsInSection(0), 2) << "only the approved members";
  // Gives an empty text for a missing or foreign cell, so a wrong list shows up as a failed
  // comparison instead of a crash.
  auto nameAt = [&](int row) {
    auto cell = std::dynamic_pointer_cast<vantaline::RecipientsSelectionCell>(
        recipients->tableView->cellForRow(platform::ui::IndexPath{0, row}));
    return cell ? cell->nameLabel->text() : std::string();
  };
  EXPECT_EQ(nameAt(0), "Dr Alan Brooks");
  EXPECT_EQ(nameAt(1), "Nora Lindqvist");
  EXPECT_FALSE(recipients->sendButton->isUserInteractionEnabled());
  ASSERT_TRUE(app().selectRow(recipients->tableView, platform::ui::IndexPath{0, 0}));
  ASSERT_TRUE(app().selectRow(recipients->tableView, platform::ui::IndexPath{0, 1}));
  EXPECT_TRUE(recipients->sendButton->isUserInteractionEnabled());
  standIn().clearJournal();
  ASSERT_TRUE(app().tap(recipients->sendButton));
  settleRunLoop(app(), 2);
  auto sent = lastRequest("/send-caregiver-report");
  ASSERT_TRUE(sent);
  // Members are named by id alone, and only the ticked vitals are sent, so ECG is absent and not
  // listed with 0. The time zone is the offset in seconds written as text: five hours behind GMT
  // is -5 * 3600 = -18000. The dates are milliseconds since 1970.
  const Dictionary expected{
      {"careGivers", Value(Array{Value(Dictionary{{"careGiverId", Value("cg-2")}}),
                                 Value(Dictionary{{"careGiverId", Value("cg-4")}})})},
      {"fromDate", Value(milliseconds(from))},
      {"locale", Value(vantaline::appLocalizedLanguage())},
      {"shareInfo", Value(Array{Value(roadVital("BP", "Blood pressure", 1)),
                                Value(roadVital("TEMP", "Temperature", 1))})},
      {"timeZone", Value("-18000")},
      {"timeZoneName", Value("America/New_York")},
      {"toDate", Value(milliseconds(to))}};
  EXPECT_EQ(*platform::Json::parse(sent->body), Value(expected)) << sent->body;
  EXPECT_EQ(milliseconds(from), 1707022800000) << "4 February 2024, 00:00 in New York";
  auto result = shownAlert();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->messageLabel->text(),
            vantaline::localized("pairing_report_shared_success_message"));
  // Confirming the success message is what leads back: both the recipients and the send-report
  // screen are gone afterwards.
  result->positiveButtonAction();
  settleRunLoop(app(), 2);
  EXPECT_TRUE(top<CareTeamViewController>()) << "back on the care team";

  // A member removed while the list is shown: the request names the member of the chosen row.
  report = openSendReport(*top<CareTeamViewController>());
  // The list is opened a second time and Nora, in row 1, is chosen. Meanwhile the other member
  // disappears from the store, as could happen through a fetch in the background.
  ASSERT_TRUE(report);
  ASSERT_TRUE(app().tap(report->selectRecipientsButton));
  settleRunLoop(app(), 2);
  recipients = top<SelectRecipientsViewController>();
  ASSERT_TRUE(recipients);
  ASSERT_TRUE(app().selectRow(recipients->tableView, platform::ui::IndexPath{0, 1}));
  std::vector<vantaline::CareTeamMember> remaining;
  for (auto& member : vantaline::CareTeamMember::fetchAll())
    if (member.careGiverId() != "cg-2")
      remaining.push_back(member);
  // After this the stored approved members are just Nora, at position 0. A screen that looked up
  // row 1 in the store when sending would find no one; the request has to name cg-4, the member
  // that was chosen.
  ASSERT_TRUE(vantaline::CareTeamMember::replaceAll(remaining));
  standIn().clearJournal();
  ASSERT_TRUE(app().tap(recipients->sendButton));
  settleRunLoop(app(), 2);
  sent = lastRequest("/send-caregiver-report");
  ASSERT_TRUE(sent);
  EXPECT_EQ((*platform::Json::parse(sent->body))["careGivers"],
            Value(Array{Value(Dictionary{{"careGiverId", Value("cg-4")}})}));

  // Offline: a message, nothing sent, and the screen keeps the selection.
  platform::ui::MessagePresenter::shared().hideAll();
  platform::net::NetworkReachabilityManager::setTestingStatus(
      platform::net::NetworkReachabilityManager::Status::notReachable);
  // The selection is still in place from the previous send, so the tap gets as far as the network
  // check. That no request is in the journal shows that it stopped there.
  standIn().clearJournal();
  ASSERT_TRUE(app().tap(recipients->sendButton));
  settleRunLoop(app(), 1);
  EXPECT_FALSE(lastRequest("/send-caregiver-report"));
  ASSERT_TRUE(alertMessage());
  EXPECT_FALSE(alertMessage()->empty());
  EXPECT_EQ(recipients->tableView->indexPathsForSelectedRows().size(), 1u);
  EXPECT_TRUE(top<SelectRecipientsViewController>());
}

// A service that offers no vital to share: under "Vitals shared" the form says so, in the
// app's language, rather than leaving the heading over nothing.
TEST_F(CareTeamReportRoadTest, WithoutAVitalToShareTheFormSaysSo) {
  signedInWithATeam();
  // An approved member without vitals and a service that lists weight alone, with enabled 0. The
  // helper for two members is not used here because it launches the app itself with another team.
  standIn().setCareTeam(kRoadEmail,
                        {Value(roadMember("cg-2", "Dr Alan Brooks", "ACCEPTED", "WEEKLY", {}))},
                        {Value(feature("WT", "Weight", 0))});
  vantaline::launchApplication();
  settleRunLoop(app());
  keepsDataInTheCloud(true);
  auto team = openCareTeamFromTheMoreMenu();
  ASSERT_TRUE(team);
  auto form = openAddMemberForm();
  ASSERT_TRUE(form);
  // Either nothing is stored or nothing stored is enabled. Both mean that there is nothing to
  // share, and the form has to treat them alike.
  EXPECT_TRUE(CareTeamSupportedFeature::fetchAll().empty() ||
              vantaline::CareTeamManager::shared().enabledSupportedFeatures().empty());
  auto& table = *form->tableView;
  // One row and not zero: the message takes the place of the vitals in their own section, so the
  // heading above it does not stand over empty space.
  ASSERT_EQ(table.numberOfRowsInSection(AddCareTeamMemberViewController::vitals), 1);
  const platform::ui::IndexPath only{AddCareTeamMemberViewController::vitals, 0};
  table.scrollToRow(only, platform::ui::TableViewScrollPosition::middle, false);
  app().settle();
  auto row = table.cellForRow(only);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->textLabel()->text(), vantaline::localized("care_team_no_vitals_to_share"));
  // Comparing with the localized text alone would hold for whatever that key gives. The literal
  // pins the English sentence the user reads.
  EXPECT_EQ(row->textLabel()->text(), "There are no vitals you can share yet.");
  EXPECT_FALSE(row->textLabel()->textIsCut());
  snapshot("add-member-no-vitals");
}

TEST_F(CareTeamReportRoadTest, TypedDatesFollowTheRegionsOrderAndACalendarDayEnablesNext) {
  signedInWithTwoApprovedMembers();
  auto team = openCareTeamFromTheMoreMenu();
  ASSERT_TRUE(team);
  auto report = openSendReport(*team);
  ASSERT_TRUE(report && report->cell);
  auto& next = *report->selectRecipientsButton;
  // The field is emptied first, since typing appends. Digits alone are typed; the separators are
  // added by the field, which is why "02302024" is shown as "02/30/2024" at the end.
  auto typeFrom = [&](const std::string& digits) {
    report->cell->fromDateField->setText("");
    EXPECT_TRUE(app().type(report->cell->fromDateField, digits));
    app().settle();
  };
  const std::string refused = vantaline::localized("add_reading_re_enter_date_validation_message");
  struct Case {
    const char* country;
    const char* typed;
    std::optional<double> start;  // the accepted from date (local midnight), none: refused
  };
  // A person's region stays as it is while the screen is open: the day-first cases come first,
  // and the screen drawn at the end shows a US user's fields in month-first order.
  const std::vector<Case> cases = {
      {"DE", "02012024", 1704171600.0},  // 2 January 2024
      {"DE", "31022024", std::nullopt},  // 31 February
      {"US", "02012024", 1706763600.0},  // 1 February 2024
      {"US", "01011979", std::nullopt},  // before 1980
      {"US", "03062024", std::nullopt},  // tomorrow
      {"US", "02302024", std::nullopt},  // 30 February
  };
  // The same digits are used for two regions: "02012024" is 2 January day first and 1 February
  // month first. In both cases the accepted start is a midnight in New York, so the region changes
  // the order of the parts and not the time zone.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.country) + " " + c.typed);
    vantaline::RegionSettingsManager::shared().setSelectedCountry(std::string(c.country));
    // Kept for the refused dates: the start must still be the one accepted before. A screen that
    // stored an impossible or future day would send it along with the report.
    const auto before = report->viewModel.startDate;
    typeFrom(c.typed);
    EXPECT_EQ(next.isEnabled(), c.start.has_value());
    EXPECT_EQ(report->cell->dateErrorView->isHidden(), c.start.has_value());
    if (c.start) {
      EXPECT_EQ(report->viewModel.startDate, platform::Date(*c.start));
    } else {
      EXPECT_EQ(report->cell->dateErrorView->errorLabel->text(), refused);
      EXPECT_EQ(report->viewModel.startDate, before) << "a refused date changes nothing";
    }
  }
  EXPECT_EQ(report->cell->fromDateField->text(), "02/30/2024") << "the refused text stays";
  // Two accepted dates lead here. 2 January moved the end to thirty days later, 1 February. Then 1
  // February was typed, equal to that end, so the end moved again by thirty days to 2 March, as
  // February 2024 has 29 days. The refused dates left it alone.
  EXPECT_EQ(report->cell->toDateField->text(), "03/02/2024")
      << "1 February and the thirty days after it, written month first";
  snapshot("send-report-refused-date");

  // After the refused date a day picked in the calendar is taken and Next works again.
  ASSERT_TRUE(app().tap(report->cell->fromDateButton));
  app().settle();
  // The calendar is shown through the app's message layer and not as a screen of its own, so it is
  // fetched from there.
  auto calendar =
      std::dynamic_pointer_cast<vantaline::CalendarView>(vantaline::SwiftCustomMessage::current());
  ASSERT_TRUE(calendar);
  std::shared_ptr<platform::ui::View> day;
  // The days are compared as text written with a fixed locale, so the app's language has no
  // influence. A month's grid can also hold days of its neighbours, which is why the owner of the
  // date is checked as well.
  for (auto& cell : calendar->calendarCollectionView->visibleCells()) {
    platform::DateFormatter writer;
    writer.setLocale(platform::Locale("en_US_POSIX"));
    writer.setDateFormat("yyyy-MM-dd");
    auto state = cell->gridState();
    if (state && writer.string(state->date) == "2024-02-20" &&
        state->dateBelongsTo == platform::ui::CalendarDateOwner::thisMonth)
      day = cell;
  }
  ASSERT_TRUE(day) << "the calendar opens on the from date's month";
  ASSERT_TRUE(app().tap(day));
  app().settle();
  // Choosing a day closes the calendar, clears the message about the refused date and frees Next
  // without another step by the user.
  EXPECT_FALSE(vantaline::SwiftCustomMessage::current());
  EXPECT_TRUE(next.isEnabled());
  EXPECT_TRUE(report->cell->dateErrorView->isHidden());
  EXPECT_EQ(report->cell->fromDateField->text(), "02/20/2024");

  // An empty from field stops Next with its own message.
  report->cell->fromDateField->setText("");
  // Next still accepts the tap here, and the empty field is found when it is pressed. The message
  // differs from the one for a refused date because nothing was entered at all.
  ASSERT_TRUE(app().tap(report->selectRecipientsButton));
  app().settle();
  EXPECT_EQ(report->cell->dateErrorView->errorLabel->text(),
            vantaline::localized("add_reading_enter_date_validation_message"));
  EXPECT_TRUE(top<CareTeamSendReportViewController>()) << "nothing handed on";

  // A tick that cannot be stored: the common error, and the screen stays.
  platform::ui::MessagePresenter::shared().hideAll();
  // The row is fetched while the database still opens. The failing state covers just the tap, so
  // the error comes from storing the tick and not from building the row.
  auto vital = vitalRow(*report->tableView, 1, 0);
  ASSERT_TRUE(vital);
  withUnopenableDatabase(app().sandbox(),
                         [&] { EXPECT_TRUE(app().tap(vital->selectFeatureButtonOutlet)); });
  EXPECT_EQ(alertMessage(), vantaline::localized("def_something_went_wrong"));
  EXPECT_TRUE(top<CareTeamSendReportViewController>());
}

TEST_F(CareTeamReportRoadTest, TheAddMemberFormChecksEveryRowAndSendsThemInOneRequest) {
  signedInWithTwoApprovedMembers();
  auto team = openCareTeamFromTheMoreMenu();
  ASSERT_TRUE(team);
  auto form = openAddMemberForm();
  ASSERT_TRUE(form);
  auto bar = form->navigationController()->navigationBar();
  EXPECT_TRUE(bar->titleLabel()->adjustsFontSizeToFitWidth) << "the form's title shrinks to fit";
  auto& table = *form->tableView;
  // Scrolls to the row and fetches its cell each time it is called. Adding and deleting rows
  // rebuilds the table, so a cell must not be kept across such a step.
  auto member = [&](int row) {
    table.scrollToRow(platform::ui::IndexPath{0, row}, platform::ui::TableViewScrollPosition::top,
                      false);
    app().settle();
    return std::dynamic_pointer_cast<vantaline::AddTeamMemberTableViewCell>(
        table.cellForRow(platform::ui::IndexPath{0, row}));
  };
  // The form opens with one empty row, and that row cannot be deleted. The button appears once
  // there are more, as checked further down.
  ASSERT_EQ(table.numberOfRowsInSection(0), 1);
  EXPECT_TRUE(member(0)->deleteButtonOutlet->isHidden());
  {
    // The member's card keeps as much room under what it shows as above it.
    const auto card = member(0)->emailTextField->superview();
    ASSERT_TRUE(card);
    // The highest and the lowest edge are gathered over the parts that are shown. Both start at
    // the opposite end, so the first part sets them. Hidden parts, such as the error messages,
    // would otherwise count as content.
    double top = card->bounds().height();
    double bottom = 0;
    for (const auto& part : card->subviews())
      if (!part->isHidden()) {
        top = std::min(top, part->frame().minY());
        bottom = std::max(bottom, part->frame().maxY());
      }
    EXPECT_GE(card->bounds().height() - bottom, top)
        << "the last field stands " << card->bounds().height() - bottom
        << " points above the card's edge";
  }
  EXPECT_FALSE(form->finishButtonOutlet->isUserInteractionEnabled());
  EXPECT_EQ(form->finishButtonOutlet->alpha(), 0.5);

  // A name takes 45 characters; the 46th and a paste past the limit are refused; spaces only
  // become no name.
  const std::string longest(45, 'a');
  // 46 characters are typed and 45 remain: the surplus one is dropped and the rest is kept.
  ASSERT_TRUE(app().type(member(0)->nameTextField, longest + "b"));
  EXPECT_EQ(member(0)->nameTextField->text(), longest);
  member(0)->nameTextField->setText("Ada");
  // "Ada" and 43 more would be 46 characters. A paste over the limit is refused as a whole and not
  // cut to fit, so the text stays as it was.
  EXPECT_TRUE(app().paste(std::string(43, 'c')));
  EXPECT_EQ(member(0)->nameTextField->text(), "Ada");
  member(0)->nameTextField->setText("");
  // Three spaces can be typed, but ending the editing turns them into an empty name in the view
  // model. Without that a name of blanks would count as filled in.
  ASSERT_TRUE(app().type(member(0)->nameTextField, "   "));
  form->view()->endEditing(true);
  app().settle();
  EXPECT_EQ((*form->viewModel.careTeamMembers)[0]->name, "");

  // The vitals' boxes stand at the margin of their heading, not at the screen's edge.
  {
    // The box must be at least 16 points from the edge, and the title starts 12 points after the
    // box, so both move together when the margin is changed.
    auto row = vitalRow(table, AddCareTeamMemberViewController::vitals, 0);
    ASSERT_TRUE(row);
    row->layoutIfNeeded();
    const auto box = row->boxImage->convertRectTo(row->boxImage->bounds(), nullptr);
    EXPECT_GE(box.minX(), 16) << "box at " << box.minX();
    EXPECT_NEAR(row->title->frame().minX(), row->boxImage->frame().maxX() + 12, 0.5);
  }
  // ECG unticked, the frequency picker closed without a choice: weekly.
  ASSERT_TRUE(app().tap(
      vitalRow(table, AddCareTeamMemberViewController::vitals, 1)->selectFeatureButtonOutlet));
  // Row 1 is ECG. As on the send-report screen, the tick is kept in the stored features, so the
  // members added later are sent without it.
  EXPECT_EQ(ticks()["ECG"], 0);
  ASSERT_TRUE(closeTheFrequencyPicker(table));
  EXPECT_EQ(form->viewModel.reportFrequencyType, vantaline::ReportFrequency::weekly);
  auto frequency = std::dynamic_pointer_cast<vantaline::CareTeamReportFrequencyType>(
      table.headerViewForSection(AddCareTeamMemberViewController::frequency));
  EXPECT_EQ(frequency->typeButtonOutlet->currentTitle(), "Weekly");
  EXPECT_FALSE(form->finishButtonOutlet->isUserInteractionEnabled()) << "a row without a name";

  // Four rows, checked on Finish: nothing is sent while one is wrong.
  struct Row {
    const char* name;
    const char* email;
    std::optional<std::string> nameMessage, emailMessage;
  };
  // The second address equals the first except for capitals, and the last one equals that of Nora,
  // who is already in the team and is stored with capitals. Both count as duplicates. The last row
  // fails in name and address at once, so both messages have to show together.
  const std::vector<Row> rows = {
      {"Ada O'Neil-Smith, Jr.", "ada@example.org", std::nullopt, std::nullopt},
      {"Zo\u00eb", "ADA@Example.org", std::nullopt, "email_already_exists"},
      {"Ann", "not-an-address", std::nullopt, "def_invalid_email"},
      {"Nora <nurse>", "nora.nurse@clinic.example", "def_name_invalid_message",
       "email_already_exists"},
  };
  // Starts at 1 because the form already has its first row. The header with the button is fetched
  // on each turn, since adding a row may rebuild it.
  for (size_t i = 1; i < rows.size(); ++i) {
    auto header = std::dynamic_pointer_cast<vantaline::AddMemberButtonSection>(
        table.headerViewForSection(AddCareTeamMemberViewController::addAnother));
    ASSERT_TRUE(header);
    ASSERT_TRUE(app().tap(header->addAnotherMemberButtonOutlet));
  }
  ASSERT_EQ(table.numberOfRowsInSection(0), 4);
  EXPECT_FALSE(member(0)->deleteButtonOutlet->isHidden());
  // Return moves from the name to the address, so the address is typed without naming a field: it
  // goes to the one that has the focus. If Return did not move on, the address would end up in the
  // name.
  for (size_t i = 0; i < rows.size(); ++i) {
    const int at = static_cast<int>(i);
    member(at)->nameTextField->setText("");
    ASSERT_TRUE(app().type(member(at)->nameTextField, rows[i].name));
    ASSERT_TRUE(app().pressReturn()) << "on to the address";
    ASSERT_TRUE(app().type(rows[i].email));
    ASSERT_TRUE(app().pressReturn());
    app().settle();
  }
  // Finish becomes usable as soon as each row has a name and an address; whether they are valid is
  // checked on the tap. The journal is cleared just before it.
  EXPECT_TRUE(form->finishButtonOutlet->isUserInteractionEnabled());
  standIn().clearJournal();
  ASSERT_TRUE(app().tap(form->finishButtonOutlet));
  app().settle();
  EXPECT_FALSE(lastRequest("/add-caregiver"));
  // Each row is checked on its own: a message appears exactly where one is expected, so the
  // correct first row must stay without any although the others fail.
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    auto cell = member(static_cast<int>(i));
    ASSERT_TRUE(cell);
    EXPECT_EQ(!cell->nameErrorView->isHidden(), rows[i].nameMessage.has_value());
    EXPECT_EQ(!cell->emailErrorView->isHidden(), rows[i].emailMessage.has_value());
    if (rows[i].nameMessage) {
      const std::string shown = cell->nameErrorView->errorLabel->text();
      EXPECT_EQ(shown, vantaline::localized(*rows[i].nameMessage));
      // The name is the member's, and one word passes ("Ann"): the message neither speaks to the
      // user about their own name nor asks for a first and a last name.
      EXPECT_EQ(shown.find("your"), std::string::npos) << shown;
      EXPECT_EQ(shown.find("first and last"), std::string::npos) << shown;
    }
    if (rows[i].emailMessage) {
      EXPECT_EQ(cell->emailErrorView->errorLabel->text(),
                vantaline::localized(*rows[i].emailMessage));
    }
  }
  member(0);
  snapshot("add-member-messages");

  // The wrong rows removed and mended.
  for (int row : {3, 2})
    ASSERT_TRUE(app().tap(member(row)->deleteButtonOutlet));
  // The rows are removed from the bottom up: deleting row 2 first would have moved the old row 3
  // to its place, and the tap on row 3 would have found nothing.
  ASSERT_EQ(table.numberOfRowsInSection(0), 2);
  // Row 1 had the duplicate address. Both of its fields are emptied and typed again, which also
  // has to clear the earlier message before Finish is pressed.
  member(1)->nameTextField->setText("");
  member(1)->emailTextField->setText("");
  // A name in Arabic letters is a name too.
  ASSERT_TRUE(app().type(member(1)->nameTextField, "\u0633\u0627\u0631\u0629 Zo\u00eb"));
  ASSERT_TRUE(app().pressReturn());
  ASSERT_TRUE(app().type("zoe@example.org"));
  ASSERT_TRUE(app().pressReturn());
  app().settle();
  EXPECT_TRUE(form->finishButtonOutlet->isUserInteractionEnabled());

  ASSERT_TRUE(app().tap(form->finishButtonOutlet));
  settleRunLoop(app(), 2);
  auto added = lastRequest("/add-caregiver");
  ASSERT_TRUE(added);
  const std::string golden = R"({"careGiverList":[
    {"app":"TDM","careGiverEmail":"ada@example.org","name":"Ada O'Neil-Smith, Jr.",
     "shareInfo":[{"active":1,"enabled":1,"title":"Blood pressure","type":"BP"},
       {"active":1,"enabled":1,"title":"Temperature","type":"TEMP"}],"frequency":"WEEKLY"},
    {"app":"TDM","careGiverEmail":"zoe@example.org","name":"\u0633\u0627\u0631\u0629 Zo\u00eb",
     "shareInfo":[{"active":1,"enabled":1,"title":"Blood pressure","type":"BP"},
       {"active":1,"enabled":1,"title":"Temperature","type":"TEMP"}],"frequency":"WEEKLY"}],
    "locale":")" + vantaline::appLocalizedLanguage() +
                             R"("})";
  // Both sides are compared as parsed values, so neither layout nor the order of the keys matters.
  // The two members go out in one request, in the order of the rows.
  EXPECT_EQ(*platform::Json::parse(added->body), *platform::Json::parse(golden)) << added->body;
  auto success = shownAlert();
  ASSERT_TRUE(success);
  EXPECT_EQ(success->messageLabel->text(),
            vantaline::localized("care_team_add_successful_alert_message"));
  success->positiveButtonAction();
  settleRunLoop(app(), 3);
  auto back = top<CareTeamViewController>();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->tableView->numberOfRowsInSection(0), 5) << "the team fetched again";
  // The form and the care team share one navigation bar. The shrinking title that the form
  // switched on must be switched off again when it closes, or it would stay on for the other
  // screens.
  EXPECT_FALSE(bar->titleLabel()->adjustsFontSizeToFitWidth) << "other titles keep their size";
}

// Refusals of the service: the send report's pop-up says the report was not sent and returns to
// the care team; an answer without a Boolean "success" leaves the recipients as chosen. The
// add-member form keeps its rows whatever the refusal.
TEST_F(CareTeamReportRoadTest, RefusedRequestsShowTheErrorAndKeepWhatTheUserChose) {
  signedInWithTwoApprovedMembers();
  auto team = openCareTeamFromTheMoreMenu();
  ASSERT_TRUE(team);
  using Fault = sim::WebServiceStandIn::Fault;
  struct Case {
    const char* name;
    Fault fault;
    std::optional<std::string> message;  // the pop-up's text; none: no pop-up
  };
  // Whatever the service's refusal, the pop-up says that the report was not sent: never another
  // screen's text for the code (the sign-in's password message) nor a text that names nothing.
  const std::vector<Case> sends = {
      {"refused", Fault::withErrorCode("invalid_grant"), "care_team_send_report_failed_message"},
      {"unknown code", Fault::withErrorCode("NOT_IN_THE_TABLE"),
       "care_team_send_report_failed_message"},
      {"server error", Fault::withStatus(500), "care_team_send_report_failed_message"},
      {"dropped", Fault::dropped(), "care_team_send_report_failed_message"},
      {"no Boolean success", Fault::withBody(R"({"success":"true"})"), std::nullopt},
  };
  // Each round starts on the care team and has to end there, as the next one opens the send report
  // from it again.
  for (const auto& c : sends) {
    SCOPED_TRACE(c.name);
    auto report = openSendReport(*top<CareTeamViewController>());
    ASSERT_TRUE(report);
    ASSERT_TRUE(app().tap(report->selectRecipientsButton));
    settleRunLoop(app(), 2);
    auto recipients = top<SelectRecipientsViewController>();
    ASSERT_TRUE(recipients);
    ASSERT_TRUE(app().selectRow(recipients->tableView, platform::ui::IndexPath{0, 1}));
    standIn().clearJournal();
    // The fault is added right before Send, so it meets this request and none of the ones that
    // opened the screens. The request itself must still have arrived, which is checked before the
    // outcome.
    standIn().addFault("/send-caregiver-report", c.fault);
    ASSERT_TRUE(app().tap(recipients->sendButton));
    settleRunLoop(app(), 2);
    ASSERT_TRUE(lastRequest("/send-caregiver-report"));
    // The spinner has to go in every outcome, including the one without a pop-up. An overlay left
    // behind would block a screen on which the user can do nothing else.
    EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(recipients->view()));
    auto result = shownAlert();
    ASSERT_EQ(static_cast<bool>(result), c.message.has_value());
    // An answer whose "success" is the text "true" is neither a success nor a refusal. The screen
    // stays with its selection, so the test goes back to the care team itself, where the other
    // cases get there by the pop-up's button.
    if (!result) {
      EXPECT_TRUE(top<SelectRecipientsViewController>()) << "the screen stays";
      EXPECT_EQ(recipients->tableView->indexPathsForSelectedRows().size(), 1u);
      recipients->navigationController()->popToViewController(team.get(), false);
      settleRunLoop(app(), 1);
      continue;
    }
    EXPECT_EQ(result->messageLabel->text(), vantaline::localized(*c.message));
    // True in the first round alone; comparing addresses works because c refers to the element in
    // the list and not to a copy.
    if (&c == &sends.front()) {
      ASSERT_TRUE(platform::ui::snapshot(gallery("send-report-refused"))) << "with the pop-up";
    }
    result->positiveButtonAction();
    settleRunLoop(app(), 2);
    EXPECT_TRUE(top<CareTeamViewController>()) << "back on the care team";
  }

  // The add-member form: two rows, weekly; each refusal leaves both rows as typed.
  platform::ui::MessagePresenter::shared().hideAll();
  auto form = openAddMemberForm();
  ASSERT_TRUE(form);
  auto& table = *form->tableView;
  // One more row is added, so that the checks after a refusal can tell whether the whole form is
  // kept or just its first row.
  auto header = std::dynamic_pointer_cast<vantaline::AddMemberButtonSection>(
      table.headerViewForSection(AddCareTeamMemberViewController::addAnother));
  ASSERT_TRUE(header);
  ASSERT_TRUE(app().tap(header->addAnotherMemberButtonOutlet));
  for (int row = 0; row < 2; ++row) {
    table.scrollToRow(platform::ui::IndexPath{0, row}, platform::ui::TableViewScrollPosition::top,
                      false);
    app().settle();
    auto cell = std::dynamic_pointer_cast<vantaline::AddTeamMemberTableViewCell>(
        table.cellForRow(platform::ui::IndexPath{0, row}));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(app().type(cell->nameTextField, row == 0 ? "Ada" : "Zoe"));
    ASSERT_TRUE(app().pressReturn());
    ASSERT_TRUE(app().type(row == 0 ? "ada@example.org" : "zoe@example.org"));
    ASSERT_TRUE(app().pressReturn());
    app().settle();
  }
  // Opening and closing the picker settles the frequency as weekly. It comes before Finish is
  // checked, so that each part of the form has been answered by then.
  ASSERT_TRUE(closeTheFrequencyPicker(table));
  ASSERT_TRUE(form->finishButtonOutlet->isUserInteractionEnabled());
  // The service refuses a member with a code of its own, which the app's error table does not
  // hold (the sign-in's "invalid_grant" is not an answer this form can get).
  const std::vector<Case> adds = {
      {"refused", Fault::withErrorCode("CAREGIVER_ALREADY_ADDED"), "def_something_went_wrong"},
      {"no Boolean success", Fault::withBody("{}"), "def_something_went_wrong"},
  };
  // Both rounds use the same form without typing anything again. That the second request is sent
  // at all already shows that the first refusal left the rows complete.
  for (const auto& c : adds) {
    SCOPED_TRACE(c.name);
    standIn().clearJournal();
    standIn().addFault("/add-caregiver", c.fault);
    ASSERT_TRUE(app().tap(form->finishButtonOutlet));
    settleRunLoop(app(), 2);
    ASSERT_TRUE(lastRequest("/add-caregiver"));
    EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(form->view()));
    EXPECT_EQ(alertMessage(), vantaline::localized(*c.message));
    EXPECT_TRUE(top<AddCareTeamMemberViewController>()) << "the form stays";
    ASSERT_EQ(table.numberOfRowsInSection(0), 2);
    // The address of one row and the name of the other are read from the view model, so both kinds
    // of field are covered as well as both rows.
    EXPECT_EQ((*form->viewModel.careTeamMembers)[0]->email, "ada@example.org");
    EXPECT_EQ((*form->viewModel.careTeamMembers)[1]->name, "Zoe");
    EXPECT_TRUE(form->finishButtonOutlet->isUserInteractionEnabled()) << "the user may try again";
    if (&c == &adds.front()) {
      ASSERT_TRUE(platform::ui::snapshot(gallery("add-member-refused"))) << "with the pop-up";
    }
    // The pop-up is hidden so that the next tap on Finish reaches the form and the next message
    // cannot be mistaken for this one.
    platform::ui::MessagePresenter::shared().hideAll();
    app().settle();
  }
}

TEST_F(CareTeamReportRoadTest, TheTutorialOpensOnItsFirstPageAndKeepsThePageWhenTurned) {
  signedInWithATeam();
  // The button that opens the tutorial belongs to the view for a user without members, so the team
  // is emptied before the launch.
  standIn().setCareTeam(kRoadEmail, {}, {});
  vantaline::launchApplication();
  settleRunLoop(app());
  keepsDataInTheCloud(true);
  auto team = openCareTeamFromTheMoreMenu();
  ASSERT_TRUE(team);
  ASSERT_TRUE(app().tap(team->tellMeMoreButtonOutlet));
  settleRunLoop(app(), 2);
  auto tutorial = top<vantaline::CareTeamTutorialViewController>();
  ASSERT_TRUE(tutorial);
  EXPECT_EQ(tutorial->titleLabel->text(), vantaline::localized("care_team_title"));
  EXPECT_EQ(tutorial->cancelButton->currentTitle(), vantaline::localized("def_cancel"));
  EXPECT_EQ(tutorial->pageControl->numberOfPages(), 3);
  EXPECT_EQ(tutorial->pageControl->currentPage(), 0);
  EXPECT_EQ(tutorial->tutorialTitleLabel->text(),
            vantaline::localized("care_team_tutorial_invite_title"));
  snapshot("tutorial-first-page");
  // Cancel's word ends as far from the right edge as the screen's title starts from the left.
  auto expectCancelAsFarInAsTheTitle = [&](const char* when) {
    SCOPED_TRACE(when);
    // Both words are measured in the key window, since they lie in different parents. Its width is
    // read each time, as it changes when the device is turned.
    auto* window = platform::ui::Application::shared().keyWindow().get();
    ASSERT_TRUE(window);
    const auto title =
        tutorial->titleLabel->convertRectTo(tutorial->titleLabel->drawnTextRect(), window);
    auto& cancelTitle = *tutorial->cancelButton->titleLabel();
    const auto cancel = cancelTitle.convertRectTo(cancelTitle.drawnTextRect(), window);
    ASSERT_FALSE(title.isEmpty() || cancel.isEmpty());
    // The distance from the end of "Cancel" to the right edge is compared with the start of the
    // title, within one point. The drawn words are measured, not the frames, because the button's
    // frame includes its padding.
    EXPECT_NEAR(window->bounds().width() - cancel.maxX(), title.minX(), 1)
        << "Cancel ends at " << cancel.maxX() << " of " << window->bounds().width()
        << ", the title starts at " << title.minX();
  };
  expectCancelAsFarInAsTheTitle("upright");

  // A swipe to the second picture.
  auto& pages = *tutorial->collectionView;
  // The width before the turn is kept: it is the size of one page now, and later shows that the
  // turn has really changed the layout.
  const double width = pages.bounds().size.width;
  // At 0.4 of a page the middle of the view is at 0.4 + 0.5 = 0.9 page widths, still inside the
  // first picture. The page changes when the middle crosses over, not as soon as the swipe begins.
  pages.setContentOffset({width * 0.4, 0});
  EXPECT_EQ(tutorial->pageControl->currentPage(), 0) << "the first picture still holds the centre";
  pages.setContentOffset({width, 0});
  app().settle();
  EXPECT_EQ(tutorial->pageControl->currentPage(), 1);
  EXPECT_EQ(tutorial->tutorialTitleLabel->text(),
            vantaline::localized("care_team_tutorial_vitals_title"));

  // Turned sideways: the second page stays in view.
  turn(platform::ui::InterfaceOrientationMask::landscapeLeft);
  const double turned = pages.bounds().size.width;
  EXPECT_NE(turned, width);
  // The offset has to be recomputed for the new width: page 1 starts at one page width, so keeping
  // the old value would leave the view between two pictures.
  EXPECT_EQ(pages.contentOffset().x, turned);
  EXPECT_EQ(tutorial->pageControl->currentPage(), 1);
  snapshot("tutorial-turned");
  expectCancelAsFarInAsTheTitle("turned");
  // Turned back upright, the margins are measured a third time, so that a layout left over from
  // the sideways position would be noticed. The test also ends in the position it began with.
  turn(platform::ui::InterfaceOrientationMask::portrait);
  expectCancelAsFarInAsTheTitle("upright");

  ASSERT_TRUE(app().tap(tutorial->cancelButton));
  settleRunLoop(app(), 2);
  EXPECT_TRUE(top<CareTeamViewController>());

  // Without pages the screen shows none.
  auto empty = platform::ui::Storyboard::named("CareTeam")
                   ->instantiate<vantaline::CareTeamTutorialViewController>(
                       "CareTeamTutorialViewController");
  ASSERT_TRUE(empty);
  // The pages are removed before view() is called. The call is made for its effect: it loads the
  // view, which is when the screen reads its list, and an empty list must not be indexed for a
  // title.
  empty->careTeamTutorialViewModel.screenListData.clear();
  empty->view();
  EXPECT_EQ(empty->tutorialTitleLabel->text(), "");
  EXPECT_EQ(empty->collectionView->numberOfItemsInSection(0), 0);
}

// Both boxes that open the frequency list, the member card's and the add-member form's, carry the
// arrow every drop-down box shows, large enough to read as one.
TEST_F(CareTeamReportRoadTest, TheFrequencyBoxesShowTheDropDownArrow) {
  signedInWithTwoApprovedMembers();
  auto team = openCareTeamFromTheMoreMenu();
  ASSERT_TRUE(team);
  // Row 1 is the approved member, the status for which the frequency can be changed. The other box
  // checked here belongs to the form for new members.
  auto member = row(*team, 1);
  ASSERT_TRUE(member);
  ASSERT_EQ(member->bottomHeadArrows.size(), 1u);
  // The helper answers with nothing when the arrow is in order and with a description otherwise,
  // so a failed comparison prints what is wrong with it.
  EXPECT_EQ(dropDownArrowFault(*member->frequencyButton, member->bottomHeadArrows.front(),
                               *member->frequencyLabel, false),
            std::nullopt)
      << "the member card's frequency box";

  auto form = openAddMemberForm();
  ASSERT_TRUE(form);
  auto& table = *form->tableView;
  auto header = std::dynamic_pointer_cast<vantaline::CareTeamReportFrequencyType>(
      table.headerViewForSection(AddCareTeamMemberViewController::frequency));
  ASSERT_TRUE(header);
  // The button stands for both the box and the text here, because the form writes the frequency as
  // the button's title, while the member card has a label of its own for it.
  EXPECT_EQ(dropDownArrowFault(*header->typeButtonOutlet, header->arrowImage,
                               *header->typeButtonOutlet, false),
            std::nullopt)
      << "the add-member form's frequency box";
  snapshot("add-member-frequency");
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// A user whose app speaks Arabic reads the care team from the right, on a phone and on a tablet:
// on a member's card the name, its captions and "Remove member" at the right edge and the badge
// left of the name; each vital's check box right of its title, at the card's right inner edge; on
// the add-member form each caption over its field's right end and the frequency's caption right of
// its box; on the send-report screen the from date at the right, each calendar button at its
// field's left end, clear of the date's text. Drawn to build/app/gallery/CareTeam-arabic-*.png.
TEST_F(CareTeamRoadTest, InArabicTheCareTeamScreensReadFromTheRight) {
  const auto place = [](const platform::ui::View& view) {
    return view.convertRectTo(view.bounds(), nullptr);
  };
  for (const char* profile : {"phone", "tablet"}) {
    SCOPED_TRACE(profile);
    platform::ui::MessagePresenter::shared().hideAll();
    standIn_.reset();
    harness_.reset();
    harness_.emplace(profile);
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"ar"});
    standIn_ = startStandIn();
    signedInWithATeam();
    // The sign-in helper has set the user up for the US and English. Region and profile are
    // changed before the launch, since a profile that still says "en-US" would contradict the
    // chosen language.
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("DE"));
    {
      auto stored = vantaline::UserProfile::fetch(kRoadEmail);
      ASSERT_TRUE(stored);
      // A detached copy is changed and stored again, instead of altering the stored record outside
      // a write.
      vantaline::UserProfile profileCopy(stored->detachedCopy());
      profileCopy.setLocale("ar");
      profileCopy.setCountry("DE");
      storeRecord(profileCopy);
    }
    vantaline::launchApplication();
    settleRunLoop(app());
    keepsDataInTheCloud(true);
    // A precondition for everything below: if the app had come up in another language, the
    // positions would fail without telling why.
    ASSERT_EQ(vantaline::appLocalizedLanguage(), "ar");
    auto screen = openCareTeamFromTheMoreMenu();
    ASSERT_TRUE(screen);
    screen->tableView->scrollToRow(platform::ui::IndexPath{0, 1},
                                   platform::ui::TableViewScrollPosition::top, false);
    app().settle();
    ASSERT_TRUE(row(*screen, 1));
    ASSERT_TRUE(app().tap(row(*screen, 1)->vitalOptionButtonOutlet));
    app().advance(1.0);
    auto card = row(*screen, 1);
    ASSERT_TRUE(card && card->nameLabel->superview());
    card->layoutIfNeeded();
    const auto box = place(*card->nameLabel->superview());
    // The right inner edge of the card, 16 points in. It mirrors the left edge at which names and
    // captions start in a left-to-right language, and the checks that follow measure from it.
    const double inner = box.maxX() - 16;
    const auto name = place(*card->nameLabel);
    EXPECT_NEAR(name.maxX(), inner, 0.5) << "the name stands at the right";
    EXPECT_LT(place(*card->statusBackgroundView).maxX(), name.minX()) << "the badge left of it";
    EXPECT_NEAR(place(*card->labelsOfFrequencyAndVitalReportSection.front()).maxX(), inner, 0.5);
    const auto& remove = card->deleteButton->titleLabel();
    ASSERT_FALSE(remove->text().empty());
    EXPECT_NEAR(place(*remove).maxX(), inner, 0.5) << "Remove member at the right edge";
    ASSERT_EQ(card->tableView->numberOfRowsInSection(0), 3);
    // Each vital is checked, not just the first, since the rows are laid out one by one. The box
    // ends 4 points inside the inner edge and the title lies left of it, aligned to the right.
    for (int at = 0; at < 3; ++at) {
      auto vital = std::dynamic_pointer_cast<vantaline::FeatureTableViewCell>(
          card->tableView->cellForRow(platform::ui::IndexPath{0, at}));
      ASSERT_TRUE(vital);
      vital->layoutIfNeeded();
      const auto tick = place(*vital->boxImage);
      const auto title = place(*vital->title);
      SCOPED_TRACE(vital->title->text());
      EXPECT_GT(tick.minX(), title.maxX()) << "the box right of its title";
      EXPECT_NEAR(tick.maxX(), inner - 4, 0.5) << "at the card's right inner edge";
      EXPECT_EQ(vital->title->textAlignment(), platform::ui::TextAlignment::right);
    }
    ASSERT_TRUE(platform::ui::snapshot(*vantaline::AppDelegate::current()->window(),
                                       gallery(std::string("arabic-list-") + profile)));

    // The add-member form.
    screen->addCareTeamMemberAction();
    // The form is opened by calling the action on the care team and not by tapping, so the test
    // does not depend on where the bar button stands in this direction.
    settleRunLoop(app(), 2);
    auto form = std::dynamic_pointer_cast<vantaline::AddCareTeamMemberViewController>(topScreen());
    ASSERT_TRUE(form);
    auto member = std::dynamic_pointer_cast<vantaline::AddTeamMemberTableViewCell>(
        form->tableView->cellForRow(platform::ui::IndexPath{0, 0}));
    ASSERT_TRUE(member);
    member->layoutIfNeeded();
    EXPECT_NEAR(place(*member->emailCaption).maxX(), place(*member->emailTextField).maxX(), 0.5)
        << "the caption over its field's right end";
    auto frequency = std::dynamic_pointer_cast<vantaline::CareTeamReportFrequencyType>(
        form->tableView->headerViewForSection(
            vantaline::AddCareTeamMemberViewController::frequency));
    ASSERT_TRUE(frequency && frequency->typeButtonOutlet);
    const auto choice = place(*frequency->typeButtonOutlet);
    // Caption and box have changed sides: the box now starts 16 points from the left of its
    // header, and its arrow lies in the left half, where the text of a right-to-left choice ends.
    EXPECT_NEAR(choice.minX(), place(*frequency).minX() + 16, 0.5) << "the box at the left";
    EXPECT_LT(place(*frequency->arrowImage).maxX(), choice.midX()) << "its arrow at its left end";
    ASSERT_TRUE(platform::ui::snapshot(*vantaline::AppDelegate::current()->window(),
                                       gallery(std::string("arabic-add-member-") + profile)));
    screen->navigationController()->popViewController(false);
    settleRunLoop(app(), 1);

    // The send-report screen.
    screen->sendReportNowAction();
    settleRunLoop(app(), 2);
    auto report =
        std::dynamic_pointer_cast<vantaline::CareTeamSendReportViewController>(topScreen());
    ASSERT_TRUE(report && report->cell);
    auto& period = *report->cell;
    const auto from = place(*period.fromDateField);
    const auto to = place(*period.toDateField);
    // The whole from field has to be right of the whole to field, so the period reads from right
    // to left without the two overlapping.
    EXPECT_GT(from.minX(), to.maxX()) << "the from date at the right";
    EXPECT_NEAR(place(*period.fromLabel).maxX(), from.maxX(), 0.5);
    EXPECT_EQ(period.fromLabel->textAlignment(), platform::ui::TextAlignment::right);
    // The same checks run for both fields, each paired with its own calendar button, so that a
    // button attached to the wrong field would be caught by its position.
    for (const auto& [field, button] : {std::pair{period.fromDateField, period.fromDateButton},
                                        std::pair{period.toDateField, period.toDateButton}}) {
      const auto frame = place(*field);
      const auto calendar = place(*button);
      EXPECT_NEAR(calendar.minX(), frame.minX(), 0.5) << "the calendar at the field's left end";
      // The date is aligned to the right, so its left end is the field's right edge less the
      // padding and the width of the text. The button has to end before that point, or it would
      // cover the first digits.
      const double text = vantaline::themedviews::textWidth(field->text(), field->font());
      EXPECT_LE(calendar.maxX(), frame.maxX() - report->viewModel.textPadding - text)
          << "clear of the date " << field->text();
    }
    ASSERT_TRUE(platform::ui::snapshot(*vantaline::AppDelegate::current()->window(),
                                       gallery(std::string("arabic-send-report-") + profile)));

    // The recipients: the approved member's name whole, right of it the check box.
    ASSERT_TRUE(app().tap(report->selectRecipientsButton));
    settleRunLoop(app(), 2);
    auto recipients =
        std::dynamic_pointer_cast<vantaline::SelectRecipientsViewController>(topScreen());
    ASSERT_TRUE(recipients);
    // The row is selected before it is measured, so the check box is looked at in its ticked
    // state.
    ASSERT_TRUE(app().selectRow(recipients->tableView, platform::ui::IndexPath{0, 0}));
    app().settle();
    auto recipient = std::dynamic_pointer_cast<vantaline::RecipientsSelectionCell>(
        recipients->tableView->cellForRow(platform::ui::IndexPath{0, 0}));
    ASSERT_TRUE(recipient);
    recipient->layoutIfNeeded();
    // The box is 16 points from the right edge of the row and the name left of it. The name's
    // label must also be as wide as its text in the same font, so it is not cut to make room for
    // the box.
    const auto line = place(*recipient);
    const auto named = place(*recipient->nameLabel);
    EXPECT_EQ(recipient->nameLabel->text(), "Dr Alan Brooks");
    EXPECT_NEAR(place(*recipient->checkBox).maxX(), line.maxX() - 16, 0.5);
    EXPECT_LT(named.maxX(), place(*recipient->checkBox).minX());
    EXPECT_GE(named.minX(), line.minX() + 16) << "the name inside the row";
    EXPECT_GE(named.width(),
              vantaline::themedviews::textWidth("Dr Alan Brooks", recipient->nameLabel->font()))
        << "the name whole";
    EXPECT_EQ(recipient->nameLabel->textAlignment(), platform::ui::TextAlignment::right);
    ASSERT_TRUE(platform::ui::snapshot(*vantaline::AppDelegate::current()->window(),
                                       gallery(std::string("arabic-recipients-") + profile)));
    // The send report and the recipients both lie above the care team and are left in one step, so
    // that the tutorial is opened from the care team itself.
    screen->navigationController()->popToViewController(screen.get(), false);
    settleRunLoop(app(), 1);

    // The walk-through: its title at the right, Cancel at the left.
    screen->tellMeMore();
    settleRunLoop(app(), 2);
    auto tutorial =
        std::dynamic_pointer_cast<vantaline::CareTeamTutorialViewController>(topScreen());
    ASSERT_TRUE(tutorial);
    // The right edge of the tutorial's view is used as the width, so both distances are measured
    // on the same screen: the title ends 16 points from the right, and the word on the button
    // starts 16 points from the left.
    const double width = place(*tutorial->view()).maxX();
    EXPECT_NEAR(place(*tutorial->titleLabel).maxX(), width - 16, 0.5);
    const auto& cancel = tutorial->cancelButton->titleLabel();
    ASSERT_FALSE(cancel->text().empty());
    EXPECT_NEAR(place(*cancel).minX(), 16, 0.5) << "Cancel against the left side";
    // The tutorial is closed before the round ends, so the next profile does not begin with a
    // screen still presented.
    tutorial->cancelButtonAction();
    settleRunLoop(app(), 1);
  }
}

}  // namespace
}  // namespace apptest
