// RealData: the expert-labelled recordings of a training-data folder (see the project's README for
// what it holds): `<source>/labels.csv` (name, label N/A/O/~, seconds), `<source>/<name>.i16`
// (little-endian int16 µV at 300 Hz), and for the Holter windows `mitdb/windows.csv` (the source
// record of each window) and `mitdb/<name>.beats` (reference beats: sample index and symbol).
//
// The held-out split is fixed before any training and never depends on results: a recording of
// the handheld set is held out by a seeded hash of its name, a Holter window by a seeded hash of
// its patient (records 201 and 202 are one patient), so that no patient lies on both sides.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ecg_forests {

inline constexpr uint64_t kSplitSeed = 20261217;
inline constexpr int kHeldOutOneIn = 5;  // one name (or patient) in five is held out

struct RealRecording {
  std::string source;   // "cinc2017" or "mitdb"
  std::string name;     // file name without extension
  std::string patient;  // the split key: the name, or the Holter patient
  char label = 'N';     // N, A, O or ~
  double seconds = 0.0;
  bool heldOut = false;
};

struct ReferenceBeat {
  int sample = 0;
  char symbol = 'N';
};

// Every labelled recording of the folder's sources, in source then file order. Throws
// std::runtime_error with the file's name when a listing is missing or malformed.
std::vector<RealRecording> loadRealRecordings(const std::string& folder);

// The held-out decision for a split key.
bool heldOutKey(const std::string& key);

// The recording in millivolts (empty when the file cannot be read).
std::vector<double> realMillivolts(const std::string& folder, const RealRecording& recording);

// The reference beats of a Holter window (empty for recordings without them).
std::vector<ReferenceBeat> referenceBeats(const std::string& folder,
                                          const RealRecording& recording);

}  // namespace ecg_forests
