// SyntheticEcg: seeded single-lead ECG recordings with their labels, for measuring the ECG
// analysis on signals whose truth is known. A recording is built from the physiology of a beat
// (P wave, QRS complex and T wave, their timing shaped by the rate), a rhythm (sinus with
// heart-rate variability, brady- and tachycardia, atrial fibrillation, ventricular and atrial
// premature beats) and the artefacts of a real recording (baseline wander, muscle noise, mains
// hum, electrode motion, clipping, missing stretches, inverted leads).
//
// Promises: the same specification (seed included) gives the same samples on every machine; each
// part of a recording draws from its own random stream, so switching a noise on leaves the beats
// and the other noises as they were; every label is in samples of the recording's rate.
#pragma once

#include <cstdint>
#include <vector>

namespace sim::ecg {

enum class Rhythm { Sinus, Bradycardia, Tachycardia, AtrialFibrillation };

// Normal: a conducted beat with a normal QRS (also every conducted beat in atrial fibrillation).
// Ventricular: an early wide QRS without P wave, discordant T wave, followed by a compensatory
// pause. AtrialPremature: an early normal QRS after an odd (inverted) P wave; the sinus rhythm
// starts again from it.
enum class BeatKind { Normal, Ventricular, AtrialPremature };

enum class ArtefactKind {
  BaselineWander,
  MuscleNoise,
  MainsHum,
  ElectrodeMotion,
  Clipping,
  Missing,
  Inversion
};

enum class NoiseLevel { Clean, Light, Moderate, Heavy };

// "sinus", "bradycardia", "tachycardia", "atrial fibrillation".
const char* rhythmName(Rhythm rhythm);
// 'N', 'V', 'A'.
char beatCode(BeatKind kind);
const char* artefactName(ArtefactKind kind);

struct Stretch {
  double startSeconds = 0.0;
  double lengthSeconds = 0.0;
};

struct NoiseSpec {
  double baselineWanderMv = 0.0;  // amplitude of a sine
  double baselineWanderHz = 0.15;
  double muscleNoiseMv = 0.0;  // root mean square of a broadband noise
  double mainsHumMv = 0.0;     // amplitude of the mains sine
  int mainsHz = 50;
  double mainsHumStartSeconds = 0.0;  // the hum is on from here to the end
  double mainsHarmonicRatio = 0.0;    // third harmonic, relative to the fundamental
  double electrodeMotionMv = 0.0;     // largest jump of a motion event
  double electrodeMotionPerMinute = 0.0;
  double clipMv = 0.0;  // the amplifier's range; 0 for none
  std::vector<Stretch> missing;

  // Clean: nothing. Light: 0.1 mV wander, 0.01 mV muscle noise, 0.02 mV hum. Moderate: 0.3 mV
  // wander, 0.03 mV muscle noise, 0.05 mV hum, two motion events a minute of up to 0.5 mV. Heavy:
  // 0.6 mV wander, 0.08 mV muscle noise, 0.15 mV hum, six motion events a minute of up to 1.5 mV.
  static NoiseSpec forLevel(NoiseLevel level, int mainsHz = 50);
};

struct SyntheticEcgSpec {
  uint64_t seed = 1;
  int sampleRateHz = 300;
  double durationSeconds = 30.0;
  Rhythm rhythm = Rhythm::Sinus;
  // 0 picks the rhythm's usual rate: 72 (sinus), 48 (bradycardia), 125 (tachycardia), 100 (atrial
  // fibrillation, the mean of its irregular intervals).
  double heartRateBpm = 0.0;
  // Scales the sinus rate's variability (respiratory and slow modulation, drift, jitter); 0 gives
  // a steady rate. Atrial fibrillation's irregularity does not depend on it.
  double variability = 1.0;
  double rAmplitudeMv = 1.2;
  // The chance that a beat is followed by a ventricular or an atrial premature beat.
  double ventricularEctopyRate = 0.0;
  double atrialEctopyRate = 0.0;  // ignored in atrial fibrillation
  bool inverted = false;
  NoiseSpec noise;
};

struct BeatLabel {
  int sample = 0;  // the R peak (the main deflection of a ventricular beat)
  BeatKind kind = BeatKind::Normal;
  double rrSeconds = 0.0;  // the interval from the preceding beat (also one before the start)
};

struct ArtefactLabel {
  ArtefactKind kind = ArtefactKind::BaselineWander;
  int start = 0;  // first sample
  int length = 0;
  double amplitudeMv = 0.0;  // amplitude, rms or jump as the spec gives it; the level for clipping
  double frequencyHz = 0.0;  // wander and hum
};

struct SyntheticEcg {
  static constexpr int16_t kMissingFileUnit = 32767;
  static constexpr double kMillivoltsPerFileUnit = 0.0005;

  int sampleRateHz = 300;
  Rhythm rhythm = Rhythm::Sinus;
  bool inverted = false;
  // What the recorder delivers: the heart's signal plus the additive noise, clipped; a missing
  // sample holds the file's missing value (32767 units, 16.3835 mV).
  std::vector<double> millivolts;
  // The heart's signal alone as the lead sees it (inverted when asked), with no artefact.
  std::vector<double> ecgMillivolts;
  // The sum of the additive artefacts: wander, muscle noise, hum and electrode motion.
  std::vector<double> noiseMillivolts;
  std::vector<bool> missing;
  std::vector<BeatLabel> beats;  // in order, every R peak inside the recording
  std::vector<ArtefactLabel> artefacts;

  // The samples in file units (0.5 microvolt): rounded, limited to -32768 ... 32766, and 32767
  // where a sample is missing.
  std::vector<int16_t> fileUnits() const;
  // 60 / the mean interval between the labelled beats; 0 with fewer than two.
  double meanHeartRateBpm() const;
  bool hasArtefact(ArtefactKind kind) const;
};

SyntheticEcg synthesizeEcg(const SyntheticEcgSpec& spec);

}  // namespace sim::ecg
