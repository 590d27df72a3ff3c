// The blood-pressure data manager's save paths: transfers written in one transaction with the
// duplicate test inside and answered after the commit, read-all transfers, one-by-one saves,
// downloads that keep newer local edits and the health-store flag, and a database that cannot be
// opened.
#include "data/PPWData.h"
#include "platform/db/Configuration.h"
#include "platform/dispatch/DispatchSemaphore.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/AppRecords.h"
#include "tests/BloodPressureTestSupport.h"

namespace apptest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using namespace vantaline;

// The helpers turn the manager's callbacks into return values by running the test clock, so each
// test can state a save and its outcome on one line.
class BloodPressureSavePathTest : public BloodPressureTest {
 protected:
  // saveTransferredReadings, waited for; its answer.
  platform::Result<bool> saveReadings(const std::vector<BloodPressureVitalDataModel>& models,
                                      bool readAll = false) {
    // The callback owns a share of the slot, so an answer that comes after the wait was given up
    // still writes to live memory.
    auto answer = std::make_shared<std::optional<platform::Result<bool>>>();
    bp().saveTransferredReadings(models, std::nullopt, readAll,
                                 [answer](platform::Result<bool> r) { *answer = std::move(r); });
    clock_->clock().runUntil([answer] { return answer->has_value(); }, 60.0);
    // No answer within the limit turns into an error, so a comparison with an expected value fails
    // and the empty optional is not dereferenced.
    if (!answer->has_value())
      return platform::fail(platform::Error("test", 1, {}));
    return **answer;
  }
  // saveDownloadedReadings, waited for; its answers.
  std::vector<bool> saveDownloads(const Array& records, bool historic = false) {
    // Collects every call instead of the last one, so comparing with a one-element vector also
    // proves that the callback ran exactly once.
    auto answers = std::make_shared<std::vector<bool>>();
    bp().saveDownloadedReadings({}, records, true, historic,
                                [answers](bool stored) { answers->push_back(stored); });
    clock_->clock().runUntilIdle();
    return *answers;
  }
  // A cloud record with the start and the modified date given apart, both in milliseconds, since
  // the modified date decides whether the record beats the stored reading.
  static Dictionary cloudReading(int64_t start, int64_t modified, int64_t systolic) {
    return Dictionary{{"measurementDate", Value(start)},
                      {"modifiedDate", Value(modified)},
                      {"timeZone", Value("32400")},
                      {"systolic", Value(systolic)}};
  }
};

TEST_F(BloodPressureSavePathTest, ATransferAnswersAfterItsCommitWithWhatItWrote) {
  const std::vector<BloodPressureVitalDataModel> four{
      bloodPressureReading("20231115050000"), bloodPressureReading("20231115060000"),
      bloodPressureReading("20231115063000"), bloodPressureReading("20231115070000")};
  // One of the four is stored beforehand, so the transfer has three new readings to write and the
  // count goes from 1 to 4.
  storeReading(BloodPressure(four[1], std::nullopt));
  auto gate = std::make_shared<platform::DispatchSemaphore>(0);
  // Holds up the writer's queue: the save has to wait behind this block, so nothing can be
  // committed until the gate is signalled.
  TransferWriter::queue()->async([gate] { gate->wait(); });

  auto answers = startSave(bloodPressureTransfer(four), std::nullopt);
  // Gives a premature answer its chance to arrive on the main loop before the two checks that
  // nothing was answered or written.
  platform::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(answers->empty()) << "answered before the commit";
  EXPECT_EQ(stored<BloodPressure>(), 1u);
  // Has to come before answerOf, which waits for an answer that cannot come while the queue is
  // held.
  gate->signal();
  auto answer = answerOf(answers);
  ASSERT_TRUE(answer && answer->has_value());
  EXPECT_TRUE(**answer);
  EXPECT_EQ(stored<BloodPressure>(), 4u);
  EXPECT_EQ(services_->transfers, std::vector<bool>{true});

  // All four are duplicates now, so the answer is false rather than an error.
  EXPECT_FALSE(saveTransfer(bloodPressureTransfer(four), std::nullopt)) << "nothing new";
  EXPECT_EQ(stored<BloodPressure>(), 4u);
  EXPECT_EQ(services_->transfers, std::vector<bool>{true}) << "no new readings, no count";
  EXPECT_EQ(saveReadings({}), platform::Result<bool>(false));
}

