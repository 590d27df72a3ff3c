// The choice of the older app's cloud data: the choice records' dictionary form and the option
// rows, the choice built from the ticks, its restoring and change test against stored choices, and
// the choice screen in add and settings mode in the app as `vantaline` starts it (composition
// root, web-service stand-in on loopback, virtual clock): taps, Next and Save, the upload and its
// refusal, the pictures build/app/gallery/HistoryDataMigrate-*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/TermsAndConditionsViewController.h"
#include "data/DataManager.h"
#include "data/UserDataMigrate.h"
#include "data/UserProfile.h"
#include "legal/TermsCells.h"
#include "migration/HistoryDataMigrateViewController.h"
#include "migration/TDMigratedPrivacyViewController.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "tests/AppTestSupport.h"
#include "tests/MigrationTestSupport.h"
#include "ui/CustomCheckBox.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/ThemedLabels.h"

namespace apptest::migrationchoice {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::HistoryDataMigrateViewController;
using vantaline::HistoryDataMigrateViewModel;
using vantaline::HistoryMigrateOption;
using vantaline::UserDataMigrate;

constexpr const char* kUser = "older.choice@example.com";

Dictionary part(int64_t bp, int64_t activity, int64_t weight) {
  return Dictionary{{"bp", bp}, {"activity", activity}, {"weight", weight}};
}

Dictionary choice(std::optional<Dictionary> history, std::optional<Dictionary> future) {
  Dictionary made;
  if (history)
    made.set("history", *history);
  if (future)
    made.set("future", *future);
  return made;
}

// A title row, then the data rows in the order given, ticked as given.
std::vector<HistoryMigrateOption> rows(const std::vector<int64_t>& order,
                                       const std::vector<int64_t>& ticked) {
  std::vector<HistoryMigrateOption> made(1);
  for (int64_t id : order) {
    HistoryMigrateOption option;
    option.id = id;
    option.userSelection = std::find(ticked.begin(), ticked.end(), id) != ticked.end();
    made.push_back(option);
  }
  return made;
}

// The records' dictionary form in both directions.
TEST(MigrationChoiceRecordsTest, TheDictionaryFormReadsIntegersOnlyAndWritesThePartsItHas) {
  struct Case {
    const char* name;
    Dictionary read;
    Dictionary written;
  };
  const std::vector<Case> cases{
      {"history only", choice(part(1, 0, 1), std::nullopt), choice(part(1, 0, 1), std::nullopt)},
      {"bp as text", choice(std::nullopt, Dictionary{{"bp", "1"}, {"weight", int64_t{1}}}),
       choice(std::nullopt, part(0, 0, 1))},
      {"all flags 0", choice(part(0, 0, 0), part(0, 0, 0)), choice(part(0, 0, 0), part(0, 0, 0))},
      {"parts of another type", Dictionary{{"history", "1"}, {"future", int64_t{1}}}, Dictionary{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Value(UserDataMigrate(c.read).dictionary()), Value(c.written));
  }
}

// One option entry: localised texts with the app name put in, missing fields at their defaults.
TEST(MigrationChoiceRecordsTest, AnOptionEntryTakesItsFieldsAndPutsTheAppNameIn) {
  const HistoryMigrateOption plain(Dictionary{
      {"title", "VELMO {AppName} records"}, {"description", "From {AppName}"}, {"type", "2"}});
  EXPECT_EQ(plain.title, std::optional<std::string>("Tandry records"));
  EXPECT_EQ(plain.description, std::optional<std::string>("From Tandry"));
  EXPECT_FALSE(plain.id) << "an entry without id is no data kind";
  EXPECT_EQ(plain.selected, std::optional<bool>(false));
  EXPECT_FALSE(plain.userSelection);
  EXPECT_EQ(plain.type, 0);

  const HistoryMigrateOption ticked(
      Dictionary{{"id", int64_t{3}}, {"selected", true}, {"key", "bp"}, {"isMandatory", true}});
  EXPECT_EQ(ticked.id, std::optional<int64_t>(3));
  EXPECT_TRUE(ticked.userSelection);
  EXPECT_EQ(ticked.key, std::optional<std::string>("bp"));
  EXPECT_TRUE(ticked.isMandatory);
  EXPECT_EQ(ticked.title, std::optional<std::string>(""));
}

class MigrationChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
  }
  void TearDown() override {
    setOnline(true);
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    standIn_.reset();
    harness_.reset();
  }
  platform::ui::AppHarness& app() { return *harness_; }
  // The top screen of the started app's window, and its navigation stack.
  std::shared_ptr<platform::ui::ViewController> shownTop() const {
    return delegate_ && delegate_->window() ? shownScreen(*delegate_->window()) : nullptr;
  }
  platform::ui::NavigationController* shownNavigation() const {
    auto shown = shownTop();
    return shown ? shown->navigationController() : nullptr;
  }

