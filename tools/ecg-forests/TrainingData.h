// TrainingData: the recordings the ECG forests learn from and are judged on, drawn from the
// synthetic ECG generator and labelled by construction.
//
// Noise label: unreadable when the artefacts reach a set level: noise scale ≥ 1, where scale 1 is
// muscle noise of 1.2 × the R amplitude (rms), electrode motion of 10 × it, or half the analysed
// window missing; readable recordings stay at or below scale 0.4, and nothing is drawn between.
// Rhythm label: sinus rhythm at any rate without frequent ectopy (normal sinus rhythm, class 1)
// against atrial fibrillation and sinus rhythm with frequent ventricular or atrial premature beats.
//
// Held out from training: the generator seeds (training and held-out recordings draw from
// separate seed streams), an interior band of every continuous parameter (rate per rhythm, R
// amplitude, rate variability, noise scale) and one artefact mix (muscle noise with mains hum and
// electrode motion). Training draws outside the bands, held-out recordings inside them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ForestTrainer.h"
#include "sim/ecg/SyntheticEcg.h"

namespace pulsor_ai {
class AFResult;
class NoiseFeatures;
class NSRFeatures;
}  // namespace pulsor_ai

namespace ecg_forests {

enum class RhythmClass { SinusSlow, SinusNormal, SinusFast, AtrialFibrillation, Ectopic };

struct RecordingPlan {
  sim::ecg::SyntheticEcgSpec spec;
  RhythmClass rhythm = RhythmClass::SinusNormal;
  int artefactMix = 0;
  bool unreadable = false;
  bool normalSinus = false;
};

struct Range {
  double low;
  double high;
  double bandLow;  // the interior band held out from training
  double bandHigh;
};

// The parameter ranges, by name, for the manifest.
std::vector<std::pair<std::string, Range>> parameterRanges();
// The artefact mix held out from training and the names of all mixes.
int heldOutArtefactMix();
std::vector<std::string> artefactMixNames();

std::vector<RecordingPlan> planRecordings(uint64_t seed, int count, bool heldOut);

// The analysis's own features of each recording (several threads; the order is the plans').
struct FeatureSet {
  FeatureRows noise;
  FeatureRows nsr;
  std::vector<int> unreadable;
  std::vector<int> normalSinus;
  std::vector<std::string> noiseMessages;  // serialised NoiseFeatures
  std::vector<std::string> nsrMessages;    // serialised NSRFeatures
  std::vector<std::string> afMessages;     // serialised AFResult
  std::vector<int> analysed;  // 0 where the analysis refused the recording (shorter than 10 s)
};
FeatureSet computeFeatures(const std::vector<RecordingPlan>& plans, int threads);

// The same for any recordings: input(i) gives recording i in millivolts and its mains frequency
// (50 or 60). The labels are left 0 for the caller.
struct SignalInput {
  std::vector<double> millivolts;
  int mainsHz = 60;
};
FeatureSet computeFeaturesOf(size_t count,
                             const std::function<SignalInput(size_t)>& input,
                             int threads);

// The analysis's 300 Hz millivolt input of a recording, as read from its file units.
std::vector<double> recordingMillivolts(const RecordingPlan& plan);
int mainsHz(const RecordingPlan& plan);

// The determination the labels call for (AlgorithmResult::Determination values).
int expectedDetermination(const RecordingPlan& plan);

}  // namespace ecg_forests