// Two readings of the same local time but different start: the second is not written.
TEST_F(BloodPressureSavePathTest, TheLocalTimeDecidesWhatIsADuplicate) {
  // The start is 06:00 in Tokyo, but at an offset of 28800 s the local time is 05:00, the same as
  // that of the incoming reading. With the starts an hour apart, only the local time can make it a
  // duplicate.
  BloodPressure other = reading(tokyoNov15(5) + 3600000);
  other.setTimeZone("28800");  // an hour further west: the same local time
  other.updateMeasurementLocalDate();
  storeReading(other);
  EXPECT_EQ(saveReadings({bloodPressureReading("20231115050000")}), platform::Result<bool>(false));
  EXPECT_EQ(stored<BloodPressure>(), 1u);
}

TEST_F(BloodPressureSavePathTest, AReadAllTransferMarksStoredReadingsForUploadAgain) {
  // Stored and uploaded; the monitor's copy now reads at another local time (offset changed).
  BloodPressure uploaded = reading(tokyoNov15(5), 131);
  // With offset 0 the same instant is 20:00 on the day before in local time. The duplicate test by
  // local time therefore lets the monitor's copy through, and the equal start is what leads to the
  // stored reading.
  uploaded.setTimeZone("0");
  uploaded.updateMeasurementLocalDate();
  uploaded.setUpdatedTimestamp(1000);
  uploaded.setSyncTimestamp(1000);
  storeReading(uploaded);
  auto again = bloodPressureReading("20231115050000");
  ASSERT_EQ(saveReadings({again, bloodPressureReading("20231115060000")}, true),
            platform::Result<bool>(true));
  auto remarked = storedReading(tokyoNov15(5));
  // Only the update time moves. It is now later than the sync time of 1000, which is what makes
  // the reading due for upload again.
  EXPECT_EQ(remarked->updatedTimestamp(), kNowMs);
  EXPECT_EQ(remarked->systolic(), 131) << "the stored values stay";
  EXPECT_EQ(remarked->syncTimestamp(), 1000);
  // The historic mark goes to readings this transfer adds, not to those it finds already stored.
  EXPECT_FALSE(remarked->isHistoricData());
  EXPECT_TRUE(storedReading(tokyoNov15(6))->isHistoricData());

  // Met again with its local time stored: nothing happens.
  EXPECT_EQ(saveReadings({bloodPressureReading("20231115060000")}, true),
            platform::Result<bool>(false));
}

TEST_F(BloodPressureSavePathTest, AReadingWithoutATimeIsStoredDeleted) {
  // A date that cannot be read gives start 0. The reading is still written, so the answer is true,
  // but it is marked deleted and valid-reading queries pass over it.
  ASSERT_EQ(saveReadings({bloodPressureReading("not a date")}), platform::Result<bool>(true));
  auto kept = storedReading(0);
  ASSERT_TRUE(kept);
  EXPECT_TRUE(kept->isDeleted());
  EXPECT_FALSE(BloodPressure::fetchLatestValidReading(*database_));
}

