#include "sim/ecg/SyntheticEcg.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "sim/ecg/SeededRandom.h"

namespace sim::ecg {

namespace synthetic_ecg_detail {

// One random stream per part of a recording.
enum Stream : uint64_t {
  kScheduleStream = 1,
  kMorphologyStream = 2,
  kFibrillationStream = 3,
  kWanderStream = 4,
  kMuscleStream = 5,
  kHumStream = 6,
  kMotionStream = 7,
};

constexpr double kTwoPi = 2.0 * M_PI;

// A wave of a beat: a Gaussian bump of amplitude a (mV) centred mu seconds from the R peak.
struct Wave {
  double amplitude;
  double centre;
  double width;  // standard deviation, seconds
};

struct ScheduledBeat {
  double time;
  BeatKind kind;
  double rr;
};

double clampDouble(double v, double low, double high) {
  return std::min(high, std::max(low, v));
}

double usualRate(Rhythm rhythm) {
  switch (rhythm) {
    case Rhythm::Bradycardia:
      return 48.0;
    case Rhythm::Tachycardia:
      return 125.0;
    case Rhythm::AtrialFibrillation:
      return 100.0;
    case Rhythm::Sinus:
      break;
  }
  return 72.0;
}

// The sinus node's rate over time: respiratory sinus arrhythmia, the slow (about 0.1 Hz)
// modulation, a drift that wanders with a time constant of half a minute, and a small jitter
// from beat to beat.
class SinusNode {
 public:
  SinusNode(double rate, double variability, SeededRandom& random)
      : rate_(rate), variability_(variability), random_(random) {
    respiratoryHz_ = random_.uniform(0.2, 0.3);
    respiratoryPhase_ = random_.uniform(0.0, kTwoPi);
    slowHz_ = random_.uniform(0.08, 0.12);
    slowPhase_ = random_.uniform(0.0, kTwoPi);
    drift_ = 0.03 * random_.normal();
  }

  double respiratoryHz() const { return respiratoryHz_; }
  double respiratoryPhase() const { return respiratoryPhase_; }

  // The interval to the next sinus beat after the one at time t.
  double intervalAfter(double t) {
    const double modulation = 0.03 * std::sin(kTwoPi * respiratoryHz_ * t + respiratoryPhase_) +
                              0.02 * std::sin(kTwoPi * slowHz_ * t + slowPhase_) + drift_;
    const double rate = clampDouble(rate_ * (1.0 + variability_ * modulation), 25.0, 250.0);
    double interval = 60.0 / rate;
    interval *= 1.0 + variability_ * 0.004 * random_.normal();
    // Ornstein-Uhlenbeck drift of 3 % standard deviation, time constant 30 s.
    const double decay = std::exp(-interval / 30.0);
    drift_ = drift_ * decay + 0.03 * std::sqrt(1.0 - decay * decay) * random_.normal();
    return std::max(0.2, interval);
  }

