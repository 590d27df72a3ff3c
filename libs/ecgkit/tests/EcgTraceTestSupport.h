// Recordings for the trace views' tests, synthesised by sim/ecg and written with the kit's writer:
// lead I alone, or the six limb leads (II half as tall again as I, III and the augmented leads
// derived from I and II), and records that point at them; the live sweep's frames come from the
// same heart and leads.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "interface/KVQDevice.h"
#include "interface/KVQEcgEvaluation.h"
#include "interface/KVQEcgRecord.h"
#include "interface/KVQEcgRecordingConfig.h"
#include "platform/foundation/Files.h"
#include "platform/testing/Reset.h"
#include "recording/ECGFrame.h"
#include "recording/core/JKWWriter.h"
#include "sim/ecg/SyntheticEcg.h"

namespace ritmova::testing::traces {

inline zq::SampleRate jkwRate(int hz) {
  switch (hz) {
    case 250:
      return zq::SampleRate::Hz250;
    case 500:
      return zq::SampleRate::Hz500;
    case 600:
      return zq::SampleRate::Hz600;
    default:
      return zq::SampleRate::Hz300;
  }
}

// The rate the sinus trace recordings beat at, steady enough that every interval on a strip reads
// as it.
constexpr double kTraceHeartRateBpm = 72;

// The rhythm a heart with this determination beats in: atrial fibrillation for "afib", slow or
// fast beats for "bradycardia" and "tachycardia", sinus rhythm for the rest.
inline sim::ecg::Rhythm traceRhythm(const std::string& determination) {
  if (determination == "afib")
    return sim::ecg::Rhythm::AtrialFibrillation;
  if (determination == "bradycardia")
    return sim::ecg::Rhythm::Bradycardia;
  if (determination == "tachycardia")
    return sim::ecg::Rhythm::Tachycardia;
  return sim::ecg::Rhythm::Sinus;
}

// Lead I's R waves stand 0.55 mV tall, so that at 10 mm/mV no limb lead's beats climb into the
// row of the lead above.
constexpr double kTraceLeadOneRMv = 0.55;

// The heart the trace recordings and the live sweep show: `seconds` of `rhythm` at `hz` as lead I
// sees it. Sinus rhythm beats at kTraceHeartRateBpm, the others at their usual rates (atrial
// fibrillation irregularly, without P waves).
inline sim::ecg::SyntheticEcg traceHeart(double seconds,
                                         int hz,
                                         sim::ecg::Rhythm rhythm = sim::ecg::Rhythm::Sinus) {
  sim::ecg::SyntheticEcgSpec spec;
  spec.durationSeconds = seconds;
  spec.sampleRateHz = hz;
  spec.rhythm = rhythm;
  spec.heartRateBpm = rhythm == sim::ecg::Rhythm::Sinus ? kTraceHeartRateBpm : 0;
  spec.variability = 0.25;
  spec.rAmplitudeMv = kTraceLeadOneRMv;
  return sim::ecg::synthesizeEcg(spec);
}

// The six limb leads at an instant whose lead I reads `leadOne` (file units): lead II half as tall
// again, as a normal heart's axis gives it, and III and the augmented leads derived from I and II
// as the body makes them (III = II - I, aVR = -(I + II) / 2, aVL = I - II / 2, aVF = II - I / 2).
inline ECGFrame limbLeadFrame(int16_t leadOne) {
  const int a = leadOne, b = leadOne * 3 / 2;
  return ECGFrame{{int16_t(a), int16_t(b), int16_t(b - a), int16_t(-(a + b) / 2),
                   int16_t(a - b / 2), int16_t(b - a / 2)}};
}

// Writes `seconds` of `rhythm` at `hz` into path: lead I, or all six leads; upside down, as a
// recorder held the wrong way round records it, when `upsideDown`: the heart of traceHeart() in
// the leads of limbLeadFrame(). Answers the mean rate of the beats.
inline double writeTraceRecording(const std::string& path,
                                  double seconds,
                                  int hz,
                                  bool sixLeads,
                                  zq::MainsFrequency mains = zq::MainsFrequency::Hz50,
                                  bool upsideDown = false,
                                  sim::ecg::Rhythm rhythm = sim::ecg::Rhythm::Sinus) {
  const sim::ecg::SyntheticEcg heart = traceHeart(seconds, hz, rhythm);
  std::vector<int16_t> one = heart.fileUnits();
  if (upsideDown)
    for (int16_t& v : one)
      v = int16_t(-v);
  zq::JKWWriter writer(path);
  writer.WriteHeader("2026-01-01T10:00:00+0000", "REC", "", "model", "sw", "hw", "", 0, jkwRate(hz),
                     mains);
  auto write = [&](const std::vector<int16_t>& samples, zq::ECGLead lead) {
    std::vector<zq::units::jkw<int16_t>> units;
    units.reserve(samples.size());
    for (int16_t v : samples)
      units.emplace_back(v);
    writer.WriteSamples(units.data(), static_cast<int64_t>(units.size()), lead);
  };
  write(one, zq::ECGLead::LeadI);
  if (sixLeads) {
    std::vector<int16_t> leads[5];
    for (int16_t v : one) {
      const ECGFrame frame = limbLeadFrame(v);
      for (int lead = 0; lead < 5; ++lead)
        leads[lead].push_back(frame.leads[lead + 1]);
    }
    write(leads[0], zq::ECGLead::LeadII);
    write(leads[1], zq::ECGLead::LeadIII);
    write(leads[2], zq::ECGLead::LeadAVR);
    write(leads[3], zq::ECGLead::LeadAVL);
    write(leads[4], zq::ECGLead::LeadAVF);
  }
  writer.Close();
  return heart.meanHeartRateBpm();
}

// A record of the six-lead recorder over files in `dir`: "orig.jkw" and "enh.jkw" hold the same
// recording, in the rhythm its determination names; the evaluation gives its beats' rate and says
// whether the analysis inverted it. A
// single-lead recording the analysis inverted was recorded upside down, so that the strip, drawn
// inverted, stands upright.
inline std::shared_ptr<KVQEcgRecord> traceRecord(const std::filesystem::path& dir,
                                                 bool sixLeads,
                                                 int64_t filterType,
                                                 bool inverted,
                                                 const std::string& determination = "normal",
                                                 double seconds = 30,
                                                 int hz = 300) {
  const std::string original = (dir / "orig.jkw").string(), enhanced = (dir / "enh.jkw").string();
  const bool upsideDown = inverted && !sixLeads;
  const sim::ecg::Rhythm rhythm = traceRhythm(determination);
  const double rate = writeTraceRecording(original, seconds, hz, sixLeads, zq::MainsFrequency::Hz50,
                                          upsideDown, rhythm);
  writeTraceRecording(enhanced, seconds, hz, sixLeads, zq::MainsFrequency::Hz50, upsideDown,
                      rhythm);
  auto record = std::make_shared<KVQEcgRecord>("T1", original, enhanced);
  auto config =
      KVQEcgRecordingConfig::create(KVQDeviceTypeQuillon, sixLeads ? 2 : 1, filterType, nullptr);
  if (config) {
    config->leadsConfig = sixLeads ? 2 : 1;
    config->filterType = filterType;
  }
  record->setConfig(config);
  record->setDevice(std::make_shared<KVQDevice>(KVQDeviceTypeQuillon));
  record->setEcgEvaluation(std::make_shared<KVQEcgEvaluation>("1", determination, rate, inverted));
  return record;
}

}  // namespace ritmova::testing::traces