// A Quorel series 3, 2, 1 taken at 10:02, 10:01 and 10:00 is stored as one reading.
TEST_F(BloodPressureSavePathTest, AQuorelSeriesIsStoredAsOneAveragedReading) {
  std::vector<BloodPressureVitalDataModel> series;
  for (int i = 1; i <= 3; ++i) {
    // Builds the time text from the number: i = 3 gives "20231115100200", which is 10:02:00.
    auto m = bloodPressureReading("2023111510" + std::string("0") + std::to_string(i - 1) + "00");
    m.continuousMeasurementTimes = DataMeasurement{int64_t{i}, int64_t{0}, int64_t{0}, {}};
    m.systolicBloodPressure = DataMeasurement{int64_t{119 + i}, int64_t{0}, int64_t{0}, {}};
    m.pulse = DataMeasurement{int64_t{69 + i}, int64_t{0}, int64_t{0}, {}};
    series.push_back(m);
  }
  // Built oldest first and then turned round, because grouping expects the newest measurement
  // first.
  std::reverse(series.begin(), series.end());
  ASSERT_EQ(saveReadings(series), platform::Result<bool>(true));
  ASSERT_EQ(stored<BloodPressure>(), 1u);
  auto head = storedReading(tokyoNov15(10, 2));
  ASSERT_TRUE(head);
  EXPECT_EQ(head->consecutiveMeasurement(), 0);
  // The means are (120 + 121 + 122) / 3 = 121 for systolic and (70 + 71 + 72) / 3 = 71 for pulse.
  EXPECT_EQ(head->systolic(), 121);
  EXPECT_EQ(head->pulse(), 71);
  const auto members = head->quorel();
  ASSERT_EQ(members.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(members[i].consecutiveMeasurement(), i + 1);
    EXPECT_EQ(members[i].startDate(), tokyoNov15(10, i));
  }
  // The last sub-reading is the newest one, so its start equals the start of the head.
  EXPECT_EQ(BloodPressureDataManager::lastQuorelSubReadingStartDate(*head), tokyoNov15(10, 2));
  std::vector<BloodPressure> expanded;
  // The head unfolds into three measurements, and a limit of 2 drops the oldest, leaving 121 and
  // 122 in order of time.
  bp().expandQuorelReadings({*head}, 2, [&](std::vector<BloodPressure> list) { expanded = list; });
  ASSERT_EQ(expanded.size(), 2u);
  EXPECT_EQ(expanded[0].systolic(), 121);
  EXPECT_EQ(expanded[1].systolic(), 122);
}

TEST_F(BloodPressureSavePathTest, OneByOneInListOrderAndOneCompletion) {
  storeReading(reading(tokyoNov15(5)));
  BloodPressure restored = reading(tokyoNov15(6), 150);
  restored.setTimeZone("0");  // its start is stored under another local time
  restored.updateMeasurementLocalDate();
  BloodPressure stored6 = reading(tokyoNov15(6), 125);
  stored6.setSyncTimestamp(99);
  storeReading(stored6);
  int completions = 0;
  // Each reading takes another path: 05:00 is a plain duplicate, 06:00 has a known start under
  // another local time, and 07:00 is new. Two stored readings plus one make 3.
  bp().saveReadingsOneByOne({reading(tokyoNov15(5)), restored, reading(tokyoNov15(7))},
                            [&] { ++completions; });
  clock_->clock().runUntilIdle();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(stored<BloodPressure>(), 3u);
  EXPECT_EQ(storedReading(tokyoNov15(6))->systolic(), 125) << "the stored values stay";
  // This path resets the sync time from 99 to 0, whereas a read-all transfer leaves the sync time
  // alone and raises the update time.
  EXPECT_EQ(storedReading(tokyoNov15(6))->syncTimestamp(), 0) << "to be uploaded again";

  // An empty list still has to call the completion, or a caller waiting for it would hang.
  bp().saveReadingsOneByOne({}, [&] { ++completions; });
  clock_->clock().runUntilIdle();
  EXPECT_EQ(completions, 2);
}

