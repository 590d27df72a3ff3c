/*
 * Checks which stored ECG recording a combined monitor's blood pressure readings are linked to.
 * Each test stores recordings in the database, passes readings and a device-information dictionary
 * to linkCombinedMonitorECG(), and compares the ekgID values that come back in reading order. The
 * recordings go in first, because the link is looked up among what is stored at the time of the
 * call.
 */
#include "data/EKGRecord.h"
#include "ecg/EKGDevice.h"
#include "tests/VitalDataTestSupport.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using namespace vantaline;

// The reading's start: "20231115071320" in Tokyo is 1700000000 s.
constexpr const char* kReadingText = "20231115071320";
constexpr int64_t kReadingStart = kNowMs;

class CombinedMonitorEcgLinkTest : public VitalDataTest {
 protected:
  // Stores a recording of `duration` ms that began `difference` ms before the reading began.
  void storeRecording(const std::string& uuid,
                      int64_t difference,
                      int64_t duration = 60000,
                      const std::string& deviceType = KVQDeviceTypeTessaroOne,
                      bool deleted = false,
                      int64_t localOffset = 0) {
    EKGRecord record;
    record.setUuid(uuid);
    record.setDuration(duration);
    // The stored date is the recording's end, so its start is this date less the duration. A
    // difference of 20000 with the default duration gives an end 40 s after the reading began.
    record.setMeasurementDate(kReadingStart - difference + duration);
    // 32400000 ms is Tokyo's nine hours. This local date, not the date above, decides which
    // recording is the latest, so localOffset changes the order without moving the window.
    record.setMeasurementLocalDate(kReadingStart + 32400000 + localOffset);
    record.setIsDeleted(deleted);
    EKGDevice device;
    device.setDeviceType(deviceType);
    record.setDevice(device);
    ASSERT_TRUE(database_->write([&] { database_->add(record); }));
  }

  static Dictionary monitor(const char* model = "RQ-4410T-Z") {
    return Dictionary{{"VELMODeviceInformationIdentityNameKey", Value(model)}};
  }

  static std::vector<std::optional<std::string>> link(
      const std::vector<BloodPressureVitalDataModel>& readings,
      const std::optional<Dictionary>& info = monitor()) {
    std::vector<std::optional<std::string>> ids;
    for (const auto& reading : VitalDataManager::shared().linkCombinedMonitorECG(readings, info))
      ids.push_back(reading.ekgID);
    return ids;
  }
};

TEST_F(CombinedMonitorEcgLinkTest, PairsInsideTheWindowOnly) {
  struct Case {
    int64_t difference;  // reading start minus recording start, ms
    bool paired;
  };
  // Both ends are exclusive: a recording may begin less than 1 s after the reading or less than
  // 116 s before it.
  const std::vector<Case> cases = {
      {-1000, false}, {-999, true}, {0, true}, {115999, true}, {116000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.difference);
    ASSERT_TRUE(database_->write([&] { database_->removeAll("EKGRecord"); }));
    storeRecording("ecg", c.difference);
    const auto ids = link({bloodPressureReading(kReadingText)});
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0], c.paired ? std::optional<std::string>("ecg") : std::nullopt);
  }
}

TEST_F(CombinedMonitorEcgLinkTest, EveryReadingIsComparedWithTheLatestRecording) {
  // A 60 s recording stored at 07:14:00 began at 07:13:00.
  storeRecording("older", 10000, 60000, KVQDeviceTypeTessaroOne, false, -60000);
  // By end date "older" is the later one, 50 s against 40 s after 07:13:20, yet its local date a
  // minute back makes it lose. From a start at 07:13:00 the readings lie 10, 90 and 240 s away,
  // and 240 s is past the window.
  storeRecording("latest", 20000);
  const auto ids =
      link({bloodPressureReading("20231115071310"), bloodPressureReading("20231115071430"),
            bloodPressureReading("20231115071700")});
  EXPECT_EQ(ids, (std::vector<std::optional<std::string>>{"latest", "latest", std::nullopt}));
}

TEST_F(CombinedMonitorEcgLinkTest, DeletedRecordingsAndOtherDevicesAreNeverUsed) {
  // The two unusable recordings have local dates 1 s and 2 s later, so either would win if its
  // filter were dropped.
  storeRecording("usable", 0, 60000, KVQDeviceTypeTessaroOne, false, -1000);
  storeRecording("deleted", 0, 60000, KVQDeviceTypeTessaroOne, true);
  storeRecording("other device", 0, 60000, "OtherRecorder", false, 1000);
  EXPECT_EQ(link({bloodPressureReading(kReadingText)}),
            (std::vector<std::optional<std::string>>{"usable"}));
}

TEST_F(CombinedMonitorEcgLinkTest, OtherModelsAndMissingInformationChangeNothing) {
  storeRecording("ecg", 0);
  auto carrying = bloodPressureReading(kReadingText);
  carrying.ekgID = "kept";
  const std::vector<std::optional<Dictionary>> infos = {
      std::nullopt, Dictionary(), monitor("RQ-4410T"),
      Dictionary{{"VELMODeviceInformationIdentityNameKey", Value(int64_t{1})}}};
  for (const auto& info : infos)
    EXPECT_EQ(link({carrying, bloodPressureReading(kReadingText)}, info),
              (std::vector<std::optional<std::string>>{"kept", std::nullopt}));
  // An accepted model replaces even an existing link when a recording matches.
  EXPECT_EQ(link({carrying}, monitor("RQ-4410T_E3")),
            (std::vector<std::optional<std::string>>{"ecg"}));
}

TEST_F(CombinedMonitorEcgLinkTest, AReadingOutsideTheWindowKeepsItsLink) {
  storeRecording("ecg", 0);
  // 08:00:00 is 2800 s after the recording began, far past the 116 s limit.
  auto carrying = bloodPressureReading("20231115080000");
  carrying.ekgID = "kept";
  auto undated = bloodPressureReading("not a date");
  EXPECT_EQ(link({carrying, undated}),
            (std::vector<std::optional<std::string>>{"kept", std::nullopt}));
}

}  // namespace
}  // namespace apptest
