/*
 * Builds random and fixed sample readings, shaped like the dictionaries of a device transfer, and
 * feeds them to the save path. Each vital-data builder returns a dictionary with one top-level key
 * that holds a list of readings; mockTransferData passes these to VitalDataManager through
 * saveSample and writes the medication entries to the database itself. The random figures come
 * from one shared generator. Time units differ between builders: blood pressure, sleep, activity
 * and record dates are whole seconds since 1970, weight and medication dates are milliseconds.
 */
#include "devices/registry/DebugMockTransferData.h"

#include <cmath>
#include <random>

#include "devices/telehealth/TeleHealthPairDeviceModel.h"
#include "medication/MedicationReading.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/TimeZone.h"
#include "sync/VitalDataManager.h"

namespace vantaline {
namespace debugmockdata {

constexpr const char* kSampleLocalName = "Nodarvix_0000020000A1B2C3D4E5";
constexpr const char* kSampleScaleLocalName = "Nodarvix_0001011000A1B2C3D4E5";
constexpr const char* kSampleUUID = "6B2F8E0C-3D1A-4C7B-9E55-0A1B2C3D4E5F";
constexpr const char* kSampleSerial = "SAMPLE0000000000000000000001";
// A double because most uses are in fractional-second arithmetic; mockRecordData casts it to keep
// its dates integral.
constexpr double kDaySeconds = 86400;

// One engine for the whole process, seeded on first use, so the figures differ from run to run.
// Drawing from it changes its state without a lock, so callers must stay on one queue.
std::mt19937& generator() {
  static std::mt19937 random{std::random_device{}()};
  return random;
}

// Gives 0 to bound - 1, both included: randomBelow(40) yields 0 to 39. A bound of zero or less
// gives 0, because the distribution requires its lower limit not to exceed its upper one;
// mockActivityDay relies on this when its total is 0 or 1.
int64_t randomBelow(int64_t bound) {
  if (bound <= 0)
    return 0;
  return std::uniform_int_distribution<int64_t>(0, bound - 1)(generator());
}

int64_t nowSeconds() {
  return static_cast<int64_t>(std::floor(platform::Clock::now().timeIntervalSince1970));
}

// Builds triples of offset, the constant 5 and a level cycling through 0, 1, 2. The offsets follow
// on without gaps: a count of 7 gives [0,5,0], [5,5,1], [10,5,2], [15,5,0] and so on up to
// [30,5,0].
platform::Array motionTriples(int count) {
  platform::Array triples;
  for (int i = 0; i < count; ++i)
    triples.push_back(platform::Value(platform::Array{platform::Value(int64_t{i * 5}),
                                                      platform::Value(int64_t{5}),
                                                      platform::Value(int64_t{i % 3})}));
  return triples;
}

// `start` and `end` are seconds since 1970, while `total` is in minutes and is taken as given, so
// the caller must keep it in step with the two dates. Time in bed and sleep onset both reuse
// `start`, and the wake time reuses `end`.
platform::Dictionary sleepRecord(int64_t start,
                                 int64_t end,
                                 int64_t total,
                                 int64_t arousal,
                                 int motions) {
  return platform::Dictionary{
      {"VELMOSleepDataStartDateKey", platform::Value(start)},
      {"VELMOSleepDataEndDateKey", platform::Value(end)},
      {"VELMOSleepTimeInBedKey", platform::Value(start)},
      {"VELMOSleepSleepOnsetTimeKey", platform::Value(start)},
      {"VELMOSleepWakeTimeKey", platform::Value(end)},
      {"VELMOSleepTotalSleepTimeKey", platform::Value(total)},
      {"VELMOSleepArousalDuringSleepTimeKey", platform::Value(arousal)},
      {"VELMOSleepBodyMotionLevelKey", platform::Value(motionTriples(motions))}};
}

// The completion handler is empty, so the outcome of a save is dropped here and the caller does
// not wait for it.
void saveSample(const platform::Dictionary& data, const platform::Dictionary& deviceInfo) {
  VitalDataManager::shared().saveTransferredData(data, deviceInfo, false,
                                                 [](platform::Result<bool>) {});
}

}  // namespace debugmockdata

namespace dmd = debugmockdata;

platform::Dictionary DebugMockTransferData::sampleDeviceInformation() {
  return platform::Dictionary{
      {"VELMODeviceInformationLocalNameKey", platform::Value(dmd::kSampleLocalName)}};
}

// The ranges keep the reading plausible: systolic is 100 to 139, diastolic 50 to 89 and pulse 60
// to 99, so systolic is above diastolic in every draw. The irregular, movement and IHB flags are
// drawn separately as 0 or 1, so they can occur in any combination.
platform::Dictionary DebugMockTransferData::mockBloodPressureData() {
  platform::Dictionary reading{
      {"VELMOVitalDataSystolicKey", platform::Value(100 + dmd::randomBelow(40))},
      {"VELMOVitalDataDiastolicKey", platform::Value(50 + dmd::randomBelow(40))},
      {"VELMOVitalDataPulseKey", platform::Value(60 + dmd::randomBelow(40))},
      {"VELMOVitalDataArtifactDetectionKey", platform::Value(int64_t{0})},
      {"VELMOVitalDataIHBDetectionKey", platform::Value(dmd::randomBelow(2))},
      {"VELMOVitalDataIrregularFlagKey", platform::Value(dmd::randomBelow(2))},
      {"VELMOVitalDataMovementFlagKey", platform::Value(dmd::randomBelow(2))},
      {"VELMOVitalDataMeasurementStartDateKey", platform::Value(dmd::nowSeconds())}};
  return platform::Dictionary{{"VELMOVitalDataBloodPressureKey",
                               platform::Value(platform::Array{platform::Value(reading)})}};
}

// The totals of the two fixed nights follow from their dates: 1536722580 - 1536710400 is 12180
// seconds, or 203 minutes, and 1536798720 - 1536796800 is 1920 seconds, or 32 minutes. Change a
// date and its total together.
platform::Dictionary DebugMockTransferData::mockSleepData() {
  const int64_t now = dmd::nowSeconds();
  const int64_t shifted = now + platform::TimeZone::current().secondsFromGMT();
  // Two fixed nights of September 2018 (UTC), then one ending now.
  platform::Array records{
      platform::Value(dmd::sleepRecord(1536710400, 1536722580, 203, 5, 43)),
      platform::Value(dmd::sleepRecord(1536796800, 1536798720, 32, 0, 7)),
      platform::Value(dmd::sleepRecord(shifted, now, (now - shifted) / 60, 0, 7))};
  return platform::Dictionary{{"VELMOVitalDataSleepKey", platform::Value(std::move(records))}};
}

// Splits one random total into three parts that add up to it again. With a total of 10000, normal
// is drawn below 5000, say 4000; jogging is then drawn below the remaining 6000, say 2500; fast
// takes what is left, 3500. The distance is the total divided by 1000, here 10.0, while aerobic
// steps and calories are drawn independently of the total.
platform::Dictionary DebugMockTransferData::mockActivityDay(platform::Date startDate) {
  const auto start = static_cast<int64_t>(std::floor(startDate.timeIntervalSince1970));
  const int64_t total = dmd::randomBelow(30000);
  const int64_t normal = dmd::randomBelow(total / 2);
  const int64_t jogging = dmd::randomBelow(total - normal);
  const int64_t fast = total - normal - jogging;
  // Wraps a figure with the day's own start date and sequence number, so these must match the
  // values at the top level of the day. Counts are passed as doubles too, which gives the
  // measurements one number type.
  auto measurement = [start](double value) {
    return platform::Value(
        platform::Dictionary{{"VELMOActivityDataStartDateKey", platform::Value(start)},
                             {"VELMOActivityDataSequenceKey", platform::Value(int64_t{47})},
                             {"VELMOActivityDataMeasurementKey", platform::Value(value)}});
  };
  return platform::Dictionary{
      {"VELMOActivityStartDateKey", platform::Value(start)},
      {"VELMOActivitySequenceNumberKey", platform::Value(int64_t{47})},
      {"VELMOActivityStepsPerDay", measurement(static_cast<double>(total))},
      {"VELMOActivityAerobicStepsPerDay",
       measurement(static_cast<double>(dmd::randomBelow(15000)))},
      {"VELMOActivityDistancePerDay", measurement(static_cast<double>(total) / 1000)},
      {"VELMOActivityWalkingCaloriesPerDay",
       measurement(static_cast<double>(dmd::randomBelow(200)))},
      {"VELMOActivityNormalStepsPerDay", measurement(static_cast<double>(normal))},
      {"VELMOActivityJoggingStepsPerDay", measurement(static_cast<double>(jogging))},
      {"VELMOActivityFastStepsPerDay", measurement(static_cast<double>(fast))}};
}

// The earlier day lies 0 to 29 days back. A draw of 0 puts two entries with the same start date,
// but separately drawn figures, in the list.
platform::Dictionary DebugMockTransferData::mockActivityData() {
  const platform::Date today = platform::Calendar::current().startOfDay(platform::Clock::now());
  const platform::Date earlier(today.timeIntervalSince1970 -
                               static_cast<double>(dmd::randomBelow(30)) * dmd::kDaySeconds);
  return platform::Dictionary{
      {"VELMOVitalDataActivityKey",
       platform::Value(platform::Array{platform::Value(mockActivityDay(earlier)),
                                       platform::Value(mockActivityDay(today))})}};
}

// Three dates, one day apart and newest first: now, now - 86400 and now - 172800.
platform::Dictionary DebugMockTransferData::mockRecordData() {
  const int64_t now = dmd::nowSeconds();
  platform::Array records;
  for (int day = 0; day < 3; ++day)
    records.push_back(platform::Value(
        platform::Dictionary{{"VELMORecordDataDateKey",
                              platform::Value(now - day * static_cast<int64_t>(dmd::kDaySeconds))},
                             {"VELMORecordDataSequenceKey", platform::Value(int64_t{0})}}));
  return platform::Dictionary{{"VELMOVitalDataRecordKey", platform::Value(std::move(records))}};
}

// Three readings, newest first, with dates in milliseconds: the fraction of a second is kept until
// the multiplication and then rounded, so 1700000000.25 becomes 1700000000250. The drawn figures
// are whole numbers stored as doubles, such as a weight of 100 to 139 and a BMI of 10 to 29.
platform::Dictionary DebugMockTransferData::mockWeightData() {
  const double now = platform::Clock::now().timeIntervalSince1970;
  platform::Array readings;
  for (int day = 0; day < 3; ++day)
    readings.push_back(platform::Value(platform::Dictionary{
        {"VELMOWeightDataStartDateKey", platform::Value(static_cast<int64_t>(
                                            std::llround((now - day * dmd::kDaySeconds) * 1000)))},
        {"VELMOWeightKey", platform::Value(100.0 + static_cast<double>(dmd::randomBelow(40)))},
        {"VELMOWeightBMIKey", platform::Value(10.0 + static_cast<double>(dmd::randomBelow(20)))},
        {"VELMOWeightVisceralFatLevelKey",
         platform::Value(2.0 + static_cast<double>(dmd::randomBelow(2)))},
        {"VELMOWeightBodyFatPercentageKey",
         platform::Value(10.0 + static_cast<double>(dmd::randomBelow(20)))},
        {"VELMOWeightSkeletalMusclePercentageKey",
         platform::Value(30.0 + static_cast<double>(dmd::randomBelow(20)))},
        {"VELMOWeightRestingMetabolismKey",
         platform::Value(1000.0 + static_cast<double>(dmd::randomBelow(200)))}}));
  return platform::Dictionary{{"VELMOVitalDataWeightKey", platform::Value(std::move(readings))}};
}

// A null model is treated like an unsupported category. Both samples share the UUID and serial ID
// and differ in local name and model name, so only these tell them apart.
platform::Dictionary DebugMockTransferData::mockDeviceInformation(
    const TeleHealthPairDeviceModel* model) {
  if (!model || (model->category != 0 && model->category != 1))
    return {};
  const bool monitor = model->category == 0;
  const std::string modelName = monitor ? "Sample BP Monitor" : "Sample Scale";
  return platform::Dictionary{
      {"VELMODeviceInformationLocalNameKey",
       platform::Value(monitor ? dmd::kSampleLocalName : dmd::kSampleScaleLocalName)},
      {"VELMODeviceInformationUUIDKey", platform::Value(dmd::kSampleUUID)},
      {"VELMODeviceInformationDisplayNameKey", platform::Value(modelName)},
      {"VELMODeviceInformationSerialIdKey", platform::Value(dmd::kSampleSerial)},
      {"VELMODeviceInformationIdentityNameKey", platform::Value(modelName)}};
}

// The dates are relative to one reading of the clock, so the first entry is always under way, from
// 19 days ago to 9 days ahead, and the second always over, having ended one day ago.
std::vector<platform::Dictionary> DebugMockTransferData::mockMedications() {
  const double now = platform::Clock::now().timeIntervalSince1970;
  auto ms = [now](double days) {
    return platform::Value(
        static_cast<int64_t>(std::llround((now + days * dmd::kDaySeconds) * 1000)));
  };
  auto days = [](std::initializer_list<const char*> on) {
    platform::Dictionary reminder;
    // Sets the seven days to 0 before the chosen ones are set to 1, so a reminder carries a key
    // for each weekday, including those that are off.
    for (const char* day :
         {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"})
      reminder.set(day, platform::Value(int64_t{0}));
    for (const char* day : on)
      reminder.set(day, platform::Value(int64_t{1}));
    return platform::Value(std::move(reminder));
  };
  return {
      platform::Dictionary{
          {"id", platform::Value("10023")},
          {"medicineId", platform::Value("456")},
          {"medicineName", platform::Value("Sample medicine with a long name that has to wrap over "
                                           "several lines of the medication list")},
          {"dosage", platform::Value("150 mg")},
          {"medicationPicture", platform::Value("https://example.com/medication/sample-1.png")},
          {"frequencyDay", platform::Value(int64_t{6})},
          {"startDate", ms(-19)},
          {"endDate", ms(9)},
          {"reminderDays", days({"monday", "wednesday", "friday", "sunday"})}},
      platform::Dictionary{
          {"id", platform::Value("10024")},
          {"medicineId", platform::Value("776")},
          {"medicineName", platform::Value("Sample tablets")},
          {"dosage", platform::Value("250 mg")},
          {"medicationPicture", platform::Value("https://example.com/medication/sample-2.png")},
          {"frequencyDay", platform::Value(int64_t{3})},
          {"startDate", ms(-9)},
          {"endDate", ms(-1)},
          {"reminderDays", days({"thursday", "friday", "saturday"})}}};
}

// Stops at the first database that cannot be opened; an entry saved before that stays. The result
// of a save is ignored, so one failed save does not keep the next entry from being tried.
void DebugMockTransferData::saveMockMedications() {
  for (const platform::Dictionary& entry : mockMedications()) {
    auto database = platform::db::Database::open();
    if (!database || !*database)
      return;
    MedicationReading reading = MedicationReading::fromDictionary(entry);
    (void)MedicationReading::save(reading, **database);
  }
}

// An empty callback is skipped. The reload and the full synchronisation start without waiting for
// the completion handlers of the saves.
void DebugMockTransferData::mockTransferData(const std::function<void()>& stopTransferAnimation,
                                             const std::function<void()>& reloadVitalViews,
                                             const std::function<void()>& startFullSync) {
  if (stopTransferAnimation)
    stopTransferAnimation();
  const platform::Dictionary info = sampleDeviceInformation();
  dmd::saveSample(mockBloodPressureData(), info);
  dmd::saveSample(mockSleepData(), info);
  dmd::saveSample(mockActivityData(), info);
  // The record samples go with an empty device information, unlike the other vital data, which
  // carries the sample device's local name.
  const platform::Dictionary records = mockRecordData();
  dmd::saveSample(records, platform::Dictionary());
  dmd::saveSample(records, platform::Dictionary());
  dmd::saveSample(mockWeightData(), info);
  saveMockMedications();
  if (reloadVitalViews)
    reloadVitalViews();
  if (startFullSync)
    startFullSync();
}

}  // namespace vantaline
