// The ECG value types: enumeration conversions and texts, the two sample units and their
// conversion, signals, rounding and the frame record.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "RitmovaKitLite.h"
#include "recording/core/Ostrel.h"

namespace ritmova::testing::valuetypes {
namespace {

using namespace ritmova::zq;
using ::testing::ElementsAre;

// Streams the value through its own operator<< into a fresh string, so an overload that inserts
// nothing comes back as an empty string. The tests below use that to tell a value outside a text
// table from one inside it.
template <typename T>
std::string printed(T value) {
  std::ostringstream os;
  os << value;
  return os.str();
}

TEST(EcgEnumerations, SampleRatesConvertToAndFromHertz) {
  struct Case {
    int value;
    int hz;
  };
  // Values 0 to 4 are the whole range. The casts of 7 and -1 lie outside it on either side, and
  // both must fall back to 600 Hz.
  for (Case c : {Case{0, 125}, Case{1, 250}, Case{2, 300}, Case{3, 500}, Case{4, 600}, Case{7, 600},
                 Case{-1, 600}}) {
    EXPECT_EQ(sampleRateToHz(static_cast<SampleRate>(c.value)), c.hz) << c.value;
  }
  // Each known rate goes from hertz to the enumeration and back. The variable starts at Hz125
  // every time, so a conversion that answered true without storing anything would fail from 250
  // on.
  for (int hz : {125, 250, 300, 500, 600}) {
    SampleRate rate = SampleRate::Hz125;
    ASSERT_TRUE(sampleRateFromHz(hz, &rate)) << hz;
    EXPECT_EQ(sampleRateToHz(rate), hz);
  }
  SampleRate untouched = SampleRate::Hz250;
  // An unknown rate must answer false and leave the output alone, so the caller keeps its earlier
  // Hz250.
  EXPECT_FALSE(sampleRateFromHz(1000, &untouched));
  EXPECT_EQ(untouched, SampleRate::Hz250);
  // 300 is a known rate, so only the null output can be the cause of this false.
  EXPECT_FALSE(sampleRateFromHz(300, nullptr));
}

TEST(EcgEnumerations, MainsFrequenciesConvertToAndFromHertz) {
  EXPECT_EQ(mainsFrequencyToHz(MainsFrequency::Hz60), 60);
  EXPECT_EQ(mainsFrequencyToHz(MainsFrequency::Hz50), 50);
  // A value outside the enumeration reads as 60 Hz, not 50.
  EXPECT_EQ(mainsFrequencyToHz(static_cast<MainsFrequency>(5)), 60);
  MainsFrequency frequency = MainsFrequency::Hz50;
  EXPECT_TRUE(mainsFrequencyFromHz(60, &frequency));
  EXPECT_EQ(frequency, MainsFrequency::Hz60);
  EXPECT_TRUE(mainsFrequencyFromHz(50, &frequency));
  EXPECT_EQ(frequency, MainsFrequency::Hz50);
  // The output still holds Hz50 from the call before, and a refused 55 must not change it.
  EXPECT_FALSE(mainsFrequencyFromHz(55, &frequency));
  EXPECT_EQ(frequency, MainsFrequency::Hz50);
  EXPECT_FALSE(mainsFrequencyFromHz(60, nullptr));
}

TEST(EcgEnumerations, BeatTypesComeFromTheirLetters) {
  EXPECT_EQ(BeatTypeFromCode('u'), BeatType::u);
  EXPECT_EQ(BeatTypeFromCode('x'), BeatType::x);
  EXPECT_EQ(BeatTypeFromCode('n'), BeatType::n);
  EXPECT_EQ(BeatTypeFromCode('v'), BeatType::v);
  EXPECT_EQ(BeatTypeFromCode('a'), BeatType::a);
  // Letters are matched by case: a capital N is as unknown as the zero character, and both give u,
  // the value that 'u' itself gives.
  EXPECT_EQ(BeatTypeFromCode('N'), BeatType::u);
  EXPECT_EQ(BeatTypeFromCode('\0'), BeatType::u);
}

TEST(EcgEnumerations, PrintTheirTextsAndNothingOutsideTheTables) {
  EXPECT_EQ(printed(ECGLead::LeadUnspecified), "Lead Unspecified");
  EXPECT_EQ(printed(ECGLead::LeadI), "Lead I");
  EXPECT_EQ(printed(ECGLead::LeadAVR), "Lead aVR");
  EXPECT_EQ(printed(ECGLead::LeadAVF), "Lead aVF");
  EXPECT_EQ(printed(ECGLead::LeadV6), "Lead V6");
  // 13 and -1 lie outside the lead table at either end. They must print nothing instead of
  // indexing beyond it.
  EXPECT_EQ(printed(static_cast<ECGLead>(13)), "");
  EXPECT_EQ(printed(static_cast<ECGLead>(-1)), "");

  EXPECT_EQ(printed(SampleRate::Hz125), "125Hz");
  EXPECT_EQ(printed(SampleRate::Hz300), "300Hz");
  EXPECT_EQ(printed(SampleRate::Hz600), "600Hz");
  EXPECT_EQ(printed(static_cast<SampleRate>(5)), "");

  EXPECT_EQ(printed(MainsFrequency::Hz60), "60Hz");
  EXPECT_EQ(printed(MainsFrequency::Hz50), "50Hz");
  EXPECT_EQ(printed(static_cast<MainsFrequency>(2)), "");

  // Seven values go in and five letters come out, so the two values at the ends, -1 and 5, have to
  // print nothing.
  std::string letters;
  for (int type = -1; type <= 5; ++type)
    letters += printed(static_cast<BeatType>(type));
  EXPECT_EQ(letters, "uxnva");
  // The joined string alone would look the same if the whole table were shifted by one. Fixing 4
  // to "a" pins the position of every letter.
  EXPECT_EQ(printed(static_cast<BeatType>(4)), "a");
}

TEST(EcgUnits, ConvertBetweenFileUnitsAndMillivolts) {
  // The scale is 2000 file units to the millivolt, so a file unit is 0.0005 mV.
  EXPECT_DOUBLE_EQ(units::mV<double>(units::jkw<int16_t>(2000)).value, 1.0);
  EXPECT_DOUBLE_EQ(units::jkw<double>(units::mV<double>(-1.0)).value, -2000.0);
  // The null marker gets no special treatment in this direction. It converts like any number:
  // 32767 / 2000 = 16.3835 mV.
  EXPECT_DOUBLE_EQ(units::mV<double>(units::jkw<int16_t>(JKW_INT_NULL)).value, 16.3835);
  EXPECT_EQ(JKW_INT_NULL, 32767);
  // No rounding: 0.00099 mV is 1.98 file units, 1 as an integer.
  EXPECT_EQ(units::jkw<int16_t>(units::mV<double>(0.00099)).value, 1);
  // Truncation is toward zero on the negative side too: -1.98 becomes -1, where rounding down
  // would give -2.
  EXPECT_EQ(units::jkw<int16_t>(units::mV<double>(-0.00099)).value, -1);
}

// Casting a NaN or an out-of-range double to an integer is undefined in C++, so the conversion has
// to sort these out before it casts. NaN becomes the null marker and the rest stop at the limits
// of the type. 100 mV would be 200000 file units and ends at 32767, the same number as the marker,
// so a reader of the result cannot tell the two apart.
TEST(EcgUnits, ConversionIntoIntegersIsNeverUndefined) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(units::jkw<int16_t>(units::mV<double>(nan)).value, JKW_INT_NULL);
  EXPECT_EQ(units::jkw<int16_t>(units::mV<double>(100.0)).value, 32767);
  EXPECT_EQ(units::jkw<int16_t>(units::mV<double>(-100.0)).value, -32768);
  EXPECT_EQ(units::jkw<int16_t>(units::mV<double>(inf)).value, 32767);
  EXPECT_EQ(units::jkw<int16_t>(units::mV<double>(-inf)).value, -32768);
  // The limit follows the target type: the same conversion into 32 bits stops at that type's
  // maximum, not at the 16-bit one.
  EXPECT_EQ(units::jkw<int32_t>(units::mV<double>(1e300)).value,
            std::numeric_limits<int32_t>::max());
}

TEST(EcgSignals, ConvertCopyAndReadOutTheirSamples) {
  using FileSignal = signal_type::ECGSignalTypedef<units::jkw<int16_t>, -1, SampleRate::Hz600>;
  // A length of -1 selects the signal sized at run time, and the alias must be the very same type,
  // not just a similar one.
  static_assert(
      std::is_same_v<FileSignal, ECGSignalDynamicBase<units::jkw<int16_t>, SampleRate::Hz600>>);
  static_assert(FileSignal::sample_rate == SampleRate::Hz600);

  // A single number in parentheses is a length, giving three zero samples, whereas the braces
  // further down list sample values.
  FileSignal zeros(3);
  EXPECT_THAT(zeros.ToVector<int>(), ElementsAre(0, 0, 0));

  std::vector<int16_t> raw = {2000, -4000, 1};
  FileSignal signal(raw.begin(), raw.end());
  ASSERT_EQ(signal.size(), 3u);
  EXPECT_EQ(signal[1].value, -4000);

  // Convert changes the unit and carries the sample rate over in the type, so a signal cannot lose
  // its rate on the way. ElementsAre compares the doubles exactly: -4000 / 2000 must be -2.0 and 1
  // / 2000 must be 0.0005.
  auto millivolts = signal.Convert<units::mV<double>>();
  static_assert(decltype(millivolts)::sample_rate == SampleRate::Hz600);
  EXPECT_THAT(millivolts.ToVector<double>(), ElementsAre(1.0, -2.0, 0.0005));
  auto back = millivolts.Convert<units::jkw<double>>();
  EXPECT_THAT(back.ToVector<double>(), ElementsAre(2000.0, -4000.0, 1.0));

  // Neither 0.1 nor 1/3 is exact in binary, so this pair shows whether reading out as float
  // narrows the stored double just once, and whether CopyTo below keeps full double precision.
  ECGSignalDynamicBase<units::mV<double>, SampleRate::Hz300> precise = {0.1, 1.0 / 3.0};
  EXPECT_THAT(precise.ToVector<float>(), ElementsAre(0.1f, static_cast<float>(1.0 / 3.0)));
  EXPECT_TRUE(
      (ECGSignalDynamicBase<units::mV<double>, SampleRate::Hz300>().ToVector<float>().empty()));

  std::vector<double> copied;
  precise.CopyTo(std::back_inserter(copied));
  EXPECT_THAT(copied, ElementsAre(0.1, 1.0 / 3.0));
}

TEST(EcgRounding, HalvesGoAwayFromZero) {
  struct Case {
    double in;
    double out;
  };
  // 2.5 and -0.5 tell this rule from rounding halves to even, which would give 2 and 0. The values
  // just off a half, 2.4 and 0.49999, stay on the same side of it when narrowed to float, so both
  // functions share one table.
  for (Case c :
       {Case{2.5, 3.0}, Case{-2.5, -3.0}, Case{2.4, 2.0}, Case{-0.5, -1.0}, Case{0.49999, 0.0}}) {
    EXPECT_EQ(zq::round(c.in), c.out) << c.in;
    EXPECT_EQ(zq::roundf(static_cast<float>(c.in)), static_cast<float>(c.out)) << c.in;
  }
}

TEST(EcgFrames, HoldSixPackedLeads) {
  ritmova::ECGFrame frames[2] = {{{1, 2, 3, 4, 5, 6}}, {{JKW_INT_NULL, 0, 0, 0, 0, -1}}};
  // Both frames are read as one run of twelve 16-bit words. Any padding in a frame would push the
  // second frame's first lead away from word 6, and code that treats frames as raw samples would
  // then read the wrong leads.
  const auto* words = reinterpret_cast<const int16_t*>(frames);
  EXPECT_EQ(words[5], 6);
  EXPECT_EQ(words[6], JKW_INT_NULL);
  EXPECT_EQ(words[11], -1);
}

}  // namespace
}  // namespace ritmova::testing::valuetypes
