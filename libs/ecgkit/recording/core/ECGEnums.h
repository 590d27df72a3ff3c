// The kit's ECG vocabulary: leads, sample rates, mains frequencies and beat types, with their
// conversions to and from hertz and letters and the texts printed for them. Every value outside
// an enumeration's table is answered as the table's rules say (a default rate, no text), never
// with an error.
#pragma once

#include <iosfwd>

namespace ritmova::zq {

// A lead of the recording; the six limb leads have data blocks in the recording file.
enum class ECGLead : int {
  LeadUnspecified = 0,
  LeadI = 1,
  LeadII = 2,
  LeadIII = 3,
  LeadAVR = 4,
  LeadAVL = 5,
  LeadAVF = 6,
  LeadV1 = 7,
  LeadV2 = 8,
  LeadV3 = 9,
  LeadV4 = 10,
  LeadV5 = 11,
  LeadV6 = 12,
};

// Sample rates of recordings and signals. Recordings are made at 600 Hz or 300 Hz; 300 Hz is the
// default wherever no rate is given or a rate in hertz has no value here.
enum class SampleRate : int {
  Hz125 = 0,
  Hz250 = 1,
  Hz300 = 2,
  Hz500 = 3,
  Hz600 = 4,
};

// The mains frequency; every value other than Hz50 counts as 60 Hz.
enum class MainsFrequency : int {
  Hz60 = 0,
  Hz50 = 1,
};

// The type of a detected beat, printed as its letter. The beat detector marks beats with n.
enum class BeatType : int {
  u = 0,
  x = 1,
  n = 2,
  v = 3,
  a = 4,
};

// 125, 250, 300, 500 for Hz125 to Hz500; 600 for any other value.
int sampleRateToHz(SampleRate rate);
// Stores the rate of 125, 250, 300, 500 or 600 Hz and answers true; answers false and stores
// nothing for any other value or a null pointer.
bool sampleRateFromHz(int hz, SampleRate* rate);
// 50 for Hz50, 60 for any other value.
int mainsFrequencyToHz(MainsFrequency frequency);
// 60 stores Hz60, 50 stores Hz50; false and nothing stored for any other value or a null pointer.
bool mainsFrequencyFromHz(int hz, MainsFrequency* frequency);
// 'x', 'n', 'v', 'a' give their types; any other character (including 'u') gives u.
BeatType BeatTypeFromCode(char code);

// "Lead I", "Lead aVR", ...; "125Hz" ... "600Hz"; "60Hz", "50Hz"; "u", "x", "n", "v", "a".
// A value outside its table prints nothing.
std::ostream& operator<<(std::ostream& os, ECGLead lead);
std::ostream& operator<<(std::ostream& os, SampleRate rate);
std::ostream& operator<<(std::ostream& os, MainsFrequency frequency);
std::ostream& operator<<(std::ostream& os, BeatType type);

}  // namespace ritmova::zq
