// The user manuals list of the help section, pushed from its scene in the app as `vantaline`
// starts it: the region's manuals in name order under the header text, each row's buttons by
// the documents the manual has (hidden ones collapsed, also after reuse), the documents opened
// online with the country and language filled in, the no-connection text offline, and the
// night-time monitor's usage instructions pushed as from the user manual.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/AppLanguage.h"
#include "network/ErrorCodeTable.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "rewards/UserManualViewController.h"
#include "screen/BaseViewController.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "tests/HelpScreensTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "vitals/sleep/DuskletUsageInstructionsViewController.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::localized;
using vantaline::UserManual;
using vantaline::UserManualKind;
using vantaline::UserManualTableViewCell;
using vantaline::UserManualViewController;

// Checks the manuals list from three sides: the pushed screen in the running app, a table cell on
// its own, and the manager that filters entries and builds addresses. The catalogue and the region
// settings come from the resource root, and the country from the signed-in profile, so a test that
// needs its own catalogue or language sets it before open(). Opened addresses are read back from
// the shared application object. Because that object, the user defaults, the managers and the
// default layout direction are shared, the order of set-up steps matters throughout.
class UserManualScreenTest : public HelpScreensTest {
 protected:
  // The started app with a signed-in user of `country`; the list pushed from its scene.
  std::shared_ptr<UserManualViewController> open(const std::string& country = "US") {
    // Declares https as openable before anything is tapped, since the tests later look for https
    // addresses among the opened ones.
    platform::ui::Application::shared().setOpenableSchemes({"https"});
    launchSignedIn(country, "manuals@example.com");
    auto screen = platform::ui::Storyboard::named("Help")->instantiate<UserManualViewController>(
        "UserManualViewController");
    // A fatal assertion cannot be used in a function that returns a value, so a failure is
    // recorded here and the callers assert on the returned pointer.
    EXPECT_TRUE(screen);
    if (screen)
      show(screen);
    return screen;
  }
  // A catalogue of the test's own beside the shipped resources.
  void useCatalogue(const std::string& json) {
    // The edit function is empty, so the region settings stay as shipped and the catalogue written
    // next is what differs.
    folder_ = shippedResourcesWithRegion("manuals", [](Dictionary&) {}, {"UserManual.json"});
    ASSERT_TRUE(platform::files::writeTextAtomically(folder_ / "UserManual.json", json));
    // Switched over once the catalogue is in place. Callers do this before open(), so that the
    // list is built from the new file.
    platform::Bundle::setResourceRoot(folder_);
  }
  // Gives null when there is no cell at the row or it is of another type, so callers assert on the
  // result before using it.
  static std::shared_ptr<UserManualTableViewCell> row(UserManualViewController& screen, int index) {
    return std::dynamic_pointer_cast<UserManualTableViewCell>(
        screen.tableView->cellForRow(platform::ui::IndexPath{0, index}));
  }
  // Builds an entry straight from its keys, so a case can leave out documents without needing a
  // catalogue file.
  static UserManual manual(const Dictionary& entry) { return UserManual(entry); }
};

