/*
 * Plans synthetic recordings from one seeded random stream, then turns them into labelled feature
 * rows. A plan holds the generator's full specification and its labels, so the signal can be
 * synthesized later, on whichever thread needs it. Planning is sequential because each draw
 * depends on the ones before it; synthesis and analysis are spread over threads that write to
 * separate slots. The labels come from the plan and are filled in once the threads have finished.
 */
#include "TrainingData.h"

#include <algorithm>
#include <thread>

#include "pulsor-ai/af-algorithm/af_result.pb.h"
#include "pulsor-ai/api/PulsorAIImpl.h"
#include "pulsor-ai/noise-model/noise_features.pb.h"
#include "pulsor-ai/nsr-model/nsr_features.pb.h"
#include "sim/ecg/SeededRandom.h"

namespace ecg_forests {

namespace {

namespace zq = ritmova::zq;

// Each range is low, high, then the held-out band. The sinus ranges leave gaps at 49 to 52 and 98
// to 102, so no planned sinus rate lands near the limits of 50 and 100 that expectedDetermination
// compares with.
const Range kSinusSlow{36.0, 49.0, 43.5, 45.5};
const Range kSinusNormal{52.0, 98.0, 70.0, 76.0};
const Range kSinusFast{102.0, 150.0, 116.0, 122.0};
const Range kAtrialFibrillation{60.0, 150.0, 96.0, 104.0};
const Range kEctopic{55.0, 100.0, 70.0, 76.0};
const Range kAmplitude{0.5, 2.0, 1.1, 1.25};
const Range kVariability{0.3, 2.0, 0.9, 1.1};
const Range kReadableNoise{0.0, 0.4, 0.18, 0.24};
const Range kUnreadableNoise{1.0, 2.5, 1.5, 1.7};
const Range kEctopyRate{0.15, 0.4, 0.24, 0.28};
// An index into artefactMixNames and a case of the switch in planRecordings. It must stay out of
// kTrainingMixes there, or training would see the held-out mix.
constexpr int kHeldOutMix = 3;

double draw(sim::ecg::SeededRandom& random, const Range& range, bool heldOut) {
  if (heldOut)
    return random.uniform(range.bandLow, range.bandHigh);
  // One draw covers both pieces outside the band, each in proportion to its length. For kSinusSlow
  // the pieces are 7.5 and 3.5 long: u = 5 gives 36 + 5 = 41, and u = 9 gives 45.5 + 1.5 = 47.
  const double below = range.bandLow - range.low;
  const double above = range.high - range.bandHigh;
  const double u = random.uniform(0.0, below + above);
  return u < below ? range.low + u : range.bandHigh + (u - below);
}

}  // namespace

std::vector<std::pair<std::string, Range>> parameterRanges() {
  return {{"sinus rate below 50 (bpm)", kSinusSlow},
          {"sinus rate 50 to 100 (bpm)", kSinusNormal},
          {"sinus rate above 100 (bpm)", kSinusFast},
          {"atrial fibrillation rate (bpm)", kAtrialFibrillation},
          {"ectopic sinus rate (bpm)", kEctopic},
          {"R amplitude (mV)", kAmplitude},
          {"rate variability", kVariability},
          {"readable noise scale", kReadableNoise},
          {"unreadable noise scale", kUnreadableNoise},
          {"premature beat rate", kEctopyRate}};
}

int heldOutArtefactMix() {
  return kHeldOutMix;
}

// The order is the meaning of artefactMix: position k names case k of the switch in
// planRecordings.
std::vector<std::string> artefactMixNames() {
  return {"muscle noise", "muscle noise and baseline wander",
          "electrode motion and baseline wander", "muscle noise, mains hum and electrode motion",
          "missing stretches"};
}

// All plans share one stream, so adding, removing or reordering a draw changes the plans that
// follow. With the same seed and side, a smaller count gives the first plans of a larger one.
std::vector<RecordingPlan> planRecordings(uint64_t seed, int count, bool heldOut) {
  // Training and held-out recordings draw from separate streams, so no seed is shared.
  sim::ecg::SeededRandom random(seed, heldOut ? 2 : 1);
  std::vector<RecordingPlan> plans;
  for (int i = 0; i < count; ++i) {
    RecordingPlan plan;
    sim::ecg::SyntheticEcgSpec& spec = plan.spec;
    spec.seed = random.next();
    spec.durationSeconds = random.uniform(32.0, 60.0);
    spec.rAmplitudeMv = draw(random, kAmplitude, heldOut);
    spec.variability = draw(random, kVariability, heldOut);
    spec.inverted = random.chance(0.1);
    // The limits give shares of 10% slow, 32% normal and 10% fast sinus rhythm, 30% atrial
    // fibrillation and 18% ectopic.
    const double r = random.uniform();
    if (r < 0.1) {
      plan.rhythm = RhythmClass::SinusSlow;
      spec.heartRateBpm = draw(random, kSinusSlow, heldOut);
    } else if (r < 0.42) {
      plan.rhythm = RhythmClass::SinusNormal;
      spec.heartRateBpm = draw(random, kSinusNormal, heldOut);
    } else if (r < 0.52) {
      plan.rhythm = RhythmClass::SinusFast;
      spec.heartRateBpm = draw(random, kSinusFast, heldOut);
    } else if (r < 0.82) {
      plan.rhythm = RhythmClass::AtrialFibrillation;
      spec.rhythm = sim::ecg::Rhythm::AtrialFibrillation;
      spec.heartRateBpm = draw(random, kAtrialFibrillation, heldOut);
    } else {
      plan.rhythm = RhythmClass::Ectopic;
      spec.heartRateBpm = draw(random, kEctopic, heldOut);
      const double rate = draw(random, kEctopyRate, heldOut);
      // An ectopic recording gets premature beats of one kind, never both.
      if (random.chance(0.5))
        spec.ventricularEctopyRate = rate;
      else
        spec.atrialEctopyRate = rate;
    }
    plan.normalSinus =
        plan.rhythm != RhythmClass::AtrialFibrillation && plan.rhythm != RhythmClass::Ectopic;

    plan.unreadable = random.chance(0.3);
    const double s = draw(random, plan.unreadable ? kUnreadableNoise : kReadableNoise, heldOut);
    static const int kTrainingMixes[] = {0, 1, 2, 4};
    // Drawn even when the held-out mix then replaces it. Held-out plans get mix 3 with a chance of
    // 40% and the four others 15% each.
    const int pick = kTrainingMixes[random.next() % 4];
    plan.artefactMix = heldOut && random.chance(0.4) ? kHeldOutMix : pick;
    // Artefact sizes are multiples of the R amplitude, so a given scale hides small and large
    // beats alike: with s = 1.5 and a = 1.2, mix 0 has 1.2 × 1.5 × 1.2 = 2.16 mV of muscle noise.
    const double a = spec.rAmplitudeMv;
    sim::ecg::NoiseSpec& noise = spec.noise;
    noise.mainsHz = random.chance(0.5) ? 50 : 60;
    noise.baselineWanderHz = random.uniform(0.1, 0.4);
    // Scale 1 is where each artefact starts to hide the beats from the analysis.
    switch (plan.artefactMix) {
      case 0:
        noise.muscleNoiseMv = 1.2 * s * a;
        break;
      case 1:
        noise.muscleNoiseMv = 1.2 * s * a;
        noise.baselineWanderMv = 2.0 * s * a;
        break;
      case 2:
        // Here the scale raises both the size and the frequency of the motion artefacts: s = 1.5
        // gives 23 a minute.
        noise.electrodeMotionMv = 10.0 * s * a;
        noise.electrodeMotionPerMinute = 8.0 + 10.0 * s;
        noise.baselineWanderMv = 2.0 * s * a;
        break;
      case 3:
        noise.muscleNoiseMv = 0.8 * s * a;
        noise.mainsHumMv = 2.0 * s * a;
        noise.electrodeMotionMv = 6.0 * s * a;
        noise.electrodeMotionPerMinute = 10.0;
        break;
      default: {
        // Missing stretches inside the analysed window (5 s to 35 s): half of it per unit scale.
        noise.muscleNoiseMv = 0.2 * s * a;
        const int pieces = 1 + static_cast<int>(random.next() % 3);
        // The cap keeps at least 3 of the 30 seconds: s = 1 removes 15 s, and from s = 1.8 on it
        // stays at 27 s.
        const double total = 30.0 * std::min(0.9, 0.5 * s);
        for (int k = 0; k < pieces; ++k) {
          const double length = total / pieces;
          // Each piece has its own slot of 30 / pieces seconds and is shifted by no more than the
          // slot's spare time, so pieces cannot overlap or run past 35 s. With s = 1 and three
          // pieces, each lasts 5 s and they start within 5 to 10, 15 to 20 and 25 to 30.
          const double start = 5.0 + (30.0 - total) * random.uniform() / pieces + k * 30.0 / pieces;
          noise.missing.push_back({start, length});
        }
        break;
      }
    }
    plans.push_back(std::move(plan));
  }
  return plans;
}

std::vector<double> recordingMillivolts(const RecordingPlan& plan) {
  const sim::ecg::SyntheticEcg ecg = sim::ecg::synthesizeEcg(plan.spec);
  std::vector<double> out;
  // A file unit is half a microvolt: 2000 units are 1.0 mV.
  for (int16_t v : ecg.fileUnits())
    out.push_back(static_cast<double>(v) * 0.0005);
  return out;
}

int mainsHz(const RecordingPlan& plan) {
  return plan.spec.noise.mainsHz;
}

// The order of the tests matters: an unreadable recording is expected as noise whatever its
// rhythm. Rates of exactly 50 and 100 count as normal; sinus rates below 40 or above 140 are
// unclassified.
int expectedDetermination(const RecordingPlan& plan) {
  if (plan.unreadable)
    return zq::AlgorithmResult::NOISE;
  if (plan.rhythm == RhythmClass::AtrialFibrillation)
    return zq::AlgorithmResult::ATRIAL_FIBRILLATION;
  if (!plan.normalSinus)
    return zq::AlgorithmResult::UNCLASSIFIED;
  const double rate = plan.spec.heartRateBpm;
  if (rate >= 40.0 && rate < 50.0)
    return zq::AlgorithmResult::BRADYCARDIA;
  if (rate >= 50.0 && rate <= 100.0)
    return zq::AlgorithmResult::NORMAL;
  if (rate > 100.0 && rate <= 140.0)
    return zq::AlgorithmResult::TACHYCARDIA;
  return zq::AlgorithmResult::UNCLASSIFIED;
}

// Worker t takes recordings t, t + threads, t + 2 × threads and so on. The vectors get their full
// size first and each index belongs to one worker, so no lock is needed. threads must be at least
// 1. input is called from several threads at once and must not throw, since an exception leaving a
// worker ends the program.
FeatureSet computeFeaturesOf(size_t count,
                             const std::function<SignalInput(size_t)>& input,
                             int threads) {
  const size_t n = count;
  FeatureSet set;
  set.noise.resize(n);
  set.nsr.resize(n);
  set.unreadable.resize(n);
  set.normalSinus.resize(n);
  set.noiseMessages.resize(n);
  set.nsrMessages.resize(n);
  set.afMessages.resize(n);
  set.analysed.resize(n);
  const auto work = [&](size_t first) {
    const zq::PulsorAIImpl impl;
    for (size_t i = first; i < n; i += static_cast<size_t>(threads)) {
      const SignalInput recording = input(i);
      zq::PulsorAIImpl::Signal signal;
      for (double v : recording.millivolts)
        signal.push_back(zq::units::mV<double>(v));
      pulsor_ai::NoiseFeatures noise;
      pulsor_ai::NSRFeatures nsr;
      pulsor_ai::AFResult af;
      const zq::Status status = impl.featuresFromSamples(
          signal, recording.mainsHz == 50 ? zq::MainsFrequency::Hz50 : zq::MainsFrequency::Hz60,
          &noise, &nsr, &af);
      // A refused recording still gets its feature rows and messages, which keeps all the vectors
      // aligned by index; callers must look at this flag before using them.
      set.analysed[i] = status.code == zq::Status::OK ? 1 : 0;
      zq::NoiseModel::makeFeatureVector(noise, &set.noise[i]);
      zq::NSRModel::makeFeatureVector(nsr, &set.nsr[i]);
      set.noiseMessages[i] = noise.SerializeAsString();
      set.nsrMessages[i] = nsr.SerializeAsString();
      set.afMessages[i] = af.SerializeAsString();
    }
  };
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t)
    pool.emplace_back(work, static_cast<size_t>(t));
  for (std::thread& thread : pool)
    thread.join();
  return set;
}

FeatureSet computeFeatures(const std::vector<RecordingPlan>& plans, int threads) {
  FeatureSet set = computeFeaturesOf(
      plans.size(),
      [&plans](size_t i) {
        // Synthesized inside the worker, so each thread holds the samples of one recording at a
        // time.
        return SignalInput{recordingMillivolts(plans[i]), mainsHz(plans[i])};
      },
      threads);
  for (size_t i = 0; i < plans.size(); ++i) {
    set.unreadable[i] = plans[i].unreadable ? 1 : 0;
    set.normalSinus[i] = plans[i].normalSinus ? 1 : 0;
  }
  return set;
}

}  // namespace ecg_forests