TEST_F(BloodPressureSavePathTest, NewerReadingsOfTheCloud) {
  BloodPressure stored5 = reading(tokyoNov15(5));
  stored5.setUpdatedTimestamp(5000);
  storeReading(stored5);
  // The cloud's copy has to be strictly newer: 5000 against a stored 5000 gives nothing, while
  // 6000 wins.
  EXPECT_FALSE(bp().newerReading(cloudReading(tokyoNov15(5), 5000, 130))) << "as new";
  auto newer = bp().newerReading(cloudReading(tokyoNov15(5), 6000, 130));
  ASSERT_TRUE(newer);
  EXPECT_EQ(newer->updatedTimestamp(), 6000);
  EXPECT_EQ(newer->systolic(), 130);
  Dictionary noModified = cloudReading(tokyoNov15(6), 1, 130);
  // A record without a modified date cannot be compared and is dropped, even though no reading is
  // stored for that time.
  noModified.erase("modifiedDate");
  EXPECT_FALSE(bp().newerReading(noModified));
  Dictionary textDate = cloudReading(tokyoNov15(6), 1, 130);
  // The start has to be a number; the same digits as text are rejected, not converted.
  textDate.set("measurementDate", Value("1700000000000"));
  EXPECT_FALSE(bp().newerReading(textDate));
  auto fresh = bp().newerReading(cloudReading(tokyoNov15(6), kNowMs + 1000, 130));
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->updatedTimestamp(), kNowMs + 1000);
  // For a reading not stored yet the update time is the later of the modified date and now: kNowMs
  // + 1000 is kept, while 1 is raised to kNowMs. The stored reading above kept the cloud's 6000 as
  // it was.
  EXPECT_EQ(bp().newerReading(cloudReading(tokyoNov15(6), 1, 130))->updatedTimestamp(), kNowMs);
  EXPECT_TRUE(bp().makeReadings({}, {}, std::nullopt, true).empty());
  EXPECT_TRUE(bp().makeReadings({}, {}, std::nullopt, false).empty());
}

// A download stores the newer cloud copies as uploaded, keeps a local edit made after the cloud's
// copy, keeps a reading's health-store flag, and answers once after the last store.
TEST_F(BloodPressureSavePathTest, ADownloadKeepsNewerLocalEditsAndTheHealthStoreFlag) {
  setCloudUser(true);
  BloodPressure edited = reading(tokyoNov15(5), 141);
  // Four seconds newer than the cloud's kNowMs - 5000, so the local 141 has to survive the
  // download.
  edited.setUpdatedTimestamp(kNowMs - 1000);  // edited here, not uploaded yet
  storeReading(edited);
  BloodPressure inHealth = reading(tokyoNov15(6));
  // Older than the cloud's 2000, so this reading is replaced, which puts its health-store flag to
  // the test.
  inHealth.setUpdatedTimestamp(1000);
  inHealth.setSyncTimestamp(1000);
  inHealth.setIsHealthAppSynced(true);
  storeReading(inHealth);

  const auto answers = saveDownloads(Array{Value(cloudReading(tokyoNov15(5), kNowMs - 5000, 150)),
                                           Value(cloudReading(tokyoNov15(6), 2000, 151)),
                                           Value(cloudReading(tokyoNov15(7), 3000, 152))});
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(storedReading(tokyoNov15(5))->systolic(), 141) << "the newer local edit stays";
  auto replaced = storedReading(tokyoNov15(6));
  EXPECT_EQ(replaced->systolic(), 151);
  EXPECT_TRUE(replaced->isHealthAppSynced());
  EXPECT_EQ(replaced->updatedTimestamp(), 2000);
  // Equal update and sync times mark the reading as uploaded, so the download does not send it
  // straight back.
  EXPECT_EQ(replaced->syncTimestamp(), 2000);
  EXPECT_FALSE(replaced->isHealthAppHistoricData());
  auto added = storedReading(tokyoNov15(7));
  EXPECT_EQ(added->syncTimestamp(), added->updatedTimestamp());
  EXPECT_FALSE(added->isHealthAppSynced());

  EXPECT_EQ(saveDownloads(Array{}), std::vector<bool>{true}) << "an empty download answers too";
  // With the historic argument set, the reading is stored with sync time 0 instead of its update
  // time and gets the historic flag that the ordinary download left unset.
  EXPECT_EQ(saveDownloads(Array{Value(cloudReading(tokyoNov15(8), 4000, 153))}, true),
            std::vector<bool>{true});
  EXPECT_EQ(storedReading(tokyoNov15(8))->syncTimestamp(), 0);
  EXPECT_TRUE(storedReading(tokyoNov15(8))->isHealthAppHistoricData());

  // Through the switchboard: the onboarding flag follows once the readings are stored.
  VitalDataManager::shared().saveDownloadedRecords(
      Array{Value(cloudReading(tokyoNov15(9), 5000, 154))}, VitalDataCategory::bloodPressure,
      false);
  clock_->clock().runUntilIdle();
  EXPECT_TRUE(storedReading(tokyoNov15(9)));
  EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey("visitedBPMesurmentOnboardingFlow"));
}