TEST_F(UserManualScreenTest, TheRegionsManualsStandInNameOrderWithTheirButtons) {
  auto screen = open();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->title(), localized("help_options_user_manual_title"));
  std::vector<std::string> names;
  for (const auto& m : screen->viewModel.userManualList)
    names.push_back(m.deviceName);
  // The order here also fixes the rows used below: 0 is the combined monitor, 1 the oxygen monitor
  // and 2 the recorder.
  EXPECT_EQ(names, (std::vector<std::string>{"Blood pressure monitor with ECG",
                                             "Night-time oxygen monitor", "Personal ECG recorder"}))
      << "the North-American entries only, by name";
  // The label is looked up as the first subview of the header, so a view added before it would
  // break the cast below.
  ASSERT_TRUE(screen->tableView->tableHeaderView);
  auto header = std::dynamic_pointer_cast<platform::ui::Label>(
      screen->tableView->tableHeaderView->subviews().at(0));
  ASSERT_TRUE(header);
  EXPECT_EQ(header->text(), localized("def_user_manual_and_pdf_info_message"));
  EXPECT_EQ(header->frame().minX(), 16);
  EXPECT_EQ(header->frame().minY(), 8);

  auto combined = row(*screen, 0);
  auto oxygen = row(*screen, 1);
  auto recorder = row(*screen, 2);
  ASSERT_TRUE(combined && oxygen && recorder);
  EXPECT_EQ(combined->deviceModelName->text(), "Blood pressure monitor with ECG");
  EXPECT_FALSE(combined->deviceManualButton->isHidden());
  EXPECT_FALSE(combined->appManualButton->isHidden());
  EXPECT_TRUE(combined->instructionManualButton->isHidden());
  EXPECT_TRUE(combined->deviceDescriptionView->isHidden());
  EXPECT_GT(combined->appManualButton->frame().minX(), combined->deviceManualButton->frame().maxX())
      << "the app manual beside the device manual";

  // The description text belongs to this row, while the combined monitor's row keeps that view
  // hidden. It is also the row with an instructions button.
  EXPECT_FALSE(oxygen->deviceDescriptionView->isHidden());
  EXPECT_EQ(oxygen->deviceDescription->text(), localized("user_manual_sleep_monitor_disclaimer"));
  EXPECT_FALSE(oxygen->instructionManualButton->isHidden());

  // Only the device manual: the other two hidden, their spaces collapsed.
  EXPECT_FALSE(recorder->deviceManualButton->isHidden());
  EXPECT_TRUE(recorder->appManualButton->isHidden());
  EXPECT_TRUE(recorder->instructionManualButton->isHidden());
  // Hiding a button does not free its space by itself, so the width and the leading gaps are
  // checked to be zero as well.
  EXPECT_EQ(recorder->appManualWidthConstraint->constant(), 0);
  EXPECT_EQ(recorder->appManualLeadingConstraint->constant(), 0);
  EXPECT_EQ(recorder->instructionManualLeadingConstraint->constant(), 0);

  // Link-blue document titles, a dark grey header.
  const auto title =
      combined->deviceManualButton->attributedTitleForState(platform::ui::ControlState::normal);
  ASSERT_TRUE(title);
  EXPECT_EQ(title->string(), localized("user_manual_device_manual_button_title"));
  // Asserted first because the next check reads the first run, which an empty list would not have.
  ASSERT_FALSE(title->runs().empty());
  EXPECT_EQ(title->runs()[0].attributes.foregroundColor,
            std::optional(vantaline::colorFromHexString("#0168B5", 1)));
  EXPECT_EQ(header->textColor(), platform::graphics::Color::white(1.0 / 3));

  // Also writes a picture of the screen to the gallery. A failed write fails the test with the
  // reason.
  auto written = platform::ui::snapshot(gallery("UserManuals-list"));
  EXPECT_TRUE(written) << written.error().description();
}

TEST_F(UserManualScreenTest, AMissingDeviceManualCollapsesItsButtonAndReuseKeepsTheSpaces) {
  // The cell is made without a table, so the test controls when it is configured and laid out.
  auto self = std::make_shared<UserManualTableViewCell>();
  self->configure(manual({{"DEVICE_NAME", Value("App only")},
                          {"APP_MANUAL", Value("https://m/COUNTRY_CODE/app.pdf")}}));
  EXPECT_TRUE(self->deviceManualButton->isHidden());
  EXPECT_EQ(self->deviceManualButtonWidthConstraint->constant(), 0);
  // The zero width and the negative gap work together: after layout the app manual starts at the
  // cell's margin, where the device manual would have been.
  EXPECT_EQ(self->deviceManualLeadingConstraint->constant(), -8);
  // Outside a table nothing gives the cell a size, so the frame is set and layout forced before
  // button positions are read.
  self->setFrame(platform::ui::Rect(0, 0, 375, 120));
  self->layoutIfNeeded();
  EXPECT_EQ(self->appManualButton->frame().minX(), UserManualTableViewCell::margin)
      << "the app manual moves to the leading side";

  // Reused for a manual with every document: visible again, the spaces stay collapsed.
  self->configure(manual({{"DEVICE_NAME", Value("All")},
                          {"DEVICE_MANUAL", Value(Dictionary{{"PROD", Value("https://d")}})},
                          {"APP_MANUAL", Value("https://a")},
                          {"USAGE_INSTRUCTION_SCREEN", Value("X")}}));
  EXPECT_FALSE(self->deviceManualButton->isHidden());
  EXPECT_FALSE(self->appManualButton->isHidden());
  EXPECT_EQ(self->deviceManualButtonWidthConstraint->constant(), 0);
  EXPECT_EQ(self->deviceManualLeadingConstraint->constant(), -8);
}

