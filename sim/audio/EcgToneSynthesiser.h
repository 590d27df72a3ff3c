// EcgToneSynthesiser: a simulated audio ECG recorder for tests. It plays one or two ECG leads as
// frequency-modulated tones, the way the recorder held against the phone sounds to the
// microphone: the single-lead recorder moves a 19000 Hz carrier by 200 Hz per millivolt; the
// dual-lead recorder sends lead I on 21000 Hz and lead II on 19000 Hz, each moved by 100 Hz per
// millivolt. The waveform is given in millivolts at its own rate and followed by linear
// interpolation; each carrier comes from a phase accumulator, so the tone is continuous whatever
// the frequency does. After the waveform ends the carriers stay unmodulated.
//
// Level: the peak amplitude of each carrier in dB of full scale (1.0). Fades ramp that level
// linearly in dB; drop-outs silence the output (the recorder taken away); the carrier phase runs
// on through them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sim {

class EcgToneSynthesiser {
 public:
  struct Fade {
    double startSeconds = 0.0;
    double lengthSeconds = 0.0;
    double toLevelDb = 0.0;
  };
  struct DropOut {
    double startSeconds = 0.0;
    double lengthSeconds = 0.0;
  };
  struct Settings {
    int sampleRate = 44100;
    bool dualLead = false;
    double levelDb = -20.0;
    std::vector<Fade> fades;
    std::vector<DropOut> dropOuts;
  };

  // Lead II is used only by the dual-lead recorder.
  EcgToneSynthesiser(Settings settings,
                     std::vector<double> leadIMillivolts,
                     int ecgRateHz,
                     std::vector<double> leadIIMillivolts = {});

  // The next count audio samples.
  std::vector<float> next(size_t count);
  // The number of audio samples the waveform lasts.
  size_t waveformSamples() const;
  size_t position() const { return position_; }

  double carrierHz(int lead) const;
  double deviationHzPerMillivolt() const { return settings_.dualLead ? 100.0 : 200.0; }
  // The peak amplitude at a time, fades applied and drop-outs ignored.
  double levelDbAt(double seconds) const;

 private:
  double waveformAt(const std::vector<double>& lead, double seconds) const;

  Settings settings_;
  std::vector<double> lead_i_;
  std::vector<double> lead_ii_;
  int ecg_rate_;
  size_t position_ = 0;
  double phase_[2] = {0.0, 0.0};
};

}  // namespace sim
