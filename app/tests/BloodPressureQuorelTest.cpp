// Quorel grouping and blood-pressure averages: how readings sorted newest first form groups, how a
// group head's values come from its single measurements, and the averages, expansions and AFib
// questions the screens ask, with the region's pulse-wave consent rule.
#include "tests/BloodPressureTestSupport.h"

namespace apptest {
namespace {

using namespace vantaline;

// A single measurement numbered `number` of a monitor, taken at 10:00 + minute in Tokyo.
BloodPressure quorelMeasurement(int minute,
                                int64_t number,
                                int64_t systolic,
                                const std::string& device = "blesmart_1") {
  // The other values follow from the arguments, so expected averages can be worked out by hand:
  // number 3 with systolic 122 gets diastolic 82 and pulse 63.
  BloodPressure r;
  r.setStartDate(tokyoNov15(10, minute));
  r.setTimeZone("32400");
  // The local date is derived from the start and the zone offset (32400 s is nine hours), so both
  // must be set before this call.
  r.updateMeasurementLocalDate();
  r.setConsecutiveMeasurement(number);
  r.setSystolic(systolic);
  r.setDiastolic(systolic - 40);
  r.setPulse(60 + number);
  r.setDeviceLocalName(device);
  return r;
}

class BloodPressureQuorelTest : public BloodPressureTest {
 protected:
  // Groups the readings (given newest first) and averages the heads, as makeReadings does.
  std::vector<BloodPressure> group(const std::vector<BloodPressure>& newestFirst) {
    // The list must come newest first, so the numbers of one series fall as it is walked: 3, 2, 1.
    // Averaging waits for a second pass, when each head already holds all its members.
    std::vector<BloodPressure> result;
    for (const auto& r : newestFirst)
      bp().groupQuorelReading(r, result);
    for (auto& r : result)
      bp().averageQuorelReading(r);
    return result;
  }
  // Gives the members' numbers in stored order. A reading that never became a head has no members
  // and gives an empty list, which tells it apart from a group of one.
  static std::vector<int64_t> numbers(const BloodPressure& head) {
    std::vector<int64_t> out;
    for (const auto& m : head.quorel())
      out.push_back(m.consecutiveMeasurement());
    return out;
  }
};

// The input runs 3, 2, 1, but the members come out as 1, 2, 3. The head starts at the newest
// measurement, 10:02, and carries number 0 itself. Its values are means: (120 + 121 + 122) / 3 =
// 121, (80 + 81 + 82) / 3 = 81 and (61 + 62 + 63) / 3 = 62.
TEST_F(BloodPressureQuorelTest, ASeriesBecomesOneHead) {
  const auto result = group(
      {quorelMeasurement(2, 3, 122), quorelMeasurement(1, 2, 121), quorelMeasurement(0, 1, 120)});
  ASSERT_EQ(result.size(), 1u);
  const auto& head = result[0];
  EXPECT_EQ(head.startDate(), tokyoNov15(10, 2));
  EXPECT_EQ(head.consecutiveMeasurement(), 0);
  EXPECT_EQ(numbers(head), (std::vector<int64_t>{1, 2, 3}));
  EXPECT_EQ(head.systolic(), 121);
  EXPECT_EQ(head.diastolic(), 81);
  EXPECT_EQ(head.pulse(), 62);
  // Averaged once: grouping it again changes nothing.
  BloodPressure again = head;
  bp().averageQuorelReading(again);
  EXPECT_EQ(again.systolic(), 121);
}

TEST_F(BloodPressureQuorelTest, WhatSplitsASeries) {
  BloodPressure manual = quorelMeasurement(3, 0, 130);
  manual.setIsManual(true);
  // Number 2 would fit right before the number 1 it is paired with below, so the manual flag alone
  // keeps this reading out of a group.
  BloodPressure numberedManual = quorelMeasurement(3, 2, 130);
  numberedManual.setIsManual(true);
  struct Case {
    const char* name;
    std::vector<BloodPressure> newestFirst;
    std::vector<std::vector<int64_t>> groups;  // numbers of each result, {} for a single reading
  };
  // A measurement joins the group built last only if that group is still open, comes from the same
  // monitor and does not hold its number yet. In 3, 2, 1, 2, 1 the second 2 therefore opens a new
  // group. A manual or unnumbered reading closes the group before it: in 2, 0, 1 the 1 does not
  // join the 2. A numbered measurement left alone still becomes a head with one member, hence {3}
  // and {1} beside the {} of single readings.
  const Case cases[] = {
      {"two series",
       {quorelMeasurement(5, 3, 120), quorelMeasurement(4, 2, 120), quorelMeasurement(3, 1, 120),
        quorelMeasurement(2, 3, 120), quorelMeasurement(1, 2, 120), quorelMeasurement(0, 1, 120)},
       {{1, 2, 3}, {1, 2, 3}}},
      {"a number met again",
       {quorelMeasurement(5, 3, 120), quorelMeasurement(4, 2, 120), quorelMeasurement(3, 1, 120),
        quorelMeasurement(1, 2, 120), quorelMeasurement(0, 1, 120)},
       {{1, 2, 3}, {1, 2}}},
      {"a manual reading between",
       {quorelMeasurement(4, 3, 120), manual, quorelMeasurement(2, 2, 120),
        quorelMeasurement(1, 1, 120)},
       {{3}, {}, {1, 2}}},
      {"a numbered manual reading stays single",
       {numberedManual, quorelMeasurement(1, 1, 120)},
       {{}, {1}}},
      {"a single reading between",
       {quorelMeasurement(4, 2, 120), quorelMeasurement(3, 0, 120), quorelMeasurement(2, 1, 120)},
       {{2}, {}, {1}}},
      {"another monitor",
       {quorelMeasurement(2, 2, 120), quorelMeasurement(1, 1, 120, "blesmart_2")},
       {{2}, {1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = group(c.newestFirst);
    // A fatal check, because the loop below indexes c.groups by the position in result.
    ASSERT_EQ(result.size(), c.groups.size());
    for (size_t i = 0; i < result.size(); ++i)
      EXPECT_EQ(numbers(result[i]), c.groups[i]) << i;
  }
}

TEST_F(BloodPressureQuorelTest, HeadValues) {
  // A measurement without values zeroes the whole series.
  auto failed = quorelMeasurement(1, 2, 0);
  // With systolic 0 the helper has set diastolic to -40 and pulse to 62, so both are cleared by
  // hand to make a measurement without any values.
  failed.setDiastolic(0);
  failed.setPulse(0);
  auto head = group({failed, quorelMeasurement(0, 1, 120)})[0];
  EXPECT_EQ(head.systolic(), 0);
  EXPECT_EQ(head.pulse(), 0);
  // The zeroing reaches the members as well: number 1 came in with 120 and now reads 0.
  for (const auto& m : head.quorel())
    EXPECT_EQ(m.systolic(), 0);

  // 120 and 121 average to 121 (halves away from zero); pulses 61 and 62 to 62.
  head = group({quorelMeasurement(1, 2, 121), quorelMeasurement(0, 1, 120)})[0];
  EXPECT_EQ(head.systolic(), 121);
  EXPECT_EQ(head.pulse(), 62);

  // Flags rise to the members'; a proper cuff wrap in one member clears the head's cuff flags.
  auto wrapped = quorelMeasurement(0, 1, 120);
  wrapped.setCuffFlag(0);
  wrapped.setCuffWrapDetection(0);
  // The rules pull in opposite directions: one member with movement 1 is enough to raise the
  // head's flag, while one member with cuff values 0 is enough to lower the head's.
  wrapped.setMovementFlag(1);
  head = group({quorelMeasurement(1, 2, 120), wrapped})[0];
  EXPECT_EQ(head.movementFlag(), 1);
  EXPECT_EQ(head.cuffFlag(), 0);
  EXPECT_EQ(head.cuffWrapDetection(), 0);

  // AFib of a pulse-wave member makes the head an AFib reading; another series' does not.
  for (const char* series : {"ppw", "other"}) {
    SCOPED_TRACE(series);
    auto afib = quorelMeasurement(0, 1, 120);
    afib.setAtrialFibrillationDetection(1);
    afib.setDeviceSeries(series);
    auto second = quorelMeasurement(1, 2, 120);
    second.setDeviceSeries(series);
    head = group({second, afib})[0];
    EXPECT_EQ(head.atrialFibrillationDetection(), std::string(series) == "ppw" ? 1 : 0);
  }
}

TEST_F(BloodPressureQuorelTest, AveragesAndThePulseWaveConsentRule) {
  auto ppwAfib = quorelMeasurement(5, 0, 200);
  ppwAfib.setDeviceSeries("ppw");
  ppwAfib.setAtrialFibrillationDetection(1);
  const std::vector<BloodPressure> list{quorelMeasurement(1, 0, 120), ppwAfib,
                                        quorelMeasurement(2, 0, 122)};
  // An empty list answers zeros without AFib, so a caller cannot tell it from a real average
  // except by the zeros.
  EXPECT_EQ(bp().averageOfReadings({}), (BloodPressureAverage{false, 0, 0}));
  // Without the consent rule every reading counts: (120 + 200 + 122) / 3 = 147.3 gives 147, and
  // (80 + 160 + 82) / 3 = 107.3 gives 107.
  EXPECT_EQ(bp().averageOfReadings(list), (BloodPressureAverage{true, 147, 107}));

  // From here to the end of the test the consent rule is in force. The same list now averages only
  // 120 and 122, which gives 121 over 81.
  requirePulseWaveConsent();
  EXPECT_EQ(bp().averageOfReadings(list), (BloodPressureAverage{true, 121, 81}))
      << "left out of the average, but still flagged";
  // A group holding a pulse-wave AFib measurement is left out whole.
  auto member = ppwAfib;
  // Number 1 at 10:05 sits right below number 2 at 10:06, so the two form one group.
  member.setConsecutiveMeasurement(1);
  auto groupHead = group({quorelMeasurement(6, 2, 150), member})[0];
  // The head would bring 175 over 135, the means of 150 and 200 and of 110 and 160. Leaving out
  // the whole group leaves 120 over 80. Unlike the single reading above, the group does not raise
  // the AFib flag either.
  EXPECT_EQ(bp().averageOfReadings({groupHead, quorelMeasurement(1, 0, 120)}),
            (BloodPressureAverage{false, 120, 80}));
}

TEST_F(BloodPressureQuorelTest, AverageOfARange) {
  setCloudUser(true);
  // Date counts seconds while reading starts are in milliseconds. Dividing by 1000.0 keeps the
  // division in floating point.
  const platform::Date from(tokyoNov15(0) / 1000.0), to(tokyoNov15(23) / 1000.0);
  for (int i = 0; i < 3; ++i)
    storeReading(reading(tokyoNov15(8 + i), 120 + i));
  // The three readings hold 120, 121 and 122, so the plain average is 121.
  EXPECT_EQ(bp().averageOfRange(from, to), (BloodPressureAverage{false, 121, 80}));
  // With the third argument set, too few readings give the fixed answer 120 over 80 in place of
  // their own average of 121.
  EXPECT_EQ(bp().averageOfRange(from, to, true), (BloodPressureAverage{false, 120, 80}))
      << "fewer than the minimum";
  auto ppw = reading(tokyoNov15(12), 200);
  ppw.setDeviceSeries("ppw");
  ppw.setAtrialFibrillationDetection(1);
  storeReading(ppw);
  // Only the flag is checked: one pulse-wave AFib reading among four in the range is enough to
  // raise it.
  EXPECT_TRUE(bp().averageOfRange(from, to).afib);
}

TEST_F(BloodPressureQuorelTest, ExpansionsAndRepeatedAFib) {
  std::vector<BloodPressure> singles;
  for (int i = 0; i < 10; ++i)
    singles.push_back(quorelMeasurement(i, 0, 100 + i));
  std::vector<BloodPressure> expanded;
  // The singles run oldest first with systolic 100 to 109. A limit of 5 keeps the end of the list,
  // so the first one left is 105. The answer is read right after the call, so the callback has to
  // run before the call returns.
  bp().expandQuorelReadings(singles, 5, [&](std::vector<BloodPressure> list) { expanded = list; });
  ASSERT_EQ(expanded.size(), 5u);
  EXPECT_EQ(expanded.front().systolic(), 105);
  // A limit of -1 means nothing here, not everything. expanded still holds five readings from the
  // call before, so an empty list shows that the callback ran.
  bp().expandQuorelReadings(singles, -1, [&](std::vector<BloodPressure> list) { expanded = list; });
  EXPECT_TRUE(expanded.empty());

  auto ppwAfib = quorelMeasurement(0, 0, 120);
  ppwAfib.setDeviceSeries("ppw");
  ppwAfib.setAtrialFibrillationDetection(1);
  // Starts without a value, so a callback that never runs fails the comparison with false as well.
  std::optional<bool> repeated;
  BloodPressureDataManager::hasRepeatedPPWAFib({ppwAfib, singles[0]},
                                               [&](bool answer) { repeated = answer; });
  EXPECT_EQ(repeated, false);
  // Two AFib readings count as repeated even with a normal one between them; they need not be
  // neighbours.
  BloodPressureDataManager::hasRepeatedPPWAFib({ppwAfib, singles[0], ppwAfib},
                                               [&](bool answer) { repeated = answer; });
  EXPECT_EQ(repeated, true);
  // Zero stands for a reading without sub-readings, so callers have to tell it from a real start
  // time.
  EXPECT_EQ(BloodPressureDataManager::lastQuorelSubReadingStartDate(singles[0]), 0);
}

}  // namespace
}  // namespace apptest
