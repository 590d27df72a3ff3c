// The weight unit texts and unit segment numbers, for each unit number, and the label of a unit
// whose key the string table lacks.
#include <gtest/gtest.h>

#include "platform/foundation/Files.h"
#include "tests/RegionTestSupport.h"
#include "vitals/weight/WeightUnitTexts.h"

namespace apptest {
namespace {

using namespace vantaline;

class WeightUnitTextsTest : public RegionTest {
 protected:
  // Replaces the whole English string table, so a key left out of the JSON is truly absent. A
  // failed assertion here ends only this helper, and the calling test runs on.
  void strings(const std::string& json) {
    ASSERT_TRUE(platform::files::createDirectories(resources_ / "en-US.lproj"));
    ASSERT_TRUE(
        platform::files::writeTextAtomically(resources_ / "en-US.lproj/Localizable.json", json));
  }
};

TEST_F(WeightUnitTextsTest, EachUnitNumberGivesItsSymbolLabelAndSegment) {
  strings(R"({"def_lbs": "pounds", "def_kg": "kilograms", "def_stone": "stones"})");
  struct Case {
    int unit;
    const char* symbol;
    const char* label;
    int segment;
  };
  // Unit 5 lies outside the three named units: its symbol and label fall back to those of stones,
  // while its segment is still the number plus one, 6.
  for (const Case& c : std::vector<Case>{{0, "lbs", "pounds", 1},
                                         {1, "kg", "kilograms", 2},
                                         {2, "st", "stones", 3},
                                         {5, "st", "stones", 6}}) {
    SCOPED_TRACE(c.unit);
    EXPECT_EQ(weightUnitSymbol(c.unit), c.symbol);
    EXPECT_EQ(weightUnitLabel(c.unit), c.label);
    EXPECT_EQ(weightUnitSegment(c.unit), c.segment);
  }
  EXPECT_EQ(heightUnitSegment(true), 2);
  EXPECT_EQ(heightUnitSegment(false), 1);
}

// The label of unit 0 is checked as well, to show that the table was read and that only the absent
// key comes back as itself.
TEST_F(WeightUnitTextsTest, AKeyMissingFromTheStringTableShowsTheKey) {
  strings(R"({"def_lbs": "pounds"})");
  EXPECT_EQ(weightUnitLabel(1), "def_kg");
  EXPECT_EQ(weightUnitLabel(0), "pounds");
}

}  // namespace
}  // namespace apptest