// In Arabic the document links run from the right: the device manual at the right edge, the app
// manual to its left.
TEST_F(UserManualScreenTest, TheDocumentLinksRunFromTheLeadingSide) {
  for (const bool rightToLeft : {false, true}) {
    SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
    // This default is shared by all views, so it is set before the cell is created and put back
    // after the loop. Otherwise later tests would run with the last direction, right to left.
    platform::ui::View::setDefaultSemanticContentAttribute(
        rightToLeft ? platform::ui::SemanticContentAttribute::forceRightToLeft
                    : platform::ui::SemanticContentAttribute::unspecified);
    auto cell = std::make_shared<UserManualTableViewCell>();
    cell->configure(manual({{"DEVICE_NAME", Value("Both")},
                            {"DEVICE_MANUAL", Value(Dictionary{{"PROD", Value("https://d")}})},
                            {"APP_MANUAL", Value("https://a")}}));
    cell->setFrame(platform::ui::Rect(0, 0, 375, 120));
    cell->layoutIfNeeded();
    const auto device = cell->deviceManualButton->frame();
    const auto appLink = cell->appManualButton->frame();
    const double margin = UserManualTableViewCell::margin;
    if (rightToLeft) {
      // Mirrored about the cell's width of 375: the margin is now measured from the right edge,
      // and the app manual must end before the device manual begins.
      EXPECT_DOUBLE_EQ(device.maxX(), 375 - margin);
      EXPECT_LT(appLink.maxX(), device.minX());
    } else {
      EXPECT_DOUBLE_EQ(device.minX(), margin);
      EXPECT_GT(appLink.minX(), device.maxX());
    }
  }
  // Undoes the right-to-left setting of the last pass.
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::unspecified);
}

TEST_F(UserManualScreenTest, TheButtonRowIsAsTallAsTheTallestTitlePlusTen) {
  auto self = std::make_shared<UserManualTableViewCell>();
  self->configure(manual({{"DEVICE_NAME", Value("Tall")}}));
  // Changed after configure() has run, so the row height below must come from the titles as they
  // are now, not from a value kept since then.
  self->appManualButton->titleLabel()->setText("A title\nthat takes\nthree lines");
  // The width is fixed to the button's and the height is practically unlimited, so the result is
  // the full height of the wrapped title.
  const double tall =
      self->appManualButton->titleLabel()
          ->sizeThatFits(platform::ui::Size(UserManualTableViewCell::buttonWidth, 1e6))
          .height;
  const double shortOne =
      self->deviceManualButton->titleLabel()
          ->sizeThatFits(platform::ui::Size(UserManualTableViewCell::buttonWidth, 1e6))
          .height;
  // If both titles were equally tall, the next two checks could not tell the tallest title from
  // the button's own.
  ASSERT_GT(tall, shortOne);
  EXPECT_DOUBLE_EQ(self->buttonRowHeight(), tall + 10);
  // The button's own constraint follows its own title. With titles of 60 and 20 points, say, the
  // row would be 70 tall and this constraint 30.
  EXPECT_DOUBLE_EQ(self->deviceManualHeightConstraint->constant(), shortOne + 10);
}