// A database file that does not open with the key in force: saves answer false or fail, queries
// answer empty, the unit is logged, nothing stops.
TEST_F(BloodPressureSavePathTest, AWrongKeyFailsSavesAndEmptiesQueries) {
  // Drops the fixture's own handle before the file is set up under another key.
  database_.reset();
  // A fatal assertion inside the lambda only leaves the lambda; the macro around the call makes it
  // end the whole test.
  ASSERT_NO_FATAL_FAILURE(useDatabaseOfAnotherKey([&](platform::db::Database& keyed) {
    auto r = reading(tokyoNov15(5));
    ASSERT_TRUE(keyed.write([&] { keyed.add(r); }));
  }));
  // Added after the keyed file is prepared, so what it records comes from the failing operations
  // below.
  auto sink = std::make_shared<platform::RecordingLogSink>();
  platform::Log::addSink(sink);

  EXPECT_FALSE(saveReadings({bloodPressureReading("20231115050000")}).has_value());
  auto transfer = answerOf(
      startSave(bloodPressureTransfer({bloodPressureReading("20231115060000")}), std::nullopt));
  // First that an answer came at all, then that it is an error. An answer of false would mean that
  // there was nothing new.
  ASSERT_TRUE(transfer);
  EXPECT_FALSE(transfer->has_value()) << "a failure: the resume point is kept";
  // Each slot holds an optional that starts empty, so a callback that never runs differs from
  // false and from 0 and fails its check below.
  auto saved = std::make_shared<std::optional<bool>>();
  BloodPressure::saveAsync(reading(tokyoNov15(7)), [saved](bool ok) { *saved = ok; });
  auto ppwSaved = std::make_shared<std::optional<bool>>();
  PPWData().save([ppwSaved](bool ok) { *ppwSaved = ok; });
  auto downloaded = std::make_shared<std::optional<bool>>();
  bp().saveDownloadedReadings({}, Array{Value(cloudReading(tokyoNov15(8), kNowMs + 1, 130))}, true,
                              false, [downloaded](bool ok) { *downloaded = ok; });
  auto valid = std::make_shared<std::optional<size_t>>();
  BloodPressure::fetchValidReadingsAsync(
      true, [valid](std::vector<BloodPressure> list) { *valid = list.size(); });
  // One run of the clock serves all four operations started above, so their slots are read only
  // after it.
  clock_->clock().runUntilIdle();
  EXPECT_EQ(*saved, false);
  EXPECT_EQ(*ppwSaved, false);
  EXPECT_EQ(*downloaded, false);
  EXPECT_EQ(*valid, 0u);

  const platform::Date from(0.0), to(platform::Date(1800000000.0));
  EXPECT_TRUE(bp().fetchReadings(from, to, true, true).empty());
  EXPECT_TRUE(bp().fetchUnsyncedReadings(-1, false, false).empty());
  EXPECT_FALSE(bp().hasUnsyncedReadings());
  EXPECT_FALSE(bp().latestReading().has_value());
  EXPECT_TRUE(bp().fetchLatestPPWData(-1).empty());
  EXPECT_EQ(bp().averageOfRange(from, to), (BloodPressureAverage{false, 0, 0}));
  EXPECT_FALSE(BloodPressure::fetch(tokyoNov15(5)));
  // These two calls give no answer to check; what counts is that they return although the database
  // cannot be opened.
  bp().applySyncResult(false, false, Array{Value(Dictionary{{"measurementDate", Value(1)}})});
  bp().deleteUploadedPPWData(Array{Value(Dictionary{{"measurementDate", Value(1)}})});
  // The log is shared by the whole process, so the sink is taken out before the final checks; its
  // recorded lines can still be read.
  platform::Log::removeSink(sink);
  EXPECT_TRUE(sink->contains("Vantaline/BloodPressure"));
  EXPECT_TRUE(sink->contains("Vantaline/PPWData"));
}

}  // namespace
}  // namespace apptest
