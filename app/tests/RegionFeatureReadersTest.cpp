// The region configuration's small readers: a display text as a layout, the insight section built
// from its "DISPLAY_CONFIGURATION" in its shapes, and the shipped region files read through them.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "region/InsightDisplayConfiguration.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "region/RegionSettings.h"

namespace apptest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using namespace vantaline;

// The match is exact: another case or a trailing space gives STANDARD, and so do an empty and a
// missing text. "COMPRESSED" gives STANDARD here too, although FeatureType has such a value,
// because this reader knows only two outcomes.
TEST(RegionFeatureReadersTest, OnlyTheExactTextExtendedIsExtended) {
  const std::vector<std::pair<std::optional<std::string>, FeatureType>> cases{
      {"EXTENDED", FeatureType::EXTENDED},   {"STANDARD", FeatureType::STANDARD},
      {"COMPRESSED", FeatureType::STANDARD}, {"extended", FeatureType::STANDARD},
      {"EXTENDED ", FeatureType::STANDARD},  {"", FeatureType::STANDARD},
      {std::nullopt, FeatureType::STANDARD}};
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(featureTypeFrom(text), expected) << text.value_or("<none>");

  // The display settings read the tab bar's, the insights' and each dashboard tile's layout so.
  RegionAppDisplaySettingsConfiguration display(Dictionary{
      {"INSIGHT_FEATURE", "COMPRESSED"},
      {"DASHBOARD_FEATURE", Dictionary{{"WEIGHT", "COMPRESSED"}, {"ACTIVITY", "EXTENDED"}}}});
  EXPECT_EQ(display.insightFeature, FeatureType::STANDARD);
  EXPECT_EQ(display.dashboardFeatures.weight, FeatureType::STANDARD);
  EXPECT_EQ(display.dashboardFeatures.activity, FeatureType::EXTENDED);
}

TEST(RegionFeatureReadersTest, TheInsightSectionReadsItsDisplayConfigurationInEachShape) {
  // displayConfiguration is the raw value put into the section, or none to leave the key out.
  // insightTexts is what the text table must hold afterwards.
  struct Case {
    const char* name;
    std::optional<Value> displayConfiguration;
    bool hasDisplaySettings;
    bool zlt;
    Dictionary insightTexts;
  };
  const Dictionary texts{{"ZLT", "yes"}, {"INSIGHT_FEATURE", "EXTENDED"}, {"TITLE", "t"}};
  // The same table is read twice. The display settings accept any dictionary, and there a text
  // "yes" does not switch ZLT on, while true or the integer 1 does. The text table is all or
  // nothing: one Boolean or number among the values leaves it empty, so even TITLE is lost. A list
  // or a plain text gives neither.
  const std::vector<Case> cases{
      {"no display configuration", std::nullopt, false, false, {}},
      {"texts only", Value(texts), true, false, texts},
      {"one Boolean", Value(Dictionary{{"ZLT", true}, {"TITLE", "t"}}), true, true, {}},
      {"one number", Value(Dictionary{{"ZLT", int64_t{1}}, {"TITLE", "t"}}), true, true, {}},
      {"a list", Value(Array{Value(texts)}), false, false, {}},
      {"a text", Value("EXTENDED"), false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dictionary section;
    if (c.displayConfiguration)
      section.set("DISPLAY_CONFIGURATION", *c.displayConfiguration);
    RegionInsightConfiguration insights(section);
    ASSERT_EQ(insights.displayConfiguration.has_value(), c.hasDisplaySettings);
    if (c.hasDisplaySettings) {
      EXPECT_EQ(insights.displayConfiguration->isZLTEnabled, c.zlt);
    }
    // The text table object exists even without a usable section; it is then empty. An ASSERT is
    // used because the next line dereferences it.
    ASSERT_TRUE(insights.insightDisplayConfiguration);
    EXPECT_EQ(insights.insightDisplayConfiguration->values(), c.insightTexts);
  }
  // Both settings come from the same table.
  RegionInsightConfiguration both(Dictionary{{"DISPLAY_CONFIGURATION", Value(texts)}});
  EXPECT_EQ(both.displayConfiguration->insightFeature, FeatureType::EXTENDED);
  EXPECT_EQ(both.insightDisplayConfiguration->value("INSIGHT_FEATURE"), "EXTENDED");
}

// Each shipped region file keeps the tab-bar layout it names.
TEST(RegionFeatureReadersTest, TheShippedRegionFilesGiveTheirNavigationLayouts) {
  // Counts the files that were really compared, since files without a layout are skipped.
  int files = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(platform::Bundle::main().resourcePath())) {
    const std::string name = entry.path().filename().string();
    // A search within the name also takes names with a prefix, such as a region's default
    // configuration.
    if (name.find("Configuration.json") == std::string::npos)
      continue;
    auto text = platform::files::readText(entry.path());
    ASSERT_TRUE(text) << name;
    auto json = platform::Json::parse(*text);
    // Each step passes a null pointer on, so a file that does not parse, is not a dictionary or
    // names no layout ends at the skip below. The pointers lead into json, which has to stay alive
    // while they are used.
    const Dictionary* configuration = json ? json->asDictionary() : nullptr;
    const Dictionary* display =
        configuration ? configuration->get("DISPLAY_CONFIGURATION").asDictionary() : nullptr;
    const std::string* layout = display ? display->get("NAVIGATION_FEATURE").asString() : nullptr;
    if (!layout)
      continue;
    SCOPED_TRACE(name);
    ++files;
    RegionAppDisplaySettingsConfiguration settings(*display);
    // Turning the layout back into text catches a name the reader does not know: it would be read
    // as STANDARD and no longer equal the file's text.
    EXPECT_EQ(rawValue(settings.navigationFeature), *layout);
  }
  // Without this the test would pass with nothing compared, for example if the resource directory
  // held no region files.
  EXPECT_GE(files, 4);
}

}  // namespace
}  // namespace apptest