TEST_F(UserManualScreenTest, ADocumentOpensOnlineAndOfflineTheNoConnectionTextShows) {
  auto screen = open();
  ASSERT_TRUE(screen);
  auto combined = row(*screen, 0);
  ASSERT_TRUE(combined);
  // The address ends in the time in whole seconds, so the time is read before the tap and must
  // still be the same second when the address is built.
  const auto now = static_cast<int64_t>(platform::Date::now().timeIntervalSince1970);
  ASSERT_TRUE(app().tap(combined->deviceManualButton));
  // Lets the work started by the tap finish before the opened addresses are read.
  settleRunLoop(app(), 1);
  ASSERT_EQ(platform::ui::Application::shared().openedURLs().size(), 1u);
  EXPECT_EQ(platform::ui::Application::shared().openedURLs().back(),
            "https://www.tandry.example/manuals/us/en-us/combined-monitor.pdf?timestamp=" +
                std::to_string(now));

  setOnline(false);
  ASSERT_TRUE(app().tap(combined->appManualButton));
  settleRunLoop(app(), 1);
  // The count is still one from the online tap, so the offline tap opened nothing.
  EXPECT_EQ(platform::ui::Application::shared().openedURLs().size(), 1u);
  const auto codes = vantaline::loadErrorCodeTable();
  // Checked first because at() throws on a missing key. The table turns the code into a
  // localization key, and localized() turns that into the text shown.
  ASSERT_TRUE(codes.count("NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER"));
  EXPECT_EQ(alertMessage(), std::optional<std::string>(
                                localized(codes.at("NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER"))));
}

TEST_F(UserManualScreenTest, TheUsageInstructionsArePushedOnlyForTheNightTimeMonitor) {
  // The three entries differ in name and in the screen they ask for. The names A, B and C fix the
  // rows, so row 0 is the one with the supported screen.
  useCatalogue(R"([
    {"DEVICE_TYPE": "OTHERS", "DEVICE_ID": ["0", "768"], "DEVICE_NAME": "A", "DEVICE_REGION": ["NA"], "USAGE_INSTRUCTION_SCREEN": "DuskletUsageInstructionsViewController"},
    {"DEVICE_TYPE": "OTHERS", "DEVICE_ID": ["0", "768"], "DEVICE_NAME": "B", "DEVICE_REGION": ["NA"], "USAGE_INSTRUCTION_SCREEN": "NoSuchScreen"},
    {"DEVICE_TYPE": "OTHERS", "DEVICE_ID": ["0", "768"], "DEVICE_NAME": "C", "DEVICE_REGION": ["NA"], "USAGE_INSTRUCTION_SCREEN": "LicenseViewController"}
  ])");
  auto screen = open();
  ASSERT_TRUE(screen);
  ASSERT_EQ(screen->viewModel.userManualList.size(), 3u);
  // Row 1 names a screen that does not exist and row 2 names a different screen. Both must leave
  // the list on top of the navigation stack.
  for (int index : {1, 2}) {
    auto cell = row(*screen, index);
    ASSERT_TRUE(cell);
    cell->instructionManualButtonPressed();
    settleRunLoop(app(), 1);
    EXPECT_EQ(navigation_->topViewController(), screen) << "row " << index << " shows nothing";
  }
  auto cell = row(*screen, 0);
  ASSERT_TRUE(cell);
  ASSERT_TRUE(app().tap(cell->instructionManualButton));
  settleRunLoop(app(), 1);
  auto instructions = std::dynamic_pointer_cast<vantaline::DuskletUsageInstructionsViewController>(
      navigation_->topViewController());
  ASSERT_TRUE(instructions);
  // The pushed screen is told where it was opened from, so the flag has to be set by the time it
  // is on top.
  EXPECT_TRUE(instructions->viewModel.isFromHelpUserManual);
}

