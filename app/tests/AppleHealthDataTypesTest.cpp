// The linked-apps list's data: the region's drops of data-type sections, the files read (a file of
// another shape logged and left empty), the catalogue of other apps offered for the
// blood-pressure import, the rows' sharing badges, the section headers and rows the screen
// shows, and a missing font costing only its face.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "health/AppleHealthDataTypeCells.h"
#include "health/AppleHealthDataTypeViewModel.h"
#include "health/HealthAppManager.h"
#include "health/HealthScreenFonts.h"
#include "health/LinkedAppsViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/health/HealthStore.h"
#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "shell/AppClasses.h"
#include "tests/AnalyticsTestSupport.h"
#include "tests/AppTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"

namespace apptest::applehealthdatatypes {
namespace {

namespace fs = std::filesystem;
using platform::Array;
using platform::Dictionary;
using platform::Value;
using platform::health::AuthorizationStatus;
using platform::health::HealthStore;
using T = platform::health::SampleTypeIdentifier;
using vantaline::AppleHealthDataTypesTableCell;
using vantaline::AppleHealthDataTypeViewModel;
using vantaline::CustomSelectionAlertSource;
using vantaline::LinkedAppsViewController;
using vantaline::localized;

// A section with a single row, and with the id given: an integer, text, or no id key at all.
Dictionary section(std::optional<Value> id) {
  Dictionary entry{
      {"categories",
       Value(Array{Value(Dictionary{{"id", Value(int64_t{0})}, {"title", Value("x")}})})}};
  if (id)
    entry.set("id", *id);
  return entry;
}

// Reduces each section to its id so that whole lists can be compared. An id that is not an integer
// shows as "text" whatever it says, so the text "4" is not mistaken for the number 4.
std::vector<std::string> ids(const std::vector<Dictionary>& sections) {
  std::vector<std::string> out;
  for (const auto& s : sections) {
    const Value id = s.get("id");
    out.push_back(id.isInteger()  ? std::to_string(id.longLongValue())
                  : id.isAbsent() ? "none"
                                  : "text");
  }
  return out;
}

// Records the log for each test, so that a test can check what was logged as well as what was
// returned. The sink is added after the base class is set up and removed before it is torn down.
class AppleHealthDataTypesTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    log_ = std::make_shared<platform::RecordingLogSink>();
    platform::Log::addSink(log_);
  }
  void TearDown() override {
    platform::Log::removeSink(log_);
    // Takes back the resource folder a test may have pointed the main bundle at, so that the next
    // test reads the shipped files again.
    platform::Bundle::setResourceRoot({});
    AnalyticsAppTest::TearDown();
  }
  // Whether a line recorded since the last clear() contains the text.
  bool logged(const std::string& part) const {
    for (const auto& line : log_->lines())
      if (line.find(part) != std::string::npos)
        return true;
    return false;
  }
  // Writes the text to a file of that name in a temporary folder and returns its path. A failed
  // write fails the test but still returns the path.
  static fs::path write(const std::string& name, const std::string& body) {
    const fs::path folder = platform::files::makeTemporaryDirectory("datatypes");
    const fs::path file = folder / name;
    EXPECT_TRUE(platform::files::writeTextAtomically(file, body));
    return file;
  }
  // Wraps the body in the least a property list needs. The body goes in as it is, so it must
  // already be valid XML.
  static std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body +
           "</plist>\n";
  }
  std::shared_ptr<platform::RecordingLogSink> log_;
};