  // A signed-in user of the older app in the country with the stored choice given, the app
  // started as `vantaline` starts it.
  void launch(const std::string& country, std::optional<Dictionary> stored = std::nullopt) {
    delegate_ =
        launchOlderAppUser(app(), *standIn_, kUser, country, [&](vantaline::UserProfile& profile) {
          profile.setAppOrigin("TD");
          if (stored)
            profile.setTandrySync(UserDataMigrate(*stored));
        });
  }
  // Stores the choice (none: takes it away) in the signed-in user's profile.
  static void storeChoice(const std::optional<Dictionary>& stored) {
    auto profile = vantaline::UserProfile::fetch(kUser);
    ASSERT_TRUE(profile);
    vantaline::UserProfile copy(profile->detachedCopy());
    if (stored)
      copy.setTandrySync(UserDataMigrate(*stored));
    else
      copy.setEmbedded(vantaline::UserProfile::kTandrySync, std::nullopt);
    storeRecord(copy);
  }
  static std::optional<Dictionary> storedChoice() {
    auto profile = vantaline::UserProfile::fetch(kUser);
    return profile ? profile->tandrySyncDictionary() : std::nullopt;
  }

  // The choice screen pushed on the shown stack in the mode, as its openers push it.
  std::shared_ptr<HistoryDataMigrateViewController> open(vantaline::ViewType mode) {
    auto screen =
        platform::ui::Storyboard::named("Account")->instantiate<HistoryDataMigrateViewController>(
            "HistoryDataMigrateViewController");
    screen->viewType = mode;
    auto navigation = shownNavigation();
    EXPECT_TRUE(navigation) << "the start shows a navigation stack";
    if (navigation)
      navigation->pushViewController(screen, false);
    settleRunLoop(app(), 1);
    return screen;
  }
  static std::shared_ptr<vantaline::HistoryDataMigrateSelectionTableViewCell> row(
      HistoryDataMigrateViewController& screen,
      int64_t id) {
    for (const auto& cell : screen.historyTransferTableView->visibleCells())
      if (auto selection =
              std::dynamic_pointer_cast<vantaline::HistoryDataMigrateSelectionTableViewCell>(cell))
        if (selection->checkBox->tag() == id)
          return selection;
    return nullptr;
  }
  // Taps the navigation bar's button of that title.
  bool tapBar(const std::string& title) {
    auto* navigation = shownNavigation();
    if (!navigation)
      return false;
    for (const auto& button : navigation->navigationBar()->rightButtons())
      if (button->currentTitle() == title) {
        auto tapped = app().tap(button);
        if (!tapped)
          ADD_FAILURE() << title << ": " << tapped.error().description();
        app().settle();
        return static_cast<bool>(tapped);
      }
    ADD_FAILURE() << "no " << title << " on the navigation bar";
    return false;
  }
  void tick(HistoryDataMigrateViewController& screen, int64_t id) {
    auto cell = row(screen, id);
    ASSERT_TRUE(cell) << "no row " << id;
    auto tapped = app().tap(cell->checkBox);
    ASSERT_TRUE(tapped) << tapped.error().description();
    app().settle();
  }
  // The ids whose box shows ticked.
  static std::vector<int64_t> ticked(HistoryDataMigrateViewController& screen) {
    std::vector<int64_t> ids;
    for (int64_t id : {2, 3, 4, 5})
      if (auto cell = row(screen, id); cell && cell->checkBox->checked())
        ids.push_back(id);
    return ids;
  }
  std::optional<Dictionary> lastUserBody() const {
    return lastRequestBody(*standIn_, "POST", "/user");
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<vantaline::AppDelegate> delegate_;
};

// A German user of the older app generation signs in: the downloaded profile has the older app's
// origin, no choice yet and policies to accept; once they are accepted the choice screen asks in
// add mode, Next waits for a tick, blood pressure and Next send the choice inside the profile, the
// profile stores it and the first device follows.
TEST_F(MigrationChoiceTest, ASignInWithADownloadedOlderAppProfileAsksForTheChoice) {
  standIn_->addUser(kUser, "Older#Account-9");
  standIn_->updateProfile(kUser,
                          {{"appOrigin", "TD"},
                           {"country", "DE"},
                           {"locale", "en-US"},
                           {"forceAcceptTdPolicy", true},
                           {"tdPolicy", platform::Array{Value(Dictionary{{"v1", int64_t{0}}})}}});
  markTutorialsSeen();
  auto defaults = platform::UserDefaults::standard();
  defaults->setBool(true, "WelcomeScreenLoadedAcknowledgementKey");
  defaults->setBool(true, "isProfileSetupScreenVisited");
  vantaline::RegionSettingsManager::shared().saveCountrySelection("DE");
  delegate_ = vantaline::launchApplication();
  settleRunLoop(app());
  ASSERT_TRUE(signInOnTheSignInScreen(app(), kUser, "Older#Account-9"));
  settleRunLoop(app(), 10);
  auto downloaded = vantaline::UserProfile::fetch(kUser);
  ASSERT_TRUE(downloaded) << "the sign-in stored the downloaded profile";
  EXPECT_EQ(downloaded->appOrigin(), "TD");
  EXPECT_FALSE(downloaded->tandrySync());

  // The privacy screen, then the terms: the mandatory boxes ticked, Agree.
  auto privacy = std::dynamic_pointer_cast<vantaline::TDMigratedPrivacyViewController>(shownTop());
  ASSERT_TRUE(privacy) << shownTop()->className();
  auto tapped = app().tap(privacy->nextButton);
  ASSERT_TRUE(tapped) << tapped.error().description();
  settleRunLoop(app(), 2);
  auto terms = std::dynamic_pointer_cast<vantaline::TermsAndConditionsViewController>(shownTop());
  ASSERT_TRUE(terms) << shownTop()->className();
  ASSERT_TRUE(terms->viewModel->termsGroups);
  std::vector<int64_t> mandatory;
  for (const auto& group : *terms->viewModel->termsGroups)
    for (const auto& option : group->termsInfoList)
      if (option->isMandatory && option->id)
        mandatory.push_back(*option->id);
  ASSERT_FALSE(mandatory.empty());
  auto& table = *terms->termsTableView;
  for (int section = 0; section < table.numberOfSections(); ++section)
    for (int item = 0; item < table.numberOfRowsInSection(section); ++item) {
      table.scrollToRow({section, item}, platform::ui::TableViewScrollPosition::middle, false);
      app().settle();
      auto cell = std::dynamic_pointer_cast<vantaline::TermsTableViewCell>(
          table.cellForRow({section, item}));
      if (cell &&
          std::find(mandatory.begin(), mandatory.end(), cell->checkBox->tag()) != mandatory.end()) {
        ASSERT_TRUE(app().tap(cell->checkBox)) << "box " << cell->checkBox->tag();
      }
      app().settle();
    }
  EXPECT_TRUE(terms->agreeButton->isEnabled());
  tapped = app().tap(terms->agreeButton);
  ASSERT_TRUE(tapped) << tapped.error().description();
  settleRunLoop(app(), 10);

  auto screen = std::dynamic_pointer_cast<HistoryDataMigrateViewController>(shownTop());
  ASSERT_TRUE(screen) << shownTop()->className();
  EXPECT_EQ(screen->viewType, vantaline::ViewType::add);
  EXPECT_FALSE(screen->nextButton->isEnabled());
  EXPECT_DOUBLE_EQ(screen->nextButton->alpha(), 0.5);
  tick(*screen, 3);
  ASSERT_TRUE(app().tap(screen->nextButton));
  settleRunLoop(app(), 3);
  const Dictionary chosen = choice(part(1, 0, 0), part(1, 0, 0));
  auto body = lastUserBody();
  ASSERT_TRUE(body);
  EXPECT_EQ((*body)["tandrySync"], Value(chosen));
  EXPECT_EQ(storedChoice(), std::optional<Dictionary>(chosen));
  auto next = shownTop();
  ASSERT_TRUE(next);
  EXPECT_TRUE(next->storyboardIdentifier() == "PersonalDetailsViewController" ||
              next->storyboardIdentifier() == "PairingDeviceSelectionViewController")
      << next->storyboardIdentifier();
}

// The choice built from the ticks, in AS (activity for the history only) and elsewhere; all data
// wins over any other tick, whatever the rows' order.
TEST_F(MigrationChoiceTest, TheChoiceFollowsTheTicksAndTheRegion) {
  struct Case {
    const char* name;
    const char* country;
    std::vector<int64_t> order;
    std::vector<int64_t> ticks;
    Dictionary expected;
  };
  const std::vector<int64_t> file{2, 3, 4, 5};
  const std::vector<Case> cases{
      {"all data in AS", "JP", file, {2}, choice(part(1, 1, 1), part(1, 0, 1))},
      {"all data elsewhere", "DE", file, {2}, choice(part(1, 0, 1), part(1, 0, 1))},
      {"activity elsewhere", "DE", file, {5}, choice(part(0, 0, 0), part(0, 0, 0))},
      {"activity and weight in AS", "JP", file, {4, 5}, choice(part(0, 1, 1), part(0, 0, 1))},
      {"all data after blood pressure",
       "DE",
       {3, 5, 2, 4},
       {3, 2},
       choice(part(1, 0, 1), part(1, 0, 1))},
      {"all data before weight", "JP", file, {2, 4}, choice(part(1, 1, 1), part(1, 0, 1))},
      {"nothing", "DE", file, {}, choice(part(0, 0, 0), part(0, 0, 0))},
  };
  launch("DE");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vantaline::RegionSettingsManager::shared().setSelectedCountry(c.country);
    HistoryDataMigrateViewModel model;
    model.informationSyncItems = rows(c.order, c.ticks);
    EXPECT_EQ(Value(model.makeUserDataMigrate().dictionary()), Value(c.expected));
  }
}

