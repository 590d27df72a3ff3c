// SonicThermometerTransmitter: a simulated sonic thermometer for tests. It turns a reading's
// field values into the thermometer's 56-bit frame and plays frames as a keyed tone, the way the
// thermometer holds its speaker to the phone: a start-of-frame pulse, then one pulse per bit
// ('0' short, '1' long) with a fixed gap after each, repeated a few times per burst with silence
// around. Its output is the microphone's signal: float samples at the capture rate, in blocks of
// any size, with optional band-limited noise.
//
// The frame: fields one after another, most significant bit first: version 3 bits, command 2,
// model 10, sequence 8, unit 1, body temperature 16 (thousandths of a degree Celsius), CRC 16.
// Bits 0-39 are whitened: bit p is XORed with bit (7 - p mod 8) of the whitening pattern. The CRC
// is computed over the five de-whitened data bytes (reflected polynomial 0xA6BC, register from
// 0xFFFF, each byte XORed into the low byte, complemented at the end) and sent low byte first,
// without whitening. Field values are cut to their widths, so any value can be sent, valid or
// not.
//
// Timing (nominal, scaled by timingFactor): start of frame 20 ms on, then 5 ms off; each bit
// 3 ms ('0') or 9 ms ('1') on, then 5 ms off. sampleRateFactor plays a capture clock that runs
// that much faster than its nominal rate: everything is sampled at sampleRate x sampleRateFactor
// while the receiver counts sampleRate, so the tone sounds lower and the pulses longer by that
// factor (0.995 makes it higher and shorter).
//
// Noise: Gaussian, seeded, band-limited to noiseLowHz..noiseHighHz (fourth-order high- and
// low-pass), with the RMS given; noiseRmsForSnr gives the RMS that puts a tone of some amplitude
// that many dB above the noise in that band. The same seed gives the same noise whatever the
// tone does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <vector>

namespace sim {

// The field values of one frame.
struct SonicThermometerFrame {
  unsigned version = 0;
  // 0 prediction, 1 actual measurement.
  unsigned command = 1;
  unsigned model = 2;
  unsigned sequence = 0;
  // 0 Celsius, 1 Fahrenheit.
  unsigned unit = 0;
  // Thousandths of a degree Celsius.
  unsigned bodyTemp = 36500;
  // Sent in place of the computed CRC field when set.
  std::optional<uint16_t> crcField;
};

class SonicThermometerTransmitter {
 public:
  // The thermometer's whitening pattern.
  static constexpr uint8_t WHITENING_PATTERN = 0x4B;
  static constexpr int FRAME_BITS = 56;

  struct Settings {
    double sampleRate = 44100;
    double sampleRateFactor = 1.0;
    double carrierHz = 17400;
    // Peak amplitude of the tone while on.
    double amplitude = 0.2;
    double sofSeconds = 0.020;
    double zeroOnSeconds = 0.003;
    double oneOnSeconds = 0.009;
    double gapSeconds = 0.005;
    // Scales the five durations above.
    double timingFactor = 1.0;
    int repeatsPerBurst = 3;
    // Off time added between the repeats of a burst (by default a repeat's start of frame follows
    // the last pulse's gap at once), and the silence before and after a burst.
    double repeatGapSeconds = 0;
    double silenceSeconds = 0.3;
    double noiseRms = 0;
    uint32_t noiseSeed = 1;
    double noiseLowHz = 15000;
    double noiseHighHz = 20000;
    uint8_t whitening = WHITENING_PATTERN;
  };

  explicit SonicThermometerTransmitter(Settings settings);
  SonicThermometerTransmitter() : SonicThermometerTransmitter(Settings{}) {}

  // The 56 bits of a frame, first sent first, each 0 or 1.
  static std::vector<uint8_t> frameBits(const SonicThermometerFrame& frame,
                                        uint8_t whitening = WHITENING_PATTERN);
  // The five data bytes before whitening.
  static std::vector<uint8_t> dataBytes(const SonicThermometerFrame& frame);
  // The complemented CRC register over bytes ("123456789" gives 0x95E3).
  static uint16_t crcRegister(const std::vector<uint8_t>& bytes);
  // The CRC as the frame's field carries it: the register's low byte first.
  static uint16_t crcField(const std::vector<uint8_t>& bytes);
  // The noise RMS that puts a tone of this peak amplitude snrDb above the noise.
  static double noiseRmsForSnr(double amplitude, double snrDb);

  // Queues one burst: silence, the frame repeatsPerBurst times, silence.
  void sendBurst(const SonicThermometerFrame& frame);
  // Queues one frame's pulses with nothing around them.
  void sendFrame(const SonicThermometerFrame& frame);
  // Queues tone on or off for a time (in seconds of the thermometer's clock).
  void sendTone(bool on, double seconds);

  // The next count samples. Once the queue is played out the tone stays off (noise goes on).
  std::vector<float> nextBlock(size_t count);
  // True when everything queued has been played.
  bool finished() const;
  // Samples played so far.
  uint64_t samplesPlayed() const { return sampleIndex; }

  const Settings& settings() const { return settings_; }

 private:
  struct Segment {
    bool on;
    double end;  // seconds since the start of the output
  };
  struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;
    double run(double x);
  };

  double noiseSample();

  Settings settings_;
  std::deque<Segment> segments;
  double scheduledUntil = 0;
  uint64_t sampleIndex = 0;
  double phase = 0;
  std::mt19937 random;
  std::normal_distribution<double> gaussian{0.0, 1.0};
  std::vector<Biquad> noiseFilter;
  double noiseScale = 0;
};

}  // namespace sim