TEST_F(UserManualScreenTest, AnAddressHasItsCountryAndLanguageEscapedAndOpensOnlyOverHttp) {
  // The ampersand would change the meaning of an address if it were inserted as it is. The country
  // is lowercased and escaped, so "U&S" becomes "u%26s".
  signIn("manuals@example.com", "0a1b", [](vantaline::UserProfile& p) { p.setCountry("U&S"); });
  auto& manuals = vantaline::UserManualsManager::shared();
  const auto address = manuals.manualURL(
      manual({{"DEVICE_MANUAL",
               Value(Dictionary{{"PROD", Value("https://m/COUNTRY_CODE/APP_LOCALE")}})}}),
      UserManualKind::deviceManual);
  ASSERT_TRUE(address);
  // The part from the question mark on holds the changing timestamp, so it is cut off before
  // comparing.
  EXPECT_EQ(address->substr(0, address->find('?')), "https://m/u%26s/en-us");
  // The scheme decides here: these templates contain the country placeholder like a valid one, yet
  // no address is returned.
  EXPECT_FALSE(
      manuals.manualURL(manual({{"APP_MANUAL", Value("javascript:alert(1)//COUNTRY_CODE")}}),
                        UserManualKind::appManual));
  EXPECT_FALSE(manuals.manualURL(manual({{"APP_MANUAL", Value("file:///etc/COUNTRY_CODE")}}),
                                 UserManualKind::appManual));
  EXPECT_FALSE(manuals.manualURL(manual({}), UserManualKind::cautions)) << "no template";
  EXPECT_FALSE(manuals.manualURL(std::nullopt, UserManualKind::deviceManual));
  // Signing in again replaces the profile's country with an empty one. The template below has no
  // placeholder to fill, and still no address is built.
  signIn("manuals@example.com", "0a1b", [](vantaline::UserProfile& p) { p.setCountry(""); });
  EXPECT_FALSE(
      manuals.manualURL(manual({{"APP_MANUAL", Value("https://a")}}), UserManualKind::appManual))
      << "no address without a profile country";
}

TEST_F(UserManualScreenTest, AnEntryIsOfferedOnlyForADeviceTheRegionSupports) {
  using Lists = std::vector<std::vector<std::string>>;
  struct Case {
    const char* what;
    std::string type;
    std::vector<std::string> ids;
    std::vector<std::string> ecg;
    Lists devices;
    bool supported;
  };
  // For OTHERS, both ids must occur together in one device list, in whatever order and beside
  // other ids. For EKG, the second id is looked up in the ECG list and the device lists do not
  // help: {"a","b"} passes with "b" listed and fails with "c", even though a device list holds
  // both. A single id fails although it is listed, and an unknown type fails even when its ids
  // match.
  const std::vector<Case> cases = {
      {"both ids in one list, either order, among others",
       "OTHERS",
       {"0", "593"},
       {},
       {{"593", "7", "0"}},
       true},
      {"the ids in two lists", "OTHERS", {"0", "593"}, {}, {{"0"}, {"593"}}, false},
      {"the second ECG id", "EKG", {"a", "b"}, {"b"}, {}, true},
      {"no ECG id listed", "EKG", {"a", "b"}, {"c"}, {{"a", "b"}}, false},
      {"one ECG id", "EKG", {"a"}, {"a"}, {}, false},
      {"no ids", "OTHERS", {}, {}, {{}}, false},
      {"another type", "WATCH", {"0", "593"}, {"0"}, {{"0", "593"}}, false},
  };
  for (const auto& c : cases) {
    // Type and ids are set directly and the region's lists are passed as arguments, so these cases
    // do not depend on the loaded region settings.
    UserManual entry(Dictionary{});
    entry.deviceType = c.type;
    entry.deviceIDs = c.ids;
    EXPECT_EQ(vantaline::UserManualsManager::isSupported(entry, c.ecg, c.devices), c.supported)
        << c.what;
  }
}