// The ticks a stored choice restores, and whether the current ticks differ from it, with and
// without the parts the region needs.
TEST_F(MigrationChoiceTest, StoredChoicesRestoreTheirTicksAndTellAChange) {
  struct Case {
    const char* name;
    const char* country;
    std::optional<Dictionary> stored;
    std::vector<int64_t> restored;
    // A tick on this row afterwards counts as a change.
    int64_t changedBy;
    // Stored all data: a single kind's row restores unticked, yet compares with its stored flag.
    bool restoredDiffers = false;
  };
  const std::vector<Case> cases{
      {"none", "DE", std::nullopt, {}, 3},
      {"all data elsewhere", "DE", choice(std::nullopt, part(1, 0, 1)), {2}, 3, true},
      {"blood pressure elsewhere", "DE", choice(part(1, 0, 0), part(1, 0, 0)), {3}, 4},
      {"activity elsewhere never counts", "DE", choice(part(0, 1, 0), part(0, 0, 1)), {4}, 3},
      {"all data in AS", "JP", choice(part(1, 1, 1), part(1, 0, 1)), {2, 5}, 4, true},
      {"AS without activity is no all data", "JP", choice(part(1, 0, 1), part(1, 0, 1)), {3, 4}, 5},
      {"AS without history", "JP", choice(std::nullopt, part(1, 0, 1)), {}, 5},
  };
  launch("DE");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vantaline::RegionSettingsManager::shared().setSelectedCountry(c.country);
    storeChoice(c.stored);
    HistoryDataMigrateViewModel model;
    model.informationSyncItems = model.loadInformationSyncItems();
    ASSERT_EQ(model.informationSyncItems.size(), 5u) << "a title row and ids 2 to 5";
    EXPECT_FALSE(model.informationSyncItems.front().id);
    std::vector<int64_t> restored;
    for (const auto& option : model.informationSyncItems) {
      EXPECT_EQ(option.selected, std::optional<bool>(option.userSelection));
      if (option.userSelection)
        restored.push_back(*option.id);
    }
    EXPECT_EQ(restored, c.restored);
    EXPECT_EQ(model.hasSelectionChanged(), c.restoredDiffers);
    for (auto& option : model.informationSyncItems)
      if (option.id == c.changedBy)
        option.userSelection = !option.userSelection;
    EXPECT_TRUE(model.hasSelectionChanged());
  }
}

