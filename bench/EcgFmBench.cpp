// The live recording engine: FM demodulation of synthesised recorder tones in nanoseconds per
// audio sample (the single-lead device at 44100 Hz, the dual-carrier device at 48000 Hz; the
// "real_time" counter is how many times faster than the sound arrives, per core), the monitor's
// work per frame in microseconds, and the save at the end of a 30 s six-lead recording at 600 Hz
// in milliseconds.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/foundation/Files.h"
#include "recording/core/DefaultRecordingLogic.h"
#include "recording/core/Device.h"
#include "recording/core/ECGMonitor.h"
#include "recording/core/JKWPersistence.h"
#include "sim/audio/EcgToneSynthesiser.h"
#include "sim/ecg/SyntheticEcg.h"

namespace ecg_fm_bench {

namespace {

using namespace ritmova::zq;

// Drives three stages of the recording engine separately, each fed from a synthetic sinus trace
// with a fixed seed, so runs get the same input. For demodulation the trace becomes audio, which a
// device turns into frames for a receiver. For the monitor, ready-made frames go straight into
// ECGMonitor, with a store and an event handler that keep nothing. For the save, a real
// JKWPersistence is filled with frames while the timer is paused, and then finished with the timer
// running. Traces, audio and monitor frames are prepared before the loops.
std::vector<double> sinusMillivolts(int rate, double seconds) {
  sim::ecg::SyntheticEcgSpec spec;
  spec.seed = 5;
  spec.sampleRateHz = rate;
  spec.durationSeconds = seconds;
  return sim::ecg::synthesizeEcg(spec).ecgMillivolts;
}

// Keeps no count: it passes a field of the frame to DoNotOptimize, so the compiler must treat the
// demodulated value as used.
class FrameCounter : public ECGDataReceiver {
 public:
  void ReceiveAudioSample(float) override {}
  void ReceiveFrame(const ECGFrame& frame, unsigned int) override {
    benchmark::DoNotOptimize(frame.lead_i);
  }
};

// Shared body of the two demodulation benchmarks. The audio is rendered in full beforehand, and
// one device lives through the whole loop, so its state carries over from one pass to the next and
// the same sound is heard again and again without a reset.
template <typename DeviceKind>
void demodulate(benchmark::State& state, int rate, bool dual) {
  sim::EcgToneSynthesiser::Settings settings;
  settings.sampleRate = rate;
  settings.dualLead = dual;
  const std::vector<double> mv = sinusMillivolts(600, 10.0);
  // The one 600 Hz trace is handed over for both leads, so a dual-lead tone carries the same
  // signal twice.
  sim::EcgToneSynthesiser tone(settings, mv, 600, mv);
  const std::vector<float> audio = tone.next(tone.waveformSamples());
  DeviceKind device(AudioRecordingDevice::Default, rate);
  FrameCounter receiver;
  // A plain pointer to a local, set before the first audio goes in; the receiver outlives the loop
  // that uses it.
  device.receiver = &receiver;
  for (auto _ : state)
    device.ReceiveAudioSamples(audio);
  const auto samples = static_cast<double>(state.iterations()) * static_cast<double>(audio.size());
  state.SetItemsProcessed(static_cast<int64_t>(samples));
  // kIsRate divides by the elapsed seconds and kInvert turns the quotient over, leaving seconds /
  // (samples * 1e-9). With 441000 samples in 4.41 ms that is 0.00441 / 0.000441, or 10 ns per
  // sample.
  state.counters["ns_per_sample"] =
      benchmark::Counter(samples * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // samples / rate is the length of the sound in seconds, so 10 s of sound handled in 0.01 s shows
  // as 1000.
  state.counters["real_time"] = benchmark::Counter(samples / rate, benchmark::Counter::kIsRate);
}

void BM_FmDemodSingleLead44100(benchmark::State& state) {
  demodulate<PulsorMobileDevice>(state, 44100, false);
}
BENCHMARK(BM_FmDemodSingleLead44100)
    ->Name("EcgFmBench/BM_FmDemodSingleLead44100")
    ->Unit(benchmark::kMillisecond);

void BM_FmDemodDualLead48000(benchmark::State& state) {
  demodulate<DorvanDevice>(state, 48000, true);
}
BENCHMARK(BM_FmDemodDualLead48000)
    ->Name("EcgFmBench/BM_FmDemodDualLead48000")
    ->Unit(benchmark::kMillisecond);

// Drops what it is given, which keeps storage costs out of BM_MonitorFrame. InvertRecording
// returns null, so there is no inverted store to be had from it.
class NullStore : public Persistence {
 public:
  void SetRecorderHardware(const std::string&) override {}
  void SetDeviceData(const std::string&) override {}
  void StartRecording() override {}
  void RecordFrame(const ECGFrame& f) override { benchmark::DoNotOptimize(f.lead_i); }
  void DiscardFrames(unsigned int) override {}
  void RecordAudio(float) override {}
  void FinishRecording() override {}
  void DiscardRecording() override {}
  std::unique_ptr<Persistence> InvertRecording() const override { return nullptr; }
  const char* ecg_recording_location() const override { return ""; }
  const char* filtered_ecg_recording_location() const override { return ""; }
  const char* audio_recording_location() const override { return ""; }
};

// Ignores the monitor's events; the preview frame alone is marked as used, so the work that
// produced it is not optimised away.
class NullEvents : public EventHandler {
 public:
  void RecordingStarted() override {}
  void RecordingComplete(RecordingStatus, bool, const char*, const char*, const char*) override {}
  void RecordingFailed(RecordingStatus) override {}
  void RecordingStopped() override {}
  void RecordingResumed() override {}
  void RecordingProgress(int) override {}
  void LeadsStateUpdated(LeadState, LeadState) override {}
  void MainsNoiseStarted() override {}
  void MainsNoiseStopped() override {}
  void StartPreview() override {}
  void ReceiveFrameForPreview(const ECGFrame& f) override { benchmark::DoNotOptimize(f.lead_i); }
  void BeatDetected(int, int) override {}
  void SignalStrengthUpdated(int) override {}
  void NoiseLevelUpdated(int) override {}
  void StopPreview() override {}
};

// A dual-lead recording at 600 Hz without a maximum: every frame is filtered, stored, previewed
// through the enhanced realtime chain and searched for beats.
void BM_MonitorFrame(benchmark::State& state) {
  RecordingSettings settings;
  settings.record_lead_ii = true;
  settings.sample_rate = SampleRate::Hz600;
  // The loop runs for as many frames as the benchmark library asks for. With a limit, a long run
  // could pass the end of the recording and time something other than the work per frame.
  settings.max_duration_ms = 0;
  ECGMonitor monitor(std::make_unique<DefaultRecordingLogic>(settings),
                     std::make_unique<NullStore>(), std::make_unique<NullEvents>());
  const std::vector<double> mv = sinusMillivolts(600, 30.0);
  std::vector<ECGFrame> frames;
  for (double v : mv) {
    ECGFrame f;
    f.lead_i = static_cast<int16_t>(v * 2000);
    f.lead_ii = static_cast<int16_t>(v * 3000);
    f.lead_i_state = f.lead_ii_state = LeadState::On;
    frames.push_back(f);
  }
  size_t n = 0;
  for (auto _ : state) {
    monitor.ReceiveFrame(frames[n], 80);
    // Starts the trace over after its last frame, while the monitor carries on as if the recording
    // had simply continued.
    n = (n + 1) % frames.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MonitorFrame)->Name("EcgFmBench/BM_MonitorFrame")->Unit(benchmark::kMicrosecond);

// The save in the frame that ends a 30 s six-lead recording at 600 Hz: the QRS pass, the enhanced
// filter of both leads, and the two files of six leads.
void BM_FinishRecordingSixLead600(benchmark::State& state) {
  const std::filesystem::path folder = platform::files::makeTemporaryDirectory("ecgfm-bench");
  RecordingSettings settings;
  settings.record_lead_ii = true;
  settings.record_audio = false;
  settings.sample_rate = SampleRate::Hz600;
  const std::vector<double> mv = sinusMillivolts(600, 30.0);
  for (auto _ : state) {
    state.PauseTiming();
    // A new store for each pass, since finishing ends the recording it holds. Building it and
    // recording its frames happen with the timer paused.
    JKWPersistence store(settings, folder.string(), "PHONE", "model", "1.0", "hw", "");
    for (double v : mv) {
      ECGFrame f;
      f.lead_i = static_cast<int16_t>(v * 2000);
      f.lead_ii = static_cast<int16_t>(v * 3000);
      store.RecordFrame(f);
    }
    state.ResumeTiming();
    store.FinishRecording();
    state.PauseTiming();
    // The paths come from the store, so the files are removed while it still exists. Removing them
    // in each pass keeps the folder from growing with the number of iterations, and the paused
    // timer leaves the deletion out of the result.
    std::filesystem::remove(store.ecg_recording_location());
    std::filesystem::remove(store.filtered_ecg_recording_location());
    state.ResumeTiming();
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FinishRecordingSixLead600)
    ->Name("EcgFmBench/BM_FinishRecordingSixLead600")
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace ecg_fm_bench