TEST_F(UserManualScreenTest, TheListKeepsSupportedManualsOfTheRegionInCaselessNameOrder) {
  // "Unsupported" has an id the region lacks and "Elsewhere" belongs to another region, so both
  // drop out. The last entry is of the EKG type, which shows that the two types are sorted into
  // one list.
  useCatalogue(R"([
    {"DEVICE_TYPE": "OTHERS", "DEVICE_ID": ["0", "512"], "DEVICE_NAME": "beta", "DEVICE_REGION": ["NA"]},
    {"DEVICE_TYPE": "OTHERS", "DEVICE_ID": ["0", "512"], "DEVICE_NAME": "Alpha", "DEVICE_REGION": ["NA"]},
    {"DEVICE_TYPE": "OTHERS", "DEVICE_ID": ["0", "999"], "DEVICE_NAME": "Unsupported", "DEVICE_REGION": ["NA"]},
    {"DEVICE_TYPE": "OTHERS", "DEVICE_ID": ["0", "512"], "DEVICE_NAME": "ALPHA", "DEVICE_REGION": ["NA"]},
    {"DEVICE_TYPE": "OTHERS", "DEVICE_ID": ["0", "512"], "DEVICE_NAME": "Elsewhere", "DEVICE_REGION": ["EU"]},
    {"DEVICE_TYPE": "EKG", "DEVICE_ID": ["KVQDeviceTypeMobile", "x"], "DEVICE_NAME": "alpha", "DEVICE_REGION": ["NA"]}
  ])");
  auto screen = open();
  ASSERT_TRUE(screen);
  std::vector<std::string> names;
  for (const auto& m : screen->viewModel.userManualList)
    names.push_back(m.deviceName);
  // The three spellings of alpha are equal without case and keep their catalogue order, while beta
  // moves from first to last. A sort that respects case would put ALPHA before Alpha.
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "ALPHA", "alpha", "beta"}));

  // The catalogue is read again per call; a region without a devices section supports nothing.
  folder_ = shippedResourcesWithRegion(
      "manuals", [](Dictionary& region) { region.erase("DEVICES_CONFIGURATION"); });
  platform::Bundle::setResourceRoot(folder_);
  // The new root has no effect on settings loaded earlier, so they are loaded again before the
  // manuals are asked for.
  vantaline::RegionSettingsManager::shared().loadRegionSettings("US");
  EXPECT_TRUE(vantaline::UserManualsManager::shared().userManuals().empty());
}

