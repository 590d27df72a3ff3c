/*
 * Maps the enumerations to numbers, letters and texts with switches and small tables. Conversions
 * from an enumeration fall back to a usable number, while those from hertz report an unknown value
 * by returning false. The print tables are indexed by the enumerators' numeric values, so
 * renumbering or adding an enumerator means changing the table and its range check together.
 */
#include "ECGEnums.h"

#include <ostream>

namespace ritmova::zq {

int sampleRateToHz(SampleRate rate) {
  switch (rate) {
    case SampleRate::Hz125:
      return 125;
    case SampleRate::Hz250:
      return 250;
    case SampleRate::Hz300:
      return 300;
    case SampleRate::Hz500:
      return 500;
    default:
      // Hz600 and values outside the enumeration both land here, so the result is never 0 and
      // callers can divide by it, as mains_min_time_elapsed does.
      return 600;
  }
}

bool sampleRateFromHz(int hz, SampleRate* rate) {
  if (rate == nullptr)
    return false;
  switch (hz) {
    case 125:
      *rate = SampleRate::Hz125;
      return true;
    case 250:
      *rate = SampleRate::Hz250;
      return true;
    case 300:
      *rate = SampleRate::Hz300;
      return true;
    case 500:
      *rate = SampleRate::Hz500;
      return true;
    case 600:
      *rate = SampleRate::Hz600;
      return true;
    default:
      // *rate keeps its value, so a caller can store its default beforehand: 360 returns false and
      // leaves it in place.
      return false;
  }
}

int mainsFrequencyToHz(MainsFrequency frequency) {
  return frequency == MainsFrequency::Hz50 ? 50 : 60;
}

bool mainsFrequencyFromHz(int hz, MainsFrequency* frequency) {
  if (frequency == nullptr)
    return false;
  if (hz == 60) {
    *frequency = MainsFrequency::Hz60;
    return true;
  }
  if (hz == 50) {
    *frequency = MainsFrequency::Hz50;
    return true;
  }
  return false;
}

BeatType BeatTypeFromCode(char code) {
  switch (code) {
    case 'x':
      return BeatType::x;
    case 'n':
      return BeatType::n;
    case 'v':
      return BeatType::v;
    case 'a':
      return BeatType::a;
    default:
      // Matching is case-sensitive: 'N' gives u.
      return BeatType::u;
  }
}

std::ostream& operator<<(std::ostream& os, ECGLead lead) {
  static const char* const kLeadTexts[] = {
      "Lead Unspecified", "Lead I",  "Lead II", "Lead III", "Lead aVR", "Lead aVL", "Lead aVF",
      "Lead V1",          "Lead V2", "Lead V3", "Lead V4",  "Lead V5",  "Lead V6"};
  int value = static_cast<int>(lead);
  if (value >= 0 && value <= 12)
    os << kLeadTexts[value];
  return os;
}

std::ostream& operator<<(std::ostream& os, SampleRate rate) {
  int value = static_cast<int>(rate);
  // Checked first because sampleRateToHz would answer 600 for a value outside the table, which
  // must print nothing.
  if (value >= 0 && value <= 4)
    os << sampleRateToHz(rate) << "Hz";
  return os;
}

std::ostream& operator<<(std::ostream& os, MainsFrequency frequency) {
  // Compares both values explicitly, unlike mainsFrequencyToHz, so an unknown value prints nothing
  // and not 60Hz.
  if (frequency == MainsFrequency::Hz60)
    os << "60Hz";
  else if (frequency == MainsFrequency::Hz50)
    os << "50Hz";
  return os;
}

std::ostream& operator<<(std::ostream& os, BeatType type) {
  static const char kBeatLetters[] = {'u', 'x', 'n', 'v', 'a'};
  int value = static_cast<int>(type);
  if (value >= 0 && value <= 4)
    os << kBeatLetters[value];
  return os;
}

}  // namespace ritmova::zq