 private:
  double rate_;
  double variability_;
  SeededRandom& random_;
  double respiratoryHz_ = 0.25;
  double respiratoryPhase_ = 0.0;
  double slowHz_ = 0.1;
  double slowPhase_ = 0.0;
  double drift_ = 0.0;
};

// Intervals of atrial fibrillation: independent draws (no serial order) from a log-normal
// distribution around the mean interval, with a coefficient of variation of about a quarter.
double fibrillationInterval(double meanInterval, SeededRandom& random) {
  const double sigma = 0.25;
  const double interval = meanInterval * std::exp(sigma * random.normal() - 0.5 * sigma * sigma);
  return clampDouble(interval, 0.27, 2.5);
}

std::vector<ScheduledBeat> scheduleBeats(const SyntheticEcgSpec& spec,
                                         double rate,
                                         SinusNode& node,
                                         SeededRandom& random) {
  const bool fibrillation = spec.rhythm == Rhythm::AtrialFibrillation;
  const double meanInterval = 60.0 / rate;
  const double end = spec.durationSeconds + 2.0;
  std::vector<ScheduledBeat> beats;
  auto nextInterval = [&](double t) {
    return fibrillation ? fibrillationInterval(meanInterval, random) : node.intervalAfter(t);
  };
  // Start before the recording so that its first samples already hold the end of a beat.
  double t = -2.0 + random.uniform() * meanInterval;
  beats.push_back({t, BeatKind::Normal, meanInterval});
  while (t < end) {
    const double interval = nextInterval(t);
    const bool previousNormal = beats.back().kind == BeatKind::Normal;
    if (previousNormal && random.chance(spec.ventricularEctopyRate)) {
      const double early = std::max(0.3, interval * random.uniform(0.55, 0.7));
      beats.push_back({t + early, BeatKind::Ventricular, early});
      // The sinus beat hidden by the ventricular one is not conducted: the next one comes two
      // sinus intervals after the last normal beat (the compensatory pause). Atrial
      // fibrillation has no sinus timing; its next beat simply comes late.
      const double next = fibrillation ? t + early + nextInterval(t) * 1.2 : t + 2.0 * interval;
      beats.push_back({next, BeatKind::Normal, next - (t + early)});
      t = next;
      continue;
    }
    if (!fibrillation && previousNormal && random.chance(spec.atrialEctopyRate)) {
      const double early = std::max(0.3, interval * random.uniform(0.65, 0.8));
      beats.push_back({t + early, BeatKind::AtrialPremature, early});
      // The early atrial beat resets the sinus node: the next beat follows one interval later.
      const double next = t + early + nextInterval(t + early);
      beats.push_back({next, BeatKind::Normal, next - (t + early)});
      t = next;
      continue;
    }
    beats.push_back({t + interval, BeatKind::Normal, interval});
    t += interval;
  }
  return beats;
}

// The waves of one beat. rr is the interval that preceded it (the ventricles' repolarisation
// shortens with it, as QT follows Bazett's square root), scale its amplitude factor.
std::vector<Wave> beatWaves(BeatKind kind,
                            double rr,
                            double scale,
                            double rAmplitude,
                            bool withP,
                            double heartRate) {
  const double r = rAmplitude * scale;
  const double sqrtRr = std::sqrt(clampDouble(rr, 0.25, 2.5));
  std::vector<Wave> waves;
  if (kind == BeatKind::Ventricular) {
    // Wide QRS (about 150 ms) without P wave, deep S, T wave opposite to the QRS.
    const double tWidth = 0.06 * sqrtRr;
    waves.push_back({1.25 * r, 0.0, 0.025});
    waves.push_back({-0.5 * r, 0.06, 0.022});
    waves.push_back({-0.35 * scale, 0.34 * sqrtRr + 0.02, tWidth});
    return waves;
  }
  // QRS onset about 45 ms before the R peak; PR (P onset to QRS onset) 160 ms at 60 beats per
  // minute, shortening to 130 ms at 180.
  const double qrsOnset = -0.045;
  if (kind == BeatKind::AtrialPremature) {
    // An ectopic atrial focus low in the atrium: a short, inverted P with a shorter PR.
    waves.push_back({-0.1 * scale, qrsOnset - 0.12 + 0.04, 0.02});
  } else if (withP) {
    const double pr = 0.16 - 0.03 * clampDouble((heartRate - 60.0) / 120.0, 0.0, 1.0);
    waves.push_back({0.15 * scale, qrsOnset - pr + 0.05, 0.025});
  }
  waves.push_back({-0.08 * r, -0.028, 0.008});
  waves.push_back({r, 0.0, 0.009});
  waves.push_back({-0.22 * r, 0.028, 0.009});
  // QT = 0.41 * sqrt(RR) from the QRS onset to the end of T (two widths after its peak).
  const double tWidth = 0.045 * sqrtRr;
  const double qt = 0.41 * sqrtRr;
  waves.push_back({0.3 * scale, qrsOnset + qt - 2.0 * tWidth, tWidth});
  return waves;
}

void addWave(std::vector<double>& signal, double fs, double beatTime, const Wave& wave) {
  const double centre = beatTime + wave.centre;
  const double reach = 5.0 * wave.width;
  const long n = static_cast<long>(signal.size());
  const long first = std::max(0L, static_cast<long>(std::ceil((centre - reach) * fs)));
  const long last = std::min(n - 1, static_cast<long>(std::floor((centre + reach) * fs)));
  const double denominator = 2.0 * wave.width * wave.width;
  for (long i = first; i <= last; ++i) {
    const double d = static_cast<double>(i) / fs - centre;
    signal[i] += wave.amplitude * std::exp(-d * d / denominator);
  }
}

// Fibrillatory waves: two oscillators whose frequencies wander slowly within 4 to 9 Hz and whose
// amplitudes breathe, so they are not locked to the QRS complexes.
void addFibrillatoryWaves(std::vector<double>& signal, double fs, SeededRandom& random) {
  struct Oscillator {
    double centreHz, swingHz, swingRate, swingPhase, amplitude, amplitudeRate, amplitudePhase;
    double phase;
  };
  Oscillator oscillators[2];
  for (auto& o : oscillators) {
    o.centreHz = random.uniform(5.5, 7.5);
    o.swingHz = random.uniform(0.5, 1.4);
    o.swingRate = random.uniform(0.05, 0.2);
    o.swingPhase = random.uniform(0.0, kTwoPi);
    o.amplitude = random.uniform(0.025, 0.045);
    o.amplitudeRate = random.uniform(0.1, 0.3);
    o.amplitudePhase = random.uniform(0.0, kTwoPi);
    o.phase = random.uniform(0.0, kTwoPi);
  }
  for (size_t i = 0; i < signal.size(); ++i) {
    const double t = static_cast<double>(i) / fs;
    for (auto& o : oscillators) {
      const double hz = o.centreHz + o.swingHz * std::sin(kTwoPi * o.swingRate * t + o.swingPhase);
      o.phase += kTwoPi * hz / fs;
      const double amplitude =
          o.amplitude * (1.0 + 0.4 * std::sin(kTwoPi * o.amplitudeRate * t + o.amplitudePhase));
      signal[i] += amplitude * std::sin(o.phase);
    }
  }
}

void addNoise(SyntheticEcg& out, const SyntheticEcgSpec& spec) {
  const NoiseSpec& noise = spec.noise;
  const double fs = spec.sampleRateHz;
  const int n = static_cast<int>(out.noiseMillivolts.size());
  auto& sum = out.noiseMillivolts;
  if (noise.baselineWanderMv != 0.0) {
    SeededRandom random(spec.seed, kWanderStream);
    const double phase = random.uniform(0.0, kTwoPi);
    for (int i = 0; i < n; ++i)
      sum[i] += noise.baselineWanderMv * std::sin(kTwoPi * noise.baselineWanderHz * i / fs + phase);
    out.artefacts.push_back(
        {ArtefactKind::BaselineWander, 0, n, noise.baselineWanderMv, noise.baselineWanderHz});
  }
  if (noise.muscleNoiseMv != 0.0) {
    // White noise passed through a first difference: most of its power lies high in the band,
    // as that of skeletal muscle does. Scaled to the asked root mean square.
    SeededRandom random(spec.seed, kMuscleStream);
    double previous = random.normal();
    for (int i = 0; i < n; ++i) {
      const double current = random.normal();
      sum[i] += noise.muscleNoiseMv * (current - previous) / std::sqrt(2.0);
      previous = current;
    }
    out.artefacts.push_back({ArtefactKind::MuscleNoise, 0, n, noise.muscleNoiseMv, 0.0});
  }
  if (noise.mainsHumMv != 0.0) {
    SeededRandom random(spec.seed, kHumStream);
    const double phase = random.uniform(0.0, kTwoPi);
    const double harmonicPhase = random.uniform(0.0, kTwoPi);
    const int from =
        std::clamp(static_cast<int>(std::lround(noise.mainsHumStartSeconds * fs)), 0, n);
    for (int i = from; i < n; ++i) {
      const double angle = kTwoPi * noise.mainsHz * i / fs;
      sum[i] +=
          noise.mainsHumMv * (std::sin(angle + phase) +
                              noise.mainsHarmonicRatio * std::sin(3.0 * angle + harmonicPhase));
    }
    if (from < n)
      out.artefacts.push_back({ArtefactKind::MainsHum, from, n - from, noise.mainsHumMv,
                               static_cast<double>(noise.mainsHz)});
  }
  if (noise.electrodeMotionMv != 0.0 && noise.electrodeMotionPerMinute > 0.0) {
    // Events at random times (a Poisson process); each a jump with a quick rise that decays
    // over a fraction of a second, with a slow wobble riding on it.
    SeededRandom random(spec.seed, kMotionStream);
    const double meanGap = 60.0 / noise.electrodeMotionPerMinute;
    double t = -std::log(1.0 - random.uniform()) * meanGap;
    while (t < spec.durationSeconds) {
      const double jump =
          noise.electrodeMotionMv * random.uniform(0.5, 1.0) * (random.chance(0.5) ? 1.0 : -1.0);
      const double tau = random.uniform(0.3, 0.8);
      const double wobbleHz = random.uniform(1.0, 2.5);
      const int start = static_cast<int>(std::ceil(t * fs));
      const int length = std::min(n - start, static_cast<int>(5.0 * tau * fs));
      for (int k = 0; k < length; ++k) {
        const double dt = k / fs;
        const double envelope = (1.0 - std::exp(-dt / 0.02)) * std::exp(-dt / tau);
        sum[start + k] += jump * envelope * (1.0 + 0.3 * std::sin(kTwoPi * wobbleHz * dt));
      }
      if (length > 0)
        out.artefacts.push_back({ArtefactKind::ElectrodeMotion, start, length, jump, 0.0});
      t += -std::log(1.0 - random.uniform()) * meanGap;
    }
  }
}

}  // namespace synthetic_ecg_detail

const char* rhythmName(Rhythm rhythm) {
  switch (rhythm) {
    case Rhythm::Sinus:
      return "sinus";
    case Rhythm::Bradycardia:
      return "bradycardia";
    case Rhythm::Tachycardia:
      return "tachycardia";
    case Rhythm::AtrialFibrillation:
      return "atrial fibrillation";
  }
  return "";
}

char beatCode(BeatKind kind) {
  switch (kind) {
    case BeatKind::Normal:
      return 'N';
    case BeatKind::Ventricular:
      return 'V';
    case BeatKind::AtrialPremature:
      return 'A';
  }
  return '?';
}

const char* artefactName(ArtefactKind kind) {
  switch (kind) {
    case ArtefactKind::BaselineWander:
      return "baseline wander";
    case ArtefactKind::MuscleNoise:
      return "muscle noise";
    case ArtefactKind::MainsHum:
      return "mains hum";
    case ArtefactKind::ElectrodeMotion:
      return "electrode motion";
    case ArtefactKind::Clipping:
      return "clipping";
    case ArtefactKind::Missing:
      return "missing";
    case ArtefactKind::Inversion:
      return "inversion";
  }
  return "";
}

NoiseSpec NoiseSpec::forLevel(NoiseLevel level, int mainsHz) {
  NoiseSpec spec;
  spec.mainsHz = mainsHz;
  switch (level) {
    case NoiseLevel::Clean:
      break;
    case NoiseLevel::Light:
      spec.baselineWanderMv = 0.1;
      spec.muscleNoiseMv = 0.01;
      spec.mainsHumMv = 0.02;
      break;
    case NoiseLevel::Moderate:
      spec.baselineWanderMv = 0.3;
      spec.muscleNoiseMv = 0.03;
      spec.mainsHumMv = 0.05;
      spec.electrodeMotionMv = 0.5;
      spec.electrodeMotionPerMinute = 2.0;
      break;
    case NoiseLevel::Heavy:
      spec.baselineWanderMv = 0.6;
      spec.muscleNoiseMv = 0.08;
      spec.mainsHumMv = 0.15;
      spec.electrodeMotionMv = 1.5;
      spec.electrodeMotionPerMinute = 6.0;
      break;
  }
  return spec;
}

std::vector<int16_t> SyntheticEcg::fileUnits() const {
  std::vector<int16_t> units(millivolts.size());
  for (size_t i = 0; i < millivolts.size(); ++i) {
    if (missing[i]) {
      units[i] = kMissingFileUnit;
      continue;
    }
    const double v = std::round(millivolts[i] / kMillivoltsPerFileUnit);
    units[i] = static_cast<int16_t>(std::clamp(v, -32768.0, 32766.0));
  }
  return units;
}

double SyntheticEcg::meanHeartRateBpm() const {
  if (beats.size() < 2)
    return 0.0;
  const double span = static_cast<double>(beats.back().sample - beats.front().sample);
  return 60.0 * sampleRateHz * static_cast<double>(beats.size() - 1) / span;
}

bool SyntheticEcg::hasArtefact(ArtefactKind kind) const {
  return std::any_of(artefacts.begin(), artefacts.end(),
                     [kind](const ArtefactLabel& a) { return a.kind == kind; });
}

SyntheticEcg synthesizeEcg(const SyntheticEcgSpec& spec) {
  using namespace synthetic_ecg_detail;
  if (spec.sampleRateHz <= 0 || !(spec.durationSeconds >= 0.0) || spec.durationSeconds > 86400.0)
    throw std::invalid_argument("synthesizeEcg: sample rate and duration must be positive");
  const double fs = spec.sampleRateHz;
  const int n = static_cast<int>(std::floor(spec.durationSeconds * fs + 1e-9));
  const double rate = spec.heartRateBpm > 0.0 ? spec.heartRateBpm : usualRate(spec.rhythm);
  const bool fibrillation = spec.rhythm == Rhythm::AtrialFibrillation;

  SyntheticEcg out;
  out.sampleRateHz = spec.sampleRateHz;
  out.rhythm = spec.rhythm;
  out.inverted = spec.inverted;
  out.ecgMillivolts.assign(n, 0.0);
  out.noiseMillivolts.assign(n, 0.0);
  out.missing.assign(n, false);

  SeededRandom schedule(spec.seed, kScheduleStream);
  SinusNode node(rate, spec.variability, schedule);
  const auto beats = scheduleBeats(spec, rate, node, schedule);

  // Breathing also moves the heart's axis: the beats' amplitude follows it by a few percent.
  SeededRandom morphology(spec.seed, kMorphologyStream);
  for (const auto& beat : beats) {
    const double breathing =
        0.05 * std::sin(kTwoPi * node.respiratoryHz() * beat.time + node.respiratoryPhase());
    const double scale = 1.0 + breathing + 0.02 * morphology.normal();
    for (const auto& wave :
         beatWaves(beat.kind, beat.rr, scale, spec.rAmplitudeMv, !fibrillation, 60.0 / beat.rr))
      addWave(out.ecgMillivolts, fs, beat.time, wave);
    const long sample = std::lround(beat.time * fs);
    if (sample >= 0 && sample < n)
      out.beats.push_back({static_cast<int>(sample), beat.kind, beat.rr});
  }
  if (fibrillation) {
    SeededRandom random(spec.seed, kFibrillationStream);
    addFibrillatoryWaves(out.ecgMillivolts, fs, random);
  }
  if (spec.inverted) {
    for (auto& v : out.ecgMillivolts)
      v = -v;
    out.artefacts.push_back({ArtefactKind::Inversion, 0, n, 0.0, 0.0});
  }

  addNoise(out, spec);
  out.millivolts.resize(n);
  for (int i = 0; i < n; ++i)
    out.millivolts[i] = out.ecgMillivolts[i] + out.noiseMillivolts[i];

  if (spec.noise.clipMv > 0.0) {
    const double level = spec.noise.clipMv;
    int runStart = -1;
    for (int i = 0; i <= n; ++i) {
      const bool clipped = i < n && std::abs(out.millivolts[i]) > level;
      if (clipped) {
        out.millivolts[i] = std::copysign(level, out.millivolts[i]);
        if (runStart < 0)
          runStart = i;
      } else if (runStart >= 0) {
        out.artefacts.push_back({ArtefactKind::Clipping, runStart, i - runStart, level, 0.0});
        runStart = -1;
      }
    }
  }
  for (const auto& stretch : spec.noise.missing) {
    const long start = std::max(0L, std::lround(stretch.startSeconds * fs));
    const long end =
        std::min(static_cast<long>(n), start + std::lround(stretch.lengthSeconds * fs));
    if (end <= start)
      continue;
    for (long i = start; i < end; ++i) {
      out.missing[i] = true;
      out.millivolts[i] = SyntheticEcg::kMissingFileUnit * SyntheticEcg::kMillivoltsPerFileUnit;
    }
    out.artefacts.push_back(
        {ArtefactKind::Missing, static_cast<int>(start), static_cast<int>(end - start), 0.0, 0.0});
  }
  return out;
}

}  // namespace sim::ecg
