// The category of a reading under the region's guideline: its colour and its text, from the
// shipped guideline tables and from small test tables (one with line feeds, one too short).
#include <filesystem>

#include "platform/testing/Fixtures.h"
#include "region/RegionSettingsManager.h"
#include "tests/RegionTestSupport.h"
#include "ui/ColorHelpers.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"

namespace apptest {
namespace {

using namespace vantaline;

// Each test puts a region configuration, and where needed guideline tables, into the folder
// resources_, loads region "XX" and then asks for a colour or a text. Colours come from
// BloodPressure::classificationColor and need no table; texts come from
// BloodPressureDataManager::categoryText, which reads the table installed for the guideline.
class BloodPressureCategoryTest : public RegionTest {
 protected:
  // The selected region's configuration: its guideline, or no blood-pressure section at all.
  void useGuideline(const std::optional<std::string>& guideline) {
    // The guideline goes into the JSON as it stands, so it must hold no quotes or backslashes. An
    // empty text still writes a BP_GUIDELINES entry, whereas nullopt leaves the whole section out;
    // the two are separate cases.
    write("XXConfiguration.json",
          guideline ? R"({"BP_CONFIGURATION": {"BP_GUIDELINES": ")" + *guideline + R"("}})"
                    : R"({"APP_CONFIGURATION": {}})");
    // Loading follows the write, so a loop that changes the guideline row by row judges each
    // reading under its own row.
    RegionSettingsManager::shared().loadRegionSettings("XX");
  }
  // The guideline table of that name, copied from the shipped resources or the test tables.
  void install(const std::string& table, bool shipped) {
    std::filesystem::path source;
    if (shipped) {
      // The empty root makes the lookup find the shipped table. The root goes back to resources_
      // before the assertion, because a failing ASSERT returns from this helper at once and would
      // leave the wrong root in place.
      platform::Bundle::setResourceRoot({});
      auto path = platform::Bundle::main().pathForResource(table, "plist");
      platform::Bundle::setResourceRoot(resources_);
      ASSERT_TRUE(path) << table;
      source = *path;
    } else {
      source = platform::testing::fixturesFolder() / "guidelines" / (table + ".plist");
    }
    // The copy keeps the table's name, since the lookup goes by name. Without overwrite_existing,
    // copy_file throws when the target is already there.
    std::filesystem::copy_file(source, resources_ / (table + ".plist"),
                               std::filesystem::copy_options::overwrite_existing);
  }
  static BloodPressure reading(int64_t systolic, int64_t diastolic) {
    BloodPressure r;
    r.setSystolic(systolic);
    r.setDiastolic(diastolic);
    return r;
  }
  static std::string text(int64_t systolic, int64_t diastolic) {
    return BloodPressureDataManager::shared().categoryText(reading(systolic, diastolic));
  }
  static platform::graphics::Color hex(const char* text) { return colorFromHexString(text, 1.0); }
};

TEST_F(BloodPressureCategoryTest, ColoursFollowTheGuidelineBands) {
  struct Case {
    std::optional<std::string> guideline;  // none: no blood-pressure section
    int64_t systolic, diastolic;
    const char* colour;
  };
  // The rows sit on the band edges, and one value is enough to lift a reading: under AHA 119/80
  // leaves the lowest band through its diastolic 80 alone, and 179/121 is a crisis through 121.
  // "esh" shows that the guideline's name is matched by case: 185/85 gets the default crisis
  // colour, not the #590B0B of ESH.
  const Case cases[] = {
      // The default bands ("AHA", any other text, or no section): crisis above 180/120.
      {"AHA", 180, 100, "#BF1919"},
      {"AHA", 181, 80, "#8C1212"},
      {"AHA", 179, 121, "#8C1212"},
      {"AHA", 180, 120, "#BF1919"},
      {"AHA", 130, 79, "#BD5B00"},
      {"AHA", 120, 79, "#877612"},
      {"AHA", 119, 80, "#BD5B00"},
      {"AHA", 119, 79, "#008558"},
      {"AHA", 0, 0, "#008558"},
      {"esh", 185, 85, "#8C1212"},
      {"", 120, 79, "#877612"},
      {std::nullopt, 181, 80, "#8C1212"},
      // ESH: isolated systolic hypertension before every grade.
      {"ESH", 150, 85, "#590B0B"},
      {"ESH", 185, 85, "#590B0B"},
      {"ESH", 150, 95, "#BD5B00"},
      {"ESH", 139, 90, "#BD5B00"},
      {"ESH", 120, 110, "#8C1212"},
      {"ESH", 165, 95, "#BF1919"},
      {"ESH", 135, 70, "#877612"},
      {"ESH", 110, 87, "#877612"},
      {"ESH", 125, 70, "#006B48"},
      {"ESH", 110, 82, "#006B48"},
      {"ESH", 110, 70, "#008558"},
      // JSH.
      {"JSH", 145, 80, "#BF1919"},
      {"JSH", 120, 90, "#BF1919"},
      {"JSH", 144, 89, "#BD5B00"},
      {"JSH", 134, 84, "#008558"},
      {"JSH", 134, 85, "#BD5B00"},
      {"JSH", 135, 84, "#BD5B00"},
  };
  for (const auto& c : cases) {
    useGuideline(c.guideline);
    const auto r = reading(c.systolic, c.diastolic);
    EXPECT_EQ(r.classificationColor(), hex(c.colour))
        << c.guideline.value_or("(none)") << " " << c.systolic << "/" << c.diastolic;
    // The record holds 0/0, which is #008558 under AHA, so a call that looked at the record
    // instead of the given pair would fail on the higher rows.
    EXPECT_EQ(reading(0, 0).classificationColor(c.systolic, c.diastolic), hex(c.colour))
        << "given pair " << c.systolic << "/" << c.diastolic;
  }
}

TEST_F(BloodPressureCategoryTest, ColourUsesTheGivenPairOrTheRecordsOwnNeverMixed) {
  useGuideline("AHA");
  const auto r = reading(119, 79);
  EXPECT_EQ(r.classificationColor(190, 70), hex("#8C1212"));
  // With one value missing, the record's own 119/79 counts whole. Filling the gap from the record
  // would give 190/79, or 119/130 in the next check, and both are crisis readings with #8C1212.
  EXPECT_EQ(r.classificationColor(190, std::nullopt), hex("#008558"));
  EXPECT_EQ(r.classificationColor(std::nullopt, 130), hex("#008558"));
  // The guideline is read at every call.
  useGuideline("ESH");
  EXPECT_EQ(reading(150, 85).classificationColor(), hex("#590B0B"));
  useGuideline("JSH");
  EXPECT_EQ(reading(150, 85).classificationColor(), hex("#BF1919"));
}

// Without a string table every key answers itself, so the texts show which entry was chosen.
TEST_F(BloodPressureCategoryTest, TextsNameTheEntryOfTheShippedTables) {
  // The AHA table is needed beside the ESH one, because "esh" and a missing section also take
  // their texts from it.
  install("UnderstandESHBPReadings", true);
  install("UnderstandAHABPReadings", true);
  const std::string esh = "understand_esh_bp_readings_";
  const std::string aha = "understand_aha_bp_readings_";
  // A graded text is made of two entries joined by a space, the status and then the stage, hence
  // the space at the end.
  const std::string hypertension = esh + "status_hypertension ";
  struct Case {
    std::optional<std::string> guideline;
    int64_t systolic, diastolic;
    std::string text;
  };
  // The ESH border between isolated and graded hypertension lies at diastolic 90: 150/89 is
  // isolated, 150/90 is grade 1. The higher grade of the two values wins, so 120/110 is grade 3
  // with a systolic of 120.
  const Case cases[] = {
      {"ESH", 118, 78, esh + "status_optimal"},
      {"ESH", 125, 70, esh + "status_normal"},
      {"ESH", 119, 82, esh + "status_normal"},
      {"ESH", 135, 86, esh + "status_high_normal"},
      {"ESH", 150, 95, hypertension + esh + "stage_grade_1"},
      {"ESH", 150, 90, hypertension + esh + "stage_grade_1"},
      {"ESH", 139, 99, hypertension + esh + "stage_grade_1"},
      {"ESH", 165, 105, hypertension + esh + "stage_grade_2"},
      {"ESH", 182, 100, hypertension + esh + "stage_grade_3"},
      {"ESH", 120, 110, hypertension + esh + "stage_grade_3"},
      {"ESH", 185, 85, esh + "status_isolated_systolic"},
      {"ESH", 150, 89, esh + "status_isolated_systolic"},
      {"AHA", 119, 79, aha + "status_normal"},
      {"AHA", 125, 79, aha + "status_elevated"},
      {"AHA", 125, 80, aha + "stage_1"},
      {"AHA", 139, 85, aha + "stage_1"},
      {"AHA", 140, 70, aha + "stage_2"},
      {"AHA", 180, 120, aha + "stage_2"},
      {"AHA", 181, 80, aha + "status_crisis"},
      {"AHA", 120, 121, aha + "status_crisis"},
      {"esh", 150, 85, aha + "stage_2"},
      {std::nullopt, 125, 79, aha + "status_elevated"},
      {"JSH", 134, 84, "def_normal"},
      {"JSH", 135, 70, aha + "status_high"},
      {"JSH", 120, 85, aha + "status_high"},
  };
  for (const auto& c : cases) {
    useGuideline(c.guideline);
    EXPECT_EQ(text(c.systolic, c.diastolic), c.text)
        << c.guideline.value_or("(none)") << " " << c.systolic << "/" << c.diastolic;
  }
  // No reading gives no text; it is not taken as 0/0, which would be normal.
  EXPECT_EQ(BloodPressureDataManager::shared().categoryText(std::nullopt), "");
}

TEST_F(BloodPressureCategoryTest, LineFeedsBecomeSpacesExceptUnderJsh) {
  install("UnderstandESHBPReadings", false);
  // In the raw literal, \n is a JSON escape that becomes a line feed when the strings are parsed.
  // The feed in "Hyper\ntension" thus comes from the string table, so the replacement has to
  // follow the translation.
  writeStrings(
      "en-US",
      R"({"hypertension": "Hyper\ntension", "understand_aha_bp_readings_status_high": "High\nBP", "def_normal": "Nor\nmal"})");
  useGuideline("ESH");
  EXPECT_EQ(text(185, 85), "isolated systolic");
  EXPECT_EQ(text(150, 95), "Hyper tension grade 1");
  useGuideline("JSH");
  // No AHA table is installed here, and JSH still answers: its two texts come straight from the
  // string table.
  EXPECT_EQ(text(135, 70), "High\nBP");
  EXPECT_EQ(text(120, 70), "Nor\nmal");
}

TEST_F(BloodPressureCategoryTest, MissingUnreadableOrShortTablesGiveTheEmptyText) {
  useGuideline("ESH");
  EXPECT_EQ(text(185, 85), "");
  useGuideline("AHA");
  EXPECT_EQ(text(119, 79), "");
  // A table of two entries: the last entry is its second; entries beyond it give nothing.
  install("UnderstandAHABPReadings", false);
  // Entries are picked by position: normal is the first, elevated the second, stage 1 the third,
  // stage 2 the fourth, and crisis whichever is last. With two entries, 125/79 therefore reads
  // "crisis", and 125/80 and 140/70 find nothing.
  EXPECT_EQ(text(119, 79), "normal");
  EXPECT_EQ(text(181, 80), "crisis");
  EXPECT_EQ(text(125, 79), "crisis");
  EXPECT_EQ(text(125, 80), "");
  EXPECT_EQ(text(140, 70), "");
  // Not an array of dictionaries.
  write(
      "UnderstandAHABPReadings.plist",
      R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><array><dict><key>status</key><string>normal</string></dict><string>stray</string></array></plist>)");
  // The first entry is a proper "normal", yet the stray string spoils the whole table. The same
  // reading gave "normal" above, so the table is read again after the file changes.
  EXPECT_EQ(text(119, 79), "");
  write("UnderstandAHABPReadings.plist", "not a property list");
  EXPECT_EQ(text(119, 79), "");
}

// The shipped tables with the shipped string tables, through the shipped region files.
TEST_F(BloodPressureCategoryTest, ShippedRegionsNameAndColourTheirBands) {
  // From here the configuration, tables and strings are the shipped ones, so the test ties each
  // region code to its guideline: #590B0B for DE can come from the ESH bands only.
  platform::Bundle::setResourceRoot({});
  auto& regions = RegionSettingsManager::shared();
  regions.loadRegionSettings("DE");
  EXPECT_EQ(text(185, 85), "Isolated systolic hypertension");
  EXPECT_EQ(reading(185, 85).classificationColor(), hex("#590B0B"));
  regions.loadRegionSettings("US");
  EXPECT_EQ(text(181, 80), "Hypertensive crisis");
  EXPECT_EQ(text(150, 80), "Hypertension stage 2");
  EXPECT_EQ(reading(181, 80).classificationColor(), hex("#8C1212"));
  regions.loadRegionSettings("JP");
  EXPECT_EQ(reading(135, 70).classificationColor(), hex("#BD5B00"));
}

}  // namespace
}  // namespace apptest