// Add mode: Next waits for a tick; blood pressure then all data leaves all data ticked, weight
// then unticks it; Next sends the choice inside the profile and the profile stores it.
TEST_F(MigrationChoiceTest, AddModeTicksAreExclusiveAndNextSendsTheChoice) {
  launch("DE");
  auto screen = open(vantaline::ViewType::add);
  ASSERT_TRUE(screen->historyTransferTableView);
  EXPECT_FALSE(screen->nextButton->isEnabled());
  EXPECT_DOUBLE_EQ(screen->nextButton->alpha(), 0.5);
  EXPECT_TRUE(screen->navigationItem().hidesBackButton);
  ASSERT_TRUE(screen->rightButton());
  EXPECT_EQ(screen->rightButton()->title, vantaline::localized("def_skip"));

  tick(*screen, 3);
  EXPECT_EQ(ticked(*screen), std::vector<int64_t>{3});
  EXPECT_TRUE(screen->nextButton->isEnabled());
  EXPECT_DOUBLE_EQ(screen->nextButton->alpha(), 1.0);
  tick(*screen, 2);
  EXPECT_EQ(ticked(*screen), std::vector<int64_t>{2});
  tick(*screen, 4);
  EXPECT_EQ(ticked(*screen), std::vector<int64_t>{4});
  // This app bears the older app's name: the text says which of the two the readings come from.
  auto heading = std::dynamic_pointer_cast<vantaline::HistoryDataMigrateTitleTableViewCell>(
      screen->historyTransferTableView->cellForRow({0, 0}));
  ASSERT_TRUE(heading);
  EXPECT_NE(heading->descriptionLabel->text().find("older Tandry app"), std::string::npos)
      << heading->descriptionLabel->text();
  galleryPicture(delegate_, "HistoryDataMigrate-Add.png");

  ASSERT_TRUE(app().tap(screen->nextButton));
  settleRunLoop(app(), 3);
  auto body = lastUserBody();
  ASSERT_TRUE(body);
  EXPECT_EQ((*body)["tandrySync"], Value(choice(part(0, 0, 1), part(0, 0, 1))));
  EXPECT_EQ(storedChoice(), std::optional<Dictionary>(choice(part(0, 0, 1), part(0, 0, 1))));
  auto top = shownTop();
  ASSERT_TRUE(top);
  EXPECT_TRUE(top->storyboardIdentifier() == "PersonalDetailsViewController" ||
              top->storyboardIdentifier() == "PairingDeviceSelectionViewController")
      << top->storyboardIdentifier();
}

