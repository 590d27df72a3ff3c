// The older app's device types sorted by the bundle's model table: which vitals a device list
// leads to copy and in which order, which list each type lands in, exact spelling, manual entries,
// and tables that are missing or malformed.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "devices/registry/ConnectedDeviceManager.h"
#include "migration/TDGlobalDeviceMapper.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Files.h"
#include "platform/ui/AppHarness.h"

namespace apptest::migrationdevicemodels {
namespace {

using vantaline::TDGlobalDeviceMapper;
using vantaline::VitalDataCategory;
using Types = std::vector<std::string>;

constexpr VitalDataCategory kBp = VitalDataCategory::bloodPressure;
constexpr VitalDataCategory kWeight = VitalDataCategory::weight;
constexpr VitalDataCategory kTemperature = VitalDataCategory::temperature;
constexpr VitalDataCategory kOxygen = VitalDataCategory::bloodOxygen;

// Each test gets its own harness and, only if it asks for a custom table, its own temporary
// directory. The resource root is process-wide state, so a test that changes it relies on TearDown
// to put it back for the next one.
class MigrationDeviceModelsTest : public ::testing::Test {
 protected:
  void SetUp() override { harness_.emplace(); }
  // The root is reset before the directory is deleted, so it never names a removed path, and the
  // harness goes last, after both steps. The emptiness check skips the deletion for tests that
  // never wrote a table.
  void TearDown() override {
    platform::Bundle::setResourceRoot({});
    if (!resources_.empty())
      std::filesystem::remove_all(resources_);
    harness_.reset();
  }
  // The shipped table (none given), a table of this text, or no file at all ("-").
  void useTable(const std::optional<std::string>& table) {
    // No value and "-" are different cases: the first returns to the default root and its shipped
    // table, the second points the root at a directory without a table.
    if (!table) {
      platform::Bundle::setResourceRoot({});
      return;
    }
    // The directory is made on the first custom table and reused by later calls in the same test,
    // so TearDown has just one to remove.
    if (resources_.empty())
      resources_ = platform::files::makeTemporaryDirectory("migration-models");
    // Deleting first is what makes "-" work after an earlier call wrote a table; if there is no
    // file, this does nothing.
    std::filesystem::remove(resources_ / "TDGlobalDeviceModels.json");
    if (*table != "-") {
      // A failed ASSERT leaves only this helper, not the calling test, which would then run on
      // with the previous root.
      ASSERT_TRUE(platform::files::writeFileAtomically(resources_ / "TDGlobalDeviceModels.json",
                                                       platform::Data::fromString(*table)));
    }
    platform::Bundle::setResourceRoot(resources_);
  }

