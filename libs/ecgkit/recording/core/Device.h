// The recording devices: one object per kind of ECG recorder. Each holds the recording settings
// that suit its recorder and turns the recorder's raw input into frames for its receiver (the
// monitor, set when capturing starts). Three kinds demodulate FM tones from the microphone: the
// single-lead recorder, the blood-pressure monitor's recorder (both one 19000 Hz carrier, 300 Hz)
// and the dual-lead recorder (21000 Hz for lead I, 19000 Hz for lead II, always demodulated at
// 48000 Hz, 600 Hz out). The six-lead recorder delivers 16-bit sample words over Bluetooth.
// Input that arrives while no receiver is set is dropped. One thread; nothing allocates per
// sample.
#pragma once

#include <cstdint>
#include <vector>

#include "recording/core/AudioRecordingDevice.h"
#include "recording/core/FMDemod.h"
#include "recording/core/RecordingInterfaces.h"

namespace ritmova::zq {

class Device {
 public:
  virtual ~Device() = default;

  RecordingSettings settings;
  ECGDataReceiver* receiver = nullptr;  // not owned
};

class AudioDataReceiver {
 public:
  virtual ~AudioDataReceiver() = default;
  // Samples in -1...1.
  virtual void ReceiveAudioSamples(const std::vector<float>& samples) = 0;
};

class PulsorMobileDevice : public Device, public AudioDataReceiver {
 public:
  PulsorMobileDevice(AudioRecordingDevice device, int audioSampleRate);
  void ReceiveAudioSamples(const std::vector<float>& samples) override;
  const FMDemod& demodulator() const { return demod_; }

 private:
  FMDemod demod_;
};

class TessaroOneDevice : public PulsorMobileDevice {
 public:
  using PulsorMobileDevice::PulsorMobileDevice;
};

class DorvanDevice : public Device, public AudioDataReceiver {
 public:
  DorvanDevice(AudioRecordingDevice device, int audioSampleRate);
  void ReceiveAudioSamples(const std::vector<float>& samples) override;
  const FMDemod& leadIDemodulator() const { return lead_i_demod_; }
  const FMDemod& leadIIDemodulator() const { return lead_ii_demod_; }

 private:
  FMDemod lead_i_demod_;
  FMDemod lead_ii_demod_;
};

class QuillonDevice : public Device, public AudioDataReceiver {
 public:
  enum class ECGMode : int32_t {
    SingleLead300 = 1,
    SixLead300 = 2,
    SingleLead600 = 3,
    SixLead600 = 4,
  };

  // A mode outside the table records as SingleLead300 but is kept as given.
  QuillonDevice(ECGMode mode, int audioSampleRate);

  // Each word: a 14-bit signed sample in its upper bits (the recording's units are twice it) and
  // a 2-bit status (0 On, 1 Off, 2 saturated: On until more than 80 ms in a row, 3 Initializing).
  // Six-lead modes take the words in pairs, lead I first.
  void ReceiveData(const std::vector<uint16_t>& words);
  bool dual_lead() const { return mode_ == ECGMode::SixLead300 || mode_ == ECGMode::SixLead600; }
  bool saturation_threshold_exceeded() const { return saturation_count_ > saturation_limit_; }
  // The RSSI as 0...100: -100 dBm and below 0, -40 dBm and above 100, linear between; no number 0.
  unsigned int signal_strength() const;
  void UpdateRSSI(float rssi) { rssi_ = rssi; }
  // Ends a recording as contact loss: one frame without samples, strength 0.
  void DeviceDisconnected();
  // The microphone's samples (voice recording) go straight to the receiver.
  void ReceiveAudioSamples(const std::vector<float>& samples) override;

 private:
  LeadState decodeState(int status) const;

  ECGMode mode_;
  float rssi_ = 0.0f;
  int saturation_limit_;
  int saturation_count_ = 0;
};

}  // namespace ritmova::zq