// A refused or offline answer shows the error text, keeps the screen and its ticks and stores
// nothing; Skip then sends every flag 0 whatever was ticked.
TEST_F(MigrationChoiceTest, AFailedUploadKeepsTheScreenAndSkipSendsNothingChosen) {
  launch("DE");
  struct Case {
    const char* name;
    std::function<void(sim::WebServiceStandIn&)> fail;
    std::string message;
  };
  const std::vector<Case> cases{
      {"refused",
       [](sim::WebServiceStandIn& s) {
         s.addFault("/user", sim::WebServiceStandIn::Fault::withErrorCode("SERVER_ERROR", 500));
       },
       ""},
      {"offline", [](sim::WebServiceStandIn&) { setOnline(false); },
       vantaline::localized("def_error_no_internet")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto screen = open(vantaline::ViewType::add);
    tick(*screen, 3);
    c.fail(*standIn_);
    ASSERT_TRUE(app().tap(screen->nextButton));
    settleRunLoop(app(), 3);
    setOnline(true);
    standIn_->clearFaults();
    EXPECT_EQ(shownTop(), screen) << "the screen stays";
    EXPECT_EQ(ticked(*screen), std::vector<int64_t>{3}) << "the ticks stay";
    EXPECT_FALSE(storedChoice()) << "nothing is stored";
    auto message = alertMessage();
    ASSERT_TRUE(message) << "the error text is shown";
    if (!c.message.empty()) {
      EXPECT_EQ(*message, c.message);
    }
    EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(screen->view()))
        << "the overlay stops";
    ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("def_ok")));
    shownNavigation()->popViewController(false);
    settleRunLoop(app(), 1);
  }

  auto screen = open(vantaline::ViewType::add);
  tick(*screen, 2);
  ASSERT_TRUE(tapBar(vantaline::localized("def_skip")));
  settleRunLoop(app(), 3);
  auto body = lastUserBody();
  ASSERT_TRUE(body);
  EXPECT_EQ((*body)["tandrySync"], Value(choice(part(0, 0, 0), part(0, 0, 0))));
  EXPECT_EQ(storedChoice(), std::optional<Dictionary>(choice(part(0, 0, 0), part(0, 0, 0))));
}