  std::optional<platform::ui::AppHarness> harness_;
  // Empty until useTable first needs a directory; both useTable and TearDown test for that.
  std::filesystem::path resources_;
};

TEST_F(MigrationDeviceModelsTest, EachTypeLandsInTheFirstListThatNamesItAndVitalsComeInCopyOrder) {
  const std::string both = R"({"BP_MODELS": ["X-1"], "WEIGHT_MODELS": ["X-1", "W-2"],
                               "OTHER": ["Y"]})";
  // The cases fill these fields by position, and the last four share one type, so swapping two of
  // them would still compile but check the wrong lists.
  struct Case {
    const char* name;
    std::optional<std::string> table;
    Types input;
    std::vector<VitalDataCategory> vitals;
    Types bp, weight, thermometer, oximeter;
  };
  const std::vector<Case> cases = {
      {"manual entries only", std::nullopt, {"MBRT"}, {kBp}, {"MBRT"}, {}, {}, {}},
      {"a scale before a monitor",
       std::nullopt,
       {"VSC-400", "VBP-200"},
       {kBp, kWeight},
       {"VBP-200"},
       {"VSC-400"},
       {},
       {}},
      {"every kind, backwards",
       std::nullopt,
       {"VPO-62", "TQ-415D", "VSC-530", "KV-80", "MBRT"},
       {kBp, kWeight, kTemperature, kOxygen},
       {"MBRT", "KV-80"},
       {"VSC-530"},
       {"TQ-415D"},
       {"VPO-62"}},
      {"listed twice: blood pressure wins",
       both,
       {"X-1", "W-2"},
       {kBp, kWeight},
       {"X-1"},
       {"W-2"},
       {},
       {}},
      {"letter case and a trailing space differ",
       std::nullopt,
       {"vbp-200", "VBP-200 "},
       {},
       {},
       {},
       {},
       {}},
      {"an unknown model", std::nullopt, {"ZZ-1"}, {}, {}, {}, {}, {}},
      {"nothing", std::nullopt, {}, {}, {}, {}, {}, {}},
      {"a type twice is kept twice",
       std::nullopt,
       {"VSC-400", "VSC-400"},
       {kWeight},
       {},
       {"VSC-400", "VSC-400"},
       {},
       {}},
      {"manual entries the table lists count twice",
       R"({"BP_MODELS": ["MBRT"]})",
       {"MBRT"},
       {kBp},
       {"MBRT", "MBRT"},
       {},
       {},
       {}},
      {"no table file: manual entries only",
       std::string("-"),
       {"VBP-200", "MBRT"},
       {kBp},
       {"MBRT"},
       {},
       {},
       {}},
      {"a list that is a string spoils the table",
       std::string(R"({"BP_MODELS": "VBP-200", "WEIGHT_MODELS": ["VSC-400"]})"),
       {"VBP-200", "VSC-400", "MBRT"},
       {kBp},
       {"MBRT"},
       {},
       {},
       {}},
      {"another member that is no list of texts spoils the table",
       std::string(R"({"BP_MODELS": ["VBP-200"], "OTHER": [1]})"),
       {"VBP-200"},
       {},
       {},
       {},
       {},
       {}},
      {"not JSON", std::string("{BP_MODELS"), {"VBP-200"}, {}, {}, {}, {}, {}},
      {"not an object", std::string(R"(["VBP-200"])"), {"VBP-200"}, {}, {}, {}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    useTable(c.table);
    // A fresh mapper per case, since its lists accumulate and it holds on to the first table it
    // reads.
    TDGlobalDeviceMapper mapper;
    // This call fills the four lists, so it has to come before the checks on them.
    EXPECT_EQ(mapper.supportedVitals(c.input), c.vitals);
    EXPECT_EQ(mapper.availableBpDevices, c.bp);
    EXPECT_EQ(mapper.availableWeightDevices, c.weight);
    EXPECT_EQ(mapper.availableThermometerDevices, c.thermometer);
    EXPECT_EQ(mapper.availablePulseOximeterDevices, c.oximeter);
  }
}

// The table is read once: a mapper keeps what it read, and its lists grow with every call.
TEST_F(MigrationDeviceModelsTest, AMapperReadsItsTableOnceAndItsListsGrowPerCall) {
  useTable(std::string(R"({"WEIGHT_MODELS": ["W-2"]})"));
  TDGlobalDeviceMapper mapper;
  EXPECT_EQ(mapper.supportedVitals({"W-2"}), std::vector<VitalDataCategory>{kWeight});
  useTable(std::string("-"));
  // The file is gone by now, yet W-2 is still recognised from the first read. The returned vitals
  // cover this call alone, with weight once, while the weight list now holds W-2 from both calls.
  EXPECT_EQ(mapper.supportedVitals({"W-2", "MBRT"}),
            (std::vector<VitalDataCategory>{kBp, kWeight}));
  EXPECT_EQ(mapper.availableWeightDevices, (Types{"W-2", "W-2"}));
  EXPECT_EQ(mapper.availableBpDevices, Types{"MBRT"});
  // An empty table is kept as well.
  TDGlobalDeviceMapper empty;
  // This call makes the mapper read while no table exists, so the table written next comes too
  // late and W-2 stays unknown to it.
  EXPECT_TRUE(empty.supportedDevices().empty());
  useTable(std::string(R"({"WEIGHT_MODELS": ["W-2"]})"));
  EXPECT_TRUE(empty.supportedVitals({"W-2"}).empty());
}

// Every model of the device catalogue of a vital the migration copies is named under that vital
// in the shipped table, spelled as the catalogue spells it.
TEST_F(MigrationDeviceModelsTest, TheShippedTableSortsEveryCatalogueModelUnderItsVital) {
  const platform::Array catalogue = vantaline::ConnectedDeviceManager::readDeviceModelsList();
  // Without this, an empty catalogue would skip the loop and leave no entry checked.
  ASSERT_FALSE(catalogue.empty());
  size_t checked = 0;
  for (const platform::Value& entry : catalogue) {
    const auto* model = entry.asDictionary();
    ASSERT_TRUE(model);
    const std::string name = model->get("name").stringValue();
    const int64_t category = model->get("category").integerValue();
    std::optional<VitalDataCategory> vital;
    // Categories outside these four leave vital unset, and the entry is skipped below.
    if (category == 0)
      vital = kBp;
    else if (category == 1)
      vital = kWeight;
    else if (category == 19)
      vital = kTemperature;
    else if (category == 6)
      vital = kOxygen;
    if (!vital)
      continue;
    SCOPED_TRACE(name);
    TDGlobalDeviceMapper mapper;
    // Comparing the whole vector catches both a model the table lacks, which gives an empty
    // result, and one sorted under another vital.
    EXPECT_EQ(mapper.supportedVitals({name}), std::vector<VitalDataCategory>{*vital});
    ++checked;
  }
  // Fails if the catalogue has entries but none falls in the four categories, when the loop would
  // have compared nothing.
  EXPECT_GT(checked, 0u);
}

}  // namespace
}  // namespace apptest::migrationdevicemodels
