// The blood-pressure tile's tutorial steps in the launched app: the orders for a pulse-wave AFib
// reading in a consent region, an EU reading with every flag and no reading; a seen step left out
// only for the first-use list; a single irregular beat; a region without manual entry; a reading
// deleted after it was handed over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/UserDefaults.h"
#include "tests/BloodPressureGraphTestSupport.h"
#include "vitals/bloodpressure/education/BloodPressureDashboardTutorialManager.h"

namespace apptest {
namespace {

using M = vantaline::BloodPressureDashboardTutorialManager;
// Each expected list in these tests ends with this name, even the ones for no reading, and the
// lists are compared whole, so leaving it out of a new case fails the comparison.
constexpr const char* kSync = "TUTORIAL_OVERLAY_SYNC";

// The tests drive the one shared manager: handOver sets its latestReading and stores the same
// reading, then steps asks it for the list. The manager outlives a single case, so what an earlier
// case handed over stays until it is replaced or reset.
class BloodPressureDashboardTutorialManagerTest : public BloodPressureGraphAppTest {
 protected:
  // A first use: no step of any tutorial was seen.
  void SetUp() override {
    BloodPressureGraphAppTest::SetUp();
    markTutorialsUnseen();
  }
  // Filled by position in the tests: {"ppw", 1} sets series and afib, {"", 0, 0, 0, 1} sets
  // countIrregularHB. The five numbers share one type, so reordering the fields would still
  // compile and quietly change the cases.
  struct Flags {
    std::string series;
    int64_t afib = 0;
    int64_t movement = 0;
    int64_t irregular = 0;
    int64_t countIrregularHB = 0;
    int64_t position = 0;
  };
  // Stores a reading with the flags (marked deleted when asked) and hands it to the manager.
  static void handOver(const Flags& f, bool deleted = false) {
    vantaline::BloodPressure reading;
    // kNow and kHour are in seconds and the model's start date in milliseconds, hence the factor
    // 1000.
    reading.setStartDate((kNow - kHour) * 1000);
    reading.setTimeZone("0");
    reading.updateMeasurementLocalDate();
    reading.setSystolic(125);
    reading.setDiastolic(82);
    reading.setPulse(70);
    reading.setDeviceSeries(f.series);
    reading.setAtrialFibrillationDetection(f.afib);
    reading.setMovementFlag(f.movement);
    reading.setIrregularFlag(f.irregular);
    reading.setCountIrregularHB(f.countIrregularHB);
    reading.setPositionDetection(f.position);
    reading.setIsDeleted(deleted);
    // Both the hand-over and the storing matter: a reading that the manager holds but the database
    // no longer has yields no reading steps, as the last test shows.
    M::shared().latestReading = reading;
    store(reading);
  }
  static std::vector<std::string> steps(bool onlyUnseen) {
    std::vector<std::string> names;
    // A missing result is treated like an empty list, so a test sees an empty vector instead of a
    // crash.
    auto items = M::shared().prepareOverlays(onlyUnseen);
    for (const auto& item : items.value_or(std::vector<vantaline::TutorialOverlayDetailItem>{})) {
      // Serial numbers have to count from 0 in list order: names.size() is taken before the push,
      // so the third item must carry 2.
      EXPECT_EQ(item.serialNumber, static_cast<int64_t>(names.size())) << item.name;
      names.push_back(item.name);
    }
    return names;
  }
  void useConsentRegion(bool consent, bool manualEntry = true) {
    useRegion([&](platform::Dictionary& c) {
      c.set("IS_PPW_CONSENT_REQUIRED", platform::Value(consent));
      setDisplay(c, "BLOODPRESSURE_ADD", platform::Value(manualEntry));
    });
  }
};

TEST_F(BloodPressureDashboardTutorialManagerTest, OrdersFollowTheReadingAndTheRegion) {
  struct Case {
    const char* name;
    const char* country;
    bool consent;
    std::optional<Flags> reading;
    std::vector<std::string> expected;
  };
  // Three flags are set here: movement, irregular and position. Each brings a step of its own in
  // the "DE" case, ahead of the guideline and latest-reading steps.
  const Flags everyFlag{"", 0, 1, 1, 0, 1};
  // The cases work in pairs. The same "ppw" reading gives the AFib step with consent and the
  // ordinary steps without it. A beat count of 1 with the irregular flag at 0 adds no heartbeat
  // step, while the flag itself does.
  const std::vector<Case> cases = {
      {"ppw AFib, consent",
       "US",
       true,
       Flags{"ppw", 1},
       {M::afibNoReadingStep, M::manualReadingStep, kSync}},
      {"ppw AFib, no consent",
       "US",
       false,
       Flags{"ppw", 1},
       {M::guidelinesStatusStep, M::latestReadingStep, M::manualReadingStep, kSync}},
      {"EU, every flag",
       "DE",
       false,
       everyFlag,
       {M::morningEveningStep, M::movementStep, M::heartbeatStep, M::heartZoneStep,
        M::guidelinesStatusStep, M::latestReadingStep, M::manualReadingStep, kSync}},
      {"one irregular beat",
       "US",
       false,
       Flags{"", 0, 0, 0, 1},
       {M::guidelinesStatusStep, M::latestReadingStep, M::manualReadingStep, kSync}},
      {"no reading", "US", true, std::nullopt, {M::manualReadingStep, kSync}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    useConsentRegion(c.consent);
    selectCountry(c.country);
    // The last case has no reading, so the one from the case before must be dropped. Readings of
    // earlier cases are still in the database then, which shows that the list follows
    // latestReading and not the newest stored row.
    M::shared().latestReading.reset();
    if (c.reading)
      handOver(*c.reading);
    EXPECT_EQ(steps(false), c.expected);
  }
}

TEST_F(BloodPressureDashboardTutorialManagerTest, ASeenStepIsLeftOutOnlyForFirstUse) {
  handOver({});
  // The name of the step is itself the defaults key that marks it as seen.
  platform::UserDefaults::standard()->setBool(true, M::latestReadingStep);
  EXPECT_EQ(steps(true),
            (std::vector<std::string>{M::guidelinesStatusStep, M::manualReadingStep, kSync}));
  EXPECT_EQ(steps(false), (std::vector<std::string>{M::guidelinesStatusStep, M::latestReadingStep,
                                                    M::manualReadingStep, kSync}));
}

TEST_F(BloodPressureDashboardTutorialManagerTest, NoManualEntryStepWhereTheRegionHasNone) {
  useConsentRegion(true, false);
  // The AFib value is 2 here and 1 in the table above; both lead to the same step.
  handOver({"ppw", 2});
  EXPECT_EQ(steps(false), (std::vector<std::string>{M::afibNoReadingStep, kSync}));
}

TEST_F(BloodPressureDashboardTutorialManagerTest, AReadingDeletedAfterHandOverCountsAsNone) {
  // The two calls differ just in the deleted mark. With it, the movement step disappears along
  // with the guideline and latest-reading steps.
  handOver({"", 0, 1});
  handOver({"", 0, 1}, true);
  EXPECT_EQ(steps(false), (std::vector<std::string>{M::manualReadingStep, kSync}));
  handOver({"", 0, 1});
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  // The manager still holds its undeleted reading after this, so the shorter list can come only
  // from a look into the database.
  ASSERT_TRUE((*database)->write([&] { (*database)->removeAll("BloodPressure"); }));
  EXPECT_EQ(steps(false), (std::vector<std::string>{M::manualReadingStep, kSync}));
}

}  // namespace
}  // namespace apptest