// Settings mode in AS with the history's activity stored: Save starts disabled, the activity row
// is dimmed and takes no tap, all data keeps it ticked; Save sends the change and closes the
// screen. (Opened directly: the app and watch settings' row that opens it is built elsewhere.)
TEST_F(MigrationChoiceTest, SettingsModeLocksTheStoredActivityAndSavesAChange) {
  launch("JP", choice(part(1, 1, 0), part(1, 0, 0)));
  auto screen = open(vantaline::ViewType::edit);
  EXPECT_TRUE(screen->nextButton->isHidden());
  auto save = screen->rightButton();
  ASSERT_TRUE(save);
  EXPECT_EQ(save->title, vantaline::localized("def_save"));
  EXPECT_FALSE(save->isEnabled);
  EXPECT_EQ(ticked(*screen), (std::vector<int64_t>{3, 5}));
  auto activity = row(*screen, 5);
  ASSERT_TRUE(activity);
  EXPECT_DOUBLE_EQ(activity->alpha(), 0.5);
  (void)app().tap(activity->checkBox);
  app().settle();
  EXPECT_EQ(ticked(*screen), (std::vector<int64_t>{3, 5})) << "the activity row takes no tap";
  EXPECT_DOUBLE_EQ(row(*screen, 3)->alpha(), 1.0);
  auto title = std::dynamic_pointer_cast<vantaline::HistoryDataMigrateTitleTableViewCell>(
      screen->historyTransferTableView->cellForRow({0, 0}));
  ASSERT_TRUE(title);
  EXPECT_EQ(title->descriptionLabel->text(),
            vantaline::replacingAppNamePlaceholder(
                vantaline::localized("sso_migration_choose_data_settings")));
  EXPECT_EQ(title->descriptionLabel->text().find("{AppName}"), std::string::npos);
  EXPECT_NE(title->descriptionLabel->text().find("older Tandry app"), std::string::npos)
      << title->descriptionLabel->text();
  galleryPicture(delegate_, "HistoryDataMigrate-Settings.png");

  tick(*screen, 2);
  EXPECT_EQ(ticked(*screen), (std::vector<int64_t>{2, 5}));
  EXPECT_TRUE(save->isEnabled);
  const size_t depth = shownNavigation()->viewControllers().size();
  ASSERT_TRUE(tapBar(vantaline::localized("def_save")));
  settleRunLoop(app(), 3);
  auto body = lastUserBody();
  ASSERT_TRUE(body);
  EXPECT_EQ((*body)["tandrySync"], Value(choice(part(1, 1, 1), part(1, 0, 1))));
  EXPECT_EQ(storedChoice(), std::optional<Dictionary>(choice(part(1, 1, 1), part(1, 0, 1))));
  EXPECT_EQ(shownNavigation()->viewControllers().size(), depth - 1) << "the screen closes";
}

}  // namespace
}  // namespace apptest::migrationchoice