TEST_F(AppleHealthDataTypesTest, TheRegionDropsSleepOxygenTemperatureAndSectionsWithoutAnId) {
  // The file's sections: the six kinds, one without an id and one whose id is text.
  std::vector<Dictionary> file;
  for (int64_t id = 0; id <= 5; ++id)
    file.push_back(section(Value(id)));
  file.push_back(section(std::nullopt));
  file.push_back(section(Value("4")));
  struct Case {
    const char* name;
    bool watch, oxygen, temperature;
    std::vector<std::string> kept;
  };
  // Sleep is id 3 and goes with the watch, oxygen is 4 and temperature 5; ids 0 to 2 stay in every
  // case. Sections without an integer id stay only while all three are offered: as soon as one is
  // not, "none" and "text" are dropped too, even though they match none of the dropped kinds.
  const std::vector<Case> cases{
      {"everything offered: every section stays",
       true,
       true,
       true,
       {"0", "1", "2", "3", "4", "5", "none", "text"}},
      {"no watch: no sleep", false, true, true, {"0", "1", "2", "4", "5"}},
      {"no oxygen", true, false, true, {"0", "1", "2", "3", "5"}},
      {"no temperature", true, true, false, {"0", "1", "2", "3", "4"}},
      {"no devices configuration", true, false, false, {"0", "1", "2", "3"}},
      {"nothing offered", false, false, false, {"0", "1", "2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(
        ids(AppleHealthDataTypeViewModel::filterForRegion(file, c.watch, c.oxygen, c.temperature)),
        c.kept);
  }
}

TEST_F(AppleHealthDataTypesTest, AFileOfAnotherShapeIsLoggedAndListsNothing) {
  struct Case {
    const char* name;
    std::optional<std::string> body;  // none: no such file
    size_t sections;
    bool logs;
  };
  // One entry of the wrong type empties the whole list: the dictionary beside the text "bp" is not
  // kept. A file that is not there also lists nothing, but unlike a malformed one it is not
  // logged.
  const std::vector<Case> cases{
      {"the shipped shape", plist("<array><dict><key>id</key><integer>0</integer></dict></array>"),
       1, false},
      {"a dictionary", plist("<dict><key>id</key><integer>0</integer></dict>"), 0, true},
      {"a list with a text", plist("<array><dict/><string>bp</string></array>"), 0, true},
      {"not a property list", std::string("{]"), 0, true},
      {"missing", std::nullopt, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The log is cleared for each case, or the line from an earlier malformed file would satisfy
    // the check.
    log_->clear();
    const fs::path file = c.body ? write("AppleHealthDataTypes.plist", *c.body)
                                 : fs::path("/nonexistent/AppleHealthDataTypes.plist");
    EXPECT_EQ(vantaline::readDictionaryList("AppleHealthDataTypes", file.string()).size(),
              c.sections);
    // The line is recognised by the file's name, so a reader of the log can tell which file was
    // malformed.
    EXPECT_EQ(logged("AppleHealthDataTypes.plist"), c.logs);
  }
}

TEST_F(AppleHealthDataTypesTest, OnlyEnabledCatalogueAppsThatWroteAReadingAreOffered) {
  // One catalogue entry as XML. A null id or an absent bundle identifier leaves the key out
  // altogether, which is how the incomplete entries below are made.
  auto entry = [](const char* id, const char* name, std::optional<const char*> bundle,
                  bool enabled) {
    std::string body = "<dict>";
    if (id)
      body += std::string("<key>id</key><string>") + id + "</string>";
    body += std::string("<key>name</key><string>") + name + "</string>";
    body += std::string("<key>image</key><string>HealthSourcePressureDiary</string>");
    if (bundle)
      body += std::string("<key>bundleIdentifier</key><string>") + *bundle + "</string>";
    body += std::string("<key>isEnable</key>") + (enabled ? "<true/>" : "<false/>") + "</dict>";
    return body;
  };
  // The folder links to the shipped resources but leaves the catalogue out, so that the test can
  // write its own under that name. The region's configuration is left as shipped.
  const fs::path root =
      shippedResourcesWithRegion("catalogue", [](Dictionary&) {}, {"HealthAppDataSources.plist"});
  ASSERT_TRUE(platform::files::writeTextAtomically(
      root / "HealthAppDataSources.plist",
      plist("<array>" + entry("a", "Diary", "com.example.a", true) +
            entry("b", "Diary Plus", "com.example.a", true) +
            entry("c", "Cuff", "com.example.c", false) +
            entry("d", "Nameless", std::nullopt, true) +
            entry(nullptr, "No id", "com.example.e", true) + "</array>")));
  // The main bundle must point at the folder before the model below is made and asked for its
  // sources, or it would list the shipped catalogue.
  platform::Bundle::setResourceRoot(root);

  AppleHealthDataTypeViewModel model;
  // All five entries are read, the disabled and the incomplete ones too. They are narrowed down
  // only when matched against the readings.
  ASSERT_EQ(model.healthAppSources().size(), 5u);
  struct Case {
    const char* name;
    std::optional<std::vector<Dictionary>> samples;
    std::vector<std::string> offered;
  };
  // An entry is offered when it is enabled and its bundle identifier equals the data source of a
  // reading, letter case included. Two entries may share an identifier, and then one reading
  // offers both. Readings without a data source, or with a number for one, are passed over.
  const std::vector<Case> cases{
      {"one app, two entries, both offered; the disabled one never",
       std::vector<Dictionary>{{{"dataSource", Value("com.example.a")}},
                               {{"dataSource", Value("com.example.c")}},
                               {},
                               {{"dataSource", Value(int64_t{5})}}},
       {"Diary", "Diary Plus"}},
      {"only the disabled app wrote",
       std::vector<Dictionary>{{{"dataSource", Value("com.example.c")}}},
       {}},
      {"the bundle identifier compared as written",
       std::vector<Dictionary>{{{"dataSource", Value("COM.EXAMPLE.A")}}},
       {}},
      {"an entry without id",
       std::vector<Dictionary>{{{"dataSource", Value("com.example.e")}}},
       {"No id"}},
      {"no readings", std::vector<Dictionary>{}, {}},
      {"no lookup", std::nullopt, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts empty, so a handler that is not called fails the comparison below, even where nothing
    // is offered. The handler has to run before matchAppSources() returns, as the result is read
    // straight away.
    std::optional<bool> found;
    model.matchAppSources(c.samples, [&](bool any) { found = any; });
    std::vector<std::string> names;
    for (const auto& source : model.appSources)
      names.push_back(source.name.value_or("-"));
    // The same model serves all cases, so this also shows that each match replaces the sources of
    // the one before instead of adding to them.
    EXPECT_EQ(names, c.offered);
    EXPECT_EQ(found, !c.offered.empty());
  }

  // The pop-up's rows, and the ticked rows mapped back by id (an entry without id by the empty
  // one).
  model.matchAppSources(std::vector<Dictionary>{{{"dataSource", Value("com.example.a")}},
                                                {{"dataSource", Value("com.example.e")}}},
                        nullptr);
  // The match above had no handler and still filled the sources. The rows follow the catalogue's
  // order: "Diary", "Diary Plus", "No id".
  const auto rows = model.selectionSources();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].name, std::optional<std::string>("Diary Plus"));
  EXPECT_EQ(rows[1].imageName, std::optional<std::string>("HealthSourcePressureDiary"));
  EXPECT_EQ(rows[2].id, "");
  // The middle row has an id that no source has and is dropped. The others come back in the order
  // they were ticked, not in the catalogue's, so "com.example.e" is first and "a" second.
  const auto chosen = model.sourcesFor({rows[2], CustomSelectionAlertSource{{}, {}, "z"}, rows[0]});
  ASSERT_EQ(chosen.size(), 2u);
  EXPECT_EQ(chosen[0].bundleIdentifier, std::optional<std::string>("com.example.e"));
  EXPECT_EQ(chosen[1].id, std::optional<std::string>("a"));
}

TEST_F(AppleHealthDataTypesTest, TheShippedFilesHoldTheirShapes) {
  // Without a path the list is read from the app's own resources.
  const auto sections = vantaline::readDictionaryList("AppleHealthDataTypes", std::nullopt);
  EXPECT_EQ(ids(sections), (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
  for (const auto& s : sections)
    for (const auto& row : LinkedAppsViewController::rowsOf(s)) {
      ASSERT_TRUE(row.get("id").isInteger());
      // Each shipped row must stand for a type of the health store, since a row without one could
      // not update its sharing badge.
      EXPECT_TRUE(vantaline::HealthAppManager::sampleType(row.get("id").longLongValue()));
      const std::string* title = row.get("title").asString();
      ASSERT_TRUE(title);
      // A title that comes back unchanged has no text in the tables, and the user would see the
      // bare key.
      EXPECT_NE(localized(*title), *title) << *title << " is a key of the tables";
    }
  AppleHealthDataTypeViewModel model;
  bool disabledOne = false;
  for (const auto& source : model.healthAppSources()) {
    EXPECT_TRUE(source.name && source.imageName && source.bundleIdentifier && source.id);
    disabledOne = disabledOne || !source.isEnable;
  }
  // At least one shipped entry is switched off, so the filter on enabled entries has something to
  // hold back in the real catalogue too.
  EXPECT_TRUE(disabledOne) << "the catalogue keeps an app that is not offered";
}

TEST_F(AppleHealthDataTypesTest, ARowShowsItsTypesSharingAndARowOfNoTypeKeepsItsBadge) {
  // Only these two types get a status here. The rows below reach them by number: 0 is the systolic
  // pressure and 8 the body fat.
  HealthStore::setAuthorizationStatus(T::bloodPressureSystolic,
                                      AuthorizationStatus::sharingAuthorized);
  HealthStore::setAuthorizationStatus(T::bodyFatPercentage, AuthorizationStatus::sharingDenied);
  // A row with the id as given, and with no title key when the title is absent.
  auto row = [](Value id, std::optional<const char*> title) {
    Dictionary entry{{"id", id}};
    if (title)
      entry.set("title", Value(*title));
    return entry;
  };
  struct Case {
    const char* name;
    bool linked;
    std::optional<Dictionary> row;
    std::string name_, status;
    const char* color;  // none: the badge as it was
  };
  // ON needs both the phone linked and the type allowed; either one missing gives OFF. A row that
  // leads to no type, such as id 12, the text "0" or no row at all, leaves the badge alone, though
  // the name is still set.
  const std::vector<Case> cases{
      {"linked and allowed", true, row(Value(int64_t{0}), "def_systolic"),
       localized("def_systolic"), "ON", AppleHealthDataTypesTableCell::onColor},
      {"linked, refused in the Health app", true, row(Value(int64_t{8}), "def_body_fat"),
       localized("def_body_fat"), "OFF", AppleHealthDataTypesTableCell::offColor},
      {"allowed but unlinked", false, row(Value(int64_t{0}), "def_systolic"),
       localized("def_systolic"), "OFF", AppleHealthDataTypesTableCell::offColor},
      {"a data type of no health-store type", true, row(Value(int64_t{12}), "def_weight"),
       localized("def_weight"), "KEPT", nullptr},
      {"an id that is text", true, row(Value("0"), "def_weight"), localized("def_weight"), "KEPT",
       nullptr},
      {"no title", true, row(Value(int64_t{12}), std::nullopt), localized(""), "KEPT", nullptr},
      {"no row", true, std::nullopt, localized(""), "KEPT", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::UserDefaults::standard()->setBool(c.linked, "authorised");
    AppleHealthDataTypesTableCell cell;
    // The cell is not loaded from a storyboard here, so its views are made by hand before it is
    // configured.
    cell.lblName = std::make_shared<platform::ui::Label>();
    cell.statusView = std::make_shared<platform::ui::View>();
    cell.statusLabel = std::make_shared<platform::ui::Label>();
    // A text and a colour that no sharing state uses, so a badge left as it was can be told from
    // one set to OFF.
    cell.statusLabel->setText("KEPT");
    cell.statusView->setBackgroundColor(vantaline::colorFromHexString("#123456", 1));
    cell.configure(c.row);
    EXPECT_EQ(cell.lblName->text(), c.name_);
    EXPECT_EQ(cell.statusLabel->text(), c.status);
    EXPECT_EQ(cell.statusView->backgroundColor(),
              vantaline::colorFromHexString(c.color ? c.color : "#123456", 1));
  }
}

TEST_F(AppleHealthDataTypesTest, SectionsHeadedByKindRowsOnlyFromAListOfDictionaries) {
  vantaline::registerAppClasses();
  auto screen = platform::ui::Storyboard::named("Profile")->instantiate<LinkedAppsViewController>(
      "LinkedAppsViewController");
  ASSERT_TRUE(screen);
  // The view has to be loaded before the table outlet can be used.
  screen->loadViewIfNeeded();
  ASSERT_TRUE(screen->appleHealthDataTypesTableView);
  auto& table = *screen->appleHealthDataTypesTableView;
  const Array twoRows{Value(Dictionary{{"id", Value(int64_t{0})}}),
                      Value(Dictionary{{"id", Value(int64_t{1})}})};
  // The sections are set by hand after loading, to give the screen shapes the shipped file does
  // not have: no rows, rows that are not a list, no id, and a list holding something other than a
  // dictionary.
  screen->dataTypesItem = {
      Dictionary{{"id", Value(int64_t{0})}, {"categories", Value(twoRows)}},
      Dictionary{{"id", Value(int64_t{3})}},                               // no rows
      Dictionary{{"id", Value(int64_t{9})}, {"categories", Value("bp")}},  // no rows
      Dictionary{{"categories", Value(twoRows)}},                          // no header
      Dictionary{{"id", Value(int64_t{5})},
                 {"categories", Value(Array{Value(Dictionary{}), Value("x")})}},
  };
  struct Expected {
    int rows;
    std::optional<std::string> header;
    double footer;
  };
  // An unknown id such as 9 is headed like sleep, while a section without an id has no header and
  // still shows its 2 rows. In the fifth section the text "x" costs the dictionary beside it too,
  // leaving 0 rows. That section alone has room for a footer, 50 points.
  const std::vector<Expected> expected{
      {2, localized("def_blood_pressure"), 0}, {0, localized("def_sleep"), 0},
      {0, localized("def_sleep"), 0},          {2, std::nullopt, 0},
      {0, localized("def_temperature"), 50},
  };
  ASSERT_EQ(screen->numberOfSections(table), 5);
  for (int s = 0; s < 5; ++s) {
    SCOPED_TRACE(s);
    const auto& e = expected[static_cast<size_t>(s)];
    EXPECT_EQ(screen->numberOfRowsInSection(table, s), e.rows);
    auto header = std::dynamic_pointer_cast<vantaline::AppleHealthDataHeaderTableCell>(
        screen->viewForHeaderInSection(table, s));
    // A header that is missing, of another class or without its label all count as no header.
    EXPECT_EQ(header && header->lblHeader ? std::optional<std::string>(header->lblHeader->text())
                                          : std::nullopt,
              e.header);
    // The height is 24 for each of these sections, even the one that has no header to show.
    EXPECT_EQ(screen->heightForHeaderInSection(table, s), 24);
    EXPECT_EQ(screen->heightForFooterInSection(table, s), e.footer);
  }
  auto footer = std::dynamic_pointer_cast<vantaline::AppleHealthDataHeaderTableCell>(
      screen->viewForFooterInSection(table, 4));
  ASSERT_TRUE(footer && footer->lblHeader);
  EXPECT_EQ(footer->lblHeader->text(), localized("apple_health_footer_message"));
  EXPECT_EQ(footer->lblHeader->font().pointSize(), 14);
  // The numbers the sections above do not cover. Those outside the known kinds, here -1 and 6,
  // fall back to the sleep key.
  for (int64_t kind : {1, 2, 4, -1, 6})
    EXPECT_EQ(LinkedAppsViewController::headerKey(kind), kind == 1   ? "def_activity"
                                                         : kind == 2 ? "def_weight"
                                                         : kind == 4 ? "def_oxygen"
                                                                     : "def_sleep");
}

TEST_F(AppleHealthDataTypesTest, AMissingFontIsLoggedAndTheSystemFontTakesItsPlace) {
  const auto font = vantaline::fontOrSystemFont("Lato-Nowhere", 14);
  EXPECT_EQ(font.pointSize(), 14);
  // The substitute is compared with the registry's own system font by name, and the size asked for
  // is kept.
  EXPECT_EQ(font.postScriptName(),
            platform::graphics::FontRegistry::shared().systemFont(14).postScriptName());
  EXPECT_TRUE(logged("Failed to load the \"Lato-Nowhere\" font"));
  // Clears the line logged for the missing font, so the last check sees only what loading
  // Lato-Regular logs, which must be no failure.
  log_->clear();
  EXPECT_EQ(vantaline::fontOrSystemFont("Lato-Regular", 14).postScriptName(), "Lato-Regular");
  EXPECT_FALSE(logged("Failed to load"));
}

}  // namespace
}  // namespace apptest::applehealthdatatypes
