/*
 * Encodes thermometer readings as bits, schedules them as timed tone pulses and renders the
 * schedule as audio with optional noise. sendBurst calls sendFrame, which turns the output of
 * frameBits into on and off segments through sendTone. nextBlock then consumes those segments as
 * sampleIndex advances. Segments store absolute end times on the same clock that sampleIndex
 * counts, so sending and rendering can be interleaved freely. The constructor prepares the noise
 * filter and its gain once, and the filter, phase and random state carry over from block to block.
 */
#include "sim/audio/SonicThermometerTransmitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sim {

namespace sonictransmitter {

struct FieldSpec {
  unsigned value;
  int width;
};

// Second-order sections of a fourth-order Butterworth response.
constexpr double BUTTERWORTH4_Q[] = {0.54119610014619698, 1.3065629648763766};

}  // namespace sonictransmitter

double SonicThermometerTransmitter::Biquad::run(double x) {
  double y = b0 * x + z1;
  // z1 needs the previous z2, so it has to be updated before z2 is overwritten.
  z1 = b1 * x - a1 * y + z2;
  z2 = b2 * x - a2 * y;
  return y;
}

SonicThermometerTransmitter::SonicThermometerTransmitter(Settings settings)
    : settings_(settings), random(settings.noiseSeed) {
  const double fs = settings_.sampleRate * settings_.sampleRateFactor;
  // Builds one second-order section with its corner at f0. Dividing by a0 here lets run work
  // without that coefficient; high-pass and low-pass differ only in the b terms.
  auto section = [fs](double f0, double q, bool highPass) {
    const double w0 = 2 * std::numbers::pi * f0 / fs;
    const double c = std::cos(w0);
    const double alpha = std::sin(w0) / (2 * q);
    const double a0 = 1 + alpha;
    const double edge = highPass ? (1 + c) / 2 : (1 - c) / 2;
    const double middle = highPass ? -(1 + c) : 1 - c;
    return Biquad{edge / a0, middle / a0, edge / a0, -2 * c / a0, (1 - alpha) / a0};
  };
  for (double q : sonictransmitter::BUTTERWORTH4_Q)
    noiseFilter.push_back(section(settings_.noiseLowHz, q, true));
  for (double q : sonictransmitter::BUTTERWORTH4_Q)
    noiseFilter.push_back(section(settings_.noiseHighHz, q, false));
  // The filter's noise gain from its impulse response, so the RMS comes out as asked.
  std::vector<Biquad> probe = noiseFilter;
  double energy = 0;
  for (int n = 0; n < 16384; ++n) {
    double v = n == 0 ? 1.0 : 0.0;
    for (auto& s : probe)
      v = s.run(v);
    // The sum of squares is the factor by which the filter changes the power of white noise. An
    // energy of 0.25 halves the RMS, so noiseScale becomes twice noiseRms. A noiseRms of 0 gives a
    // scale of 0, which switches the noise off in nextBlock.
    energy += v * v;
  }
  noiseScale = energy > 0 ? settings_.noiseRms / std::sqrt(energy) : 0;
}

std::vector<uint8_t> SonicThermometerTransmitter::dataBytes(const SonicThermometerFrame& frame) {
  const sonictransmitter::FieldSpec fields[] = {
      {frame.version, 3},  {frame.command, 2}, {frame.model, 10},
      {frame.sequence, 8}, {frame.unit, 1},    {frame.bodyTemp, 16},
  };
  // The widths add up to 40 bits, exactly five bytes. The default frame packs to 08 04 00 8E 94 in
  // hexadecimal, the last two bytes being 36500.
  uint64_t data = 0;
  for (const auto& field : fields)
    data = (data << field.width) | (field.value & ((1u << field.width) - 1));
  std::vector<uint8_t> bytes(5);
  for (int i = 0; i < 5; ++i)
    bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(data >> (8 * (4 - i)));
  return bytes;
}

// The register shifts right, so its lowest bit decides whether the polynomial is applied. Empty
// input gives 0, the complement of the starting value.
uint16_t SonicThermometerTransmitter::crcRegister(const std::vector<uint8_t>& bytes) {
  uint16_t reg = 0xFFFF;
  for (uint8_t byte : bytes) {
    reg ^= byte;
    for (int k = 0; k < 8; ++k)
      reg =
          (reg & 1) ? static_cast<uint16_t>((reg >> 1) ^ 0xA6BC) : static_cast<uint16_t>(reg >> 1);
  }
  return static_cast<uint16_t>(~reg);
}

uint16_t SonicThermometerTransmitter::crcField(const std::vector<uint8_t>& bytes) {
  const uint16_t reg = crcRegister(bytes);
  // frameBits sends the highest bit first, so the bytes are swapped to put the register's low byte
  // in front: 0x95E3 becomes 0xE395.
  return static_cast<uint16_t>((reg << 8) | (reg >> 8));
}