TEST_F(UserManualScreenTest, AGermanUserOpensTheManualInTheCountryAndLanguageOfTheApp) {
  // Saved before open(), so the app already starts in German.
  platform::UserDefaults::standard()->setObject(Value("de-DE"), vantaline::appLanguageDefaultsKey);
  auto screen = open("DE");
  ASSERT_TRUE(screen);
  ASSERT_FALSE(screen->viewModel.userManualList.empty());
  // The entry is recognized by its device ids, which do not depend on the language of the name.
  EXPECT_EQ(screen->viewModel.userManualList[0].deviceIDs, (std::vector<std::string>{"0", "593"}))
      << "the international combined monitor";
  auto combined = row(*screen, 0);
  ASSERT_TRUE(combined);
  const auto now = static_cast<int64_t>(platform::Date::now().timeIntervalSince1970);
  ASSERT_TRUE(app().tap(combined->deviceManualButton));
  settleRunLoop(app(), 1);
  ASSERT_EQ(platform::ui::Application::shared().openedURLs().size(), 1u);
  EXPECT_EQ(platform::ui::Application::shared().openedURLs().back(),
            "https://www.tandry.example/manuals/de/de-de/combined-monitor.pdf?timestamp=" +
                std::to_string(now));

  // The document languages: the region's fallback for a language it lacks; the cautions by the
  // manual's own locales, compared without case with the saved app language.
  struct Case {
    const char* saved;
    UserManualKind kind;
    std::vector<std::string> locales;
    const char* expected;
  };
  // With "ja" the device manual falls back to en-us, while de-DE is used as it is. For the
  // cautions "IT-it" matches the entry's "it-IT" and gives it-it. German is not among the entry's
  // locales, so the entry's own fallback fr-FR is used, although the region does offer German. An
  // empty locale list leads to the same fallback.
  const std::vector<Case> cases = {
      {"ja", UserManualKind::deviceManual, {}, "https://m/de/en-us"},
      {"de-DE", UserManualKind::appManual, {}, "https://m/de/de-de"},
      {"IT-it", UserManualKind::cautions, {"en-US", "it-IT"}, "https://m/de/it-it"},
      {"de-DE", UserManualKind::cautions, {"en-US", "it-IT"}, "https://m/de/fr-fr"},
      {"de-DE", UserManualKind::cautions, {}, "https://m/de/fr-fr"},
  };
  const Value address("https://m/COUNTRY_CODE/APP_LOCALE");
  for (const auto& c : cases) {
    // The language changes while the app is running, so the address must be built from the saved
    // value at the time of the call.
    platform::UserDefaults::standard()->setObject(Value(c.saved),
                                                  vantaline::appLanguageDefaultsKey);
    // The same template stands under all three documents, so a difference in the result comes from
    // the language rule of the kind. The device manual and the cautions are nested under PROD,
    // while the app manual is a plain text.
    Dictionary entry{{"DEVICE_MANUAL", Value(Dictionary{{"PROD", address}})},
                     {"APP_MANUAL", address},
                     {"CAUTIONS", Value(Dictionary{{"PROD", address}})},
                     {"FALLBACK_LOCALE", Value("fr-FR")}};
    platform::Array locales;
    for (const auto& locale : c.locales)
      locales.push_back(Value(locale));
    entry.set("SUPPORTED_LOCALES", Value(locales));
    const auto url = vantaline::UserManualsManager::shared().manualURL(manual(entry), c.kind);
    ASSERT_TRUE(url) << c.saved;
    EXPECT_EQ(url->substr(0, url->find('?')), c.expected) << c.saved;
  }
}

TEST_F(UserManualScreenTest, TheCombinedMonitorsTemplateIsTheSelectedRegionsEntry) {
  // Both entries list EU, so the region alone does not settle which one Germany gets. They differ
  // in their second device id and in the template, which shows the one chosen.
  useCatalogue(R"([
    {"DEVICE_TYPE": "OTHERS", "DEVICE_ID": ["0", "337"], "DEVICE_NAME": "M", "DEVICE_REGION": ["NA", "EU"], "DEVICE_MANUAL": {"PROD": "https://m/na/COUNTRY_CODE"}},
    {"DEVICE_TYPE": "OTHERS", "DEVICE_ID": ["0", "593"], "DEVICE_NAME": "M", "DEVICE_REGION": ["EU"], "DEVICE_MANUAL": {"PROD": "https://m/eu/COUNTRY_CODE"}}
  ])");
  // Called to start the app with a signed-in user; the screen itself is not used further.
  ASSERT_TRUE(open());
  struct Case {
    const char* country;
    std::optional<std::string> expected;
  };
  // The placeholder stays in the expected text because the template is returned unfilled. For
  // Japan neither entry applies, so there is no value.
  for (const Case& c : {Case{"US", "https://m/na/COUNTRY_CODE"},
                        Case{"DE", "https://m/eu/COUNTRY_CODE"}, Case{"JP", std::nullopt}}) {
    // The selected country, the profile and the loaded region settings are all moved to the same
    // country before the template is read, so no pass mixes two regions.
    selectCountry(c.country);
    signIn("manuals@example.com", "0a1b-2c3d-4e5f",
           [&](vantaline::UserProfile& p) { p.setCountry(c.country); });
    vantaline::RegionSettingsManager::shared().loadRegionSettings(c.country);
    EXPECT_EQ(vantaline::UserManualsManager::shared().duetraDeviceManualTemplate(), c.expected)
        << c.country;
  }
}

}  // namespace
}  // namespace apptest
