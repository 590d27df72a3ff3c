// The ECG history and latest-recording view models in the app as `vantaline` starts it: a
// combined-monitor measurement (reading and recording) becomes one row, the kit's result is
// read for the determination line.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "RitmovaKitLite.h"
#include "base/Milliseconds.h"
#include "data/DataManager.h"
#include "data/EKGRecord.h"
#include "data/UserProfile.h"
#include "ecg/EKGDevice.h"
#include "ecg/EKGRecordParts.h"
#include "ecg/EKGViewModel.h"
#include "ecg/HistoryEKGViewModel.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Locale.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "region/RegionSettingsManager.h"
#include "shell/CompositionRoot.h"
#include "tests/AppTestSupport.h"
#include "tests/EcgRecordingTestSupport.h"
#include "tests/EcgTestSupport.h"
#include "ui/Localization.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace apptest::ecghistoryroadtest {
namespace {

using vantaline::EKGRecord;

class EcgHistoryRoadTest : public apptest::EcgRecordingAppTest {};

TEST_F(EcgHistoryRoadTest, ACombinedMeasurementIsOneRowAndItsResultIsNamed) {
  startSignedIn(std::nullopt);
  const auto kit = platform::Sandbox::documents() / "ecgfiles";
  // Ten minutes ago: 600000 ms before the current time. The second reading below is 3600000 ms
  // older still, about 70 minutes ago, so the two rows have a clear order by time.
  const int64_t measured = vantaline::currentTimeMilliseconds() - 600000;
  EKGRecord record;
  record.setUuid("duo-1");
  // The helper writes the file and gives back the path that the record keeps, so the original and
  // the enhanced trace both exist on disk before the record is stored.
  record.setOriginalPath(writeSyntheticRecording(kit / "ecg-duo-1.jkw"));
  record.setEnhancedPath(writeSyntheticRecording(kit / "ecg-enhanced-duo-1.jkw"));
  vantaline::EKGRecordingConfig config;
  config.setDeviceType(vantaline::KVQDeviceTypeTessaroOne);
  config.setFilterType(2);
  record.setConfig(config);
  vantaline::EKGDevice device;
  device.setDeviceType(vantaline::KVQDeviceTypeTessaroOne);
  record.setDevice(device);
  record.setTimeZone("0");
  record.setMeasurementDate(measured);
  record.setMeasurementLocalDate(measured);
  record.setDuration(10000);
  vantaline::EKGEvaluation evaluation;
  evaluation.setPaiVersion("1");
  evaluation.setPaiResult("too_short");
  evaluation.setAverageHeartRate(72);
  record.setEvaluationResult(evaluation);
  storeRecord(record);
  // Stores one blood-pressure reading. A reading is tied to a recording by carrying that
  // recording's uuid in its ekgID, while nullopt leaves it on its own.
  auto combined = [&](int64_t start, std::optional<std::string> ekgID) {
    vantaline::BloodPressure reading;
    reading.setStartDate(start);
    reading.setTimeZone("0");
    reading.updateMeasurementLocalDate();
    reading.setSystolic(121);
    reading.setDiastolic(79);
    reading.setDeviceModel("RQ-4410T_E3");
    reading.setEkgID(ekgID);
    storeRecord(reading);
  };
  // This reading has the recording's start time and names its uuid, so the two share a row. The
  // next one, an hour older, names no recording and gets its own row.
  combined(measured, std::string("duo-1"));
  combined(measured - 3600000, std::nullopt);

  vantaline::HistoryEKGViewModel history;
  history.loadReadings();
  // Three stored records make two rows: the recording with its reading first, as the newer one,
  // then the reading alone.
  ASSERT_EQ(history.ekgAndBpReadingsList.size(), 2u);
  EXPECT_EQ(history.ekgAndBpReadingsList[0]->uuid, "duo-1");
  ASSERT_TRUE(history.ekgAndBpReadingsList[1]->bpReading);
  EXPECT_EQ(history.ekgAndBpReadingsList[1]->bpReading->startDate(), measured - 3600000);

  vantaline::EKGViewModel latest;
  latest.loadLatestReadings(true);
  ASSERT_TRUE(latest.latestEKGReading);
  EXPECT_TRUE(latest.isLatestEKGLinkedToLatestBP());
  // The linked reading starts at the same moment as the recording, so it does not count as newer.
  EXPECT_FALSE(latest.isLatestBPNewerThanLatestEKG());
  EXPECT_EQ(latest.determinationText(*latest.latestEKGReading).string(),
            vantaline::localized("def_ekg") + ": Too Short");
  // The evaluation carries an average of 72, yet dashes stand in its place, because the result is
  // "too_short".
  EXPECT_EQ(vantaline::EKGViewModel::averageHeartRateText(evaluation, "#53627C").string(),
            "--- " + vantaline::localized("def_bpm_title"));
}

}  // namespace
}  // namespace apptest::ecghistoryroadtest