std::vector<uint8_t> SonicThermometerTransmitter::frameBits(const SonicThermometerFrame& frame,
                                                            uint8_t whitening) {
  const std::vector<uint8_t> data = dataBytes(frame);
  std::vector<uint8_t> bits;
  for (int p = 0; p < 40; ++p) {
    // The pattern repeats for each byte, highest bit first: a data byte of 0x08 under the pattern
    // 0x4B goes out as 0x43.
    const int bit = (data[static_cast<size_t>(p / 8)] >> (7 - p % 8)) & 1;
    const int mask = (whitening >> (7 - p % 8)) & 1;
    bits.push_back(static_cast<uint8_t>(bit ^ mask));
  }
  // The CRC covers the data before whitening. A value set in the frame replaces it unchecked, so a
  // frame with a wrong CRC can be sent.
  const uint16_t crc = frame.crcField.value_or(crcField(data));
  for (int k = 15; k >= 0; --k)
    bits.push_back(static_cast<uint8_t>((crc >> k) & 1));
  return bits;
}

// A sine's RMS is its peak divided by the square root of 2: an amplitude of 0.2 at 20 dB asks for
// a noise RMS of about 0.0141.
double SonicThermometerTransmitter::noiseRmsForSnr(double amplitude, double snrDb) {
  return amplitude / std::sqrt(2.0) / std::pow(10.0, snrDb / 20);
}

void SonicThermometerTransmitter::sendTone(bool on, double seconds) {
  const double now =
      static_cast<double>(sampleIndex) / (settings_.sampleRate * settings_.sampleRateFactor);
  // New segments follow the queued ones, or start now if the queue has run out; otherwise they
  // could end in the past and be dropped unheard. Negative durations count as zero, so end times
  // never go backwards.
  const double start = std::max(scheduledUntil, now);
  scheduledUntil = start + std::max(seconds, 0.0);
  segments.push_back(Segment{on, scheduledUntil});
}

void SonicThermometerTransmitter::sendFrame(const SonicThermometerFrame& frame) {
  // The factor stretches pulses and the gaps after them, while the silences added by sendBurst
  // keep their length. At a factor of 1 and default settings, a '0' takes 8 ms and a '1' takes 14
  // ms.
  const double k = settings_.timingFactor;
  sendTone(true, settings_.sofSeconds * k);
  sendTone(false, settings_.gapSeconds * k);
  for (uint8_t bit : frameBits(frame, settings_.whitening)) {
    sendTone(true, (bit ? settings_.oneOnSeconds : settings_.zeroOnSeconds) * k);
    sendTone(false, settings_.gapSeconds * k);
  }
}

void SonicThermometerTransmitter::sendBurst(const SonicThermometerFrame& frame) {
  sendTone(false, settings_.silenceSeconds);
  for (int r = 0; r < settings_.repeatsPerBurst; ++r) {
    if (r > 0)
      sendTone(false, settings_.repeatGapSeconds);
    sendFrame(frame);
  }
  sendTone(false, settings_.silenceSeconds);
}

// Also true before anything has been queued, since both times are then 0.
bool SonicThermometerTransmitter::finished() const {
  const double now =
      static_cast<double>(sampleIndex) / (settings_.sampleRate * settings_.sampleRateFactor);
  return now >= scheduledUntil;
}

double SonicThermometerTransmitter::noiseSample() {
  // The filter is linear, so scaling its input has the same effect on the RMS as scaling its
  // output.
  double v = gaussian(random) * noiseScale;
  for (auto& s : noiseFilter)
    v = s.run(v);
  return v;
}

std::vector<float> SonicThermometerTransmitter::nextBlock(size_t count) {
  const double fs = settings_.sampleRate * settings_.sampleRateFactor;
  const double step = 2 * std::numbers::pi * settings_.carrierHz / fs;
  std::vector<float> block(count);
  for (size_t i = 0; i < count; ++i, ++sampleIndex) {
    const double t = static_cast<double>(sampleIndex) / fs;
    // A loop rather than a single test, because several segments can end by the same sample, among
    // them the zero-length ones from a repeat gap of 0.
    while (!segments.empty() && t >= segments.front().end)
      segments.pop_front();
    const bool on = !segments.empty() && segments.front().on;
    double v = on ? settings_.amplitude * std::sin(phase) : 0.0;
    // The phase also advances while the tone is off, so every pulse is cut from one continuous
    // carrier.
    phase = std::fmod(phase + step, 2 * std::numbers::pi);
    // Noise is drawn whether the tone is on or off, which keeps the random sequence independent of
    // what is queued.
    if (noiseScale > 0)
      v += noiseSample();
    block[i] = static_cast<float>(v);
  }
  return block;
}

}  // namespace sim
