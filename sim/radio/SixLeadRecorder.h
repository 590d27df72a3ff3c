// SixLeadRecorder: a simulated six-lead ECG recorder. It offers the maker's ECG service (a command
// characteristic that takes ASCII commands and notifies one status byte, and an ECG
// characteristic that notifies 16-bit sample words), Battery (180F: level 2A19, read and notify)
// and Device Information (180A: model, serial, firmware, hardware, software, manufacturer), and
// advertises the ECG service under its name.
//
// Commands: "K" + 16 hex digits unlocks it when they are the first 16 of the SHA-256 (lower-case
// hex) of the access word and the name; the access word is the same run-time setting the kit
// reads (VANTALINE_QUILLON_ACCESS_WORD, or quillonAccessWord in the sandbox's ritmova.settings).
// "M1" to "M4" choose the stream mode (single or six leads, 300 or 600 Hz), as does the explicit
// "C1|C2 S300|S600 ..." form; each command is answered with status 1, a wrong key with status 2,
// an unknown text with 3, a mode before the key with 5. Once a mode is set and the ECG
// characteristic is subscribed it streams: 30 sample instants per notification, from a synthetic
// ECG (lead I, and lead II at 1.5 times lead I); each word holds the sample in microvolts in its
// upper 14 bits and the lead's contact status in its lowest two.
//
// Knobs: the status byte of the next answers, empty notifications on the command characteristic,
// write error 5 (insufficient authentication) on commands, no ECG service, the contact status of
// each lead, and the waveform: a synthetic ECG of sim/ecg (with its noise, such as mains hum from
// a given second) that the next stream plays from its start. A dropped link comes from
// SimulatedDevice::dropLink.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/ecg/SyntheticEcg.h"
#include "sim/radio/SimulatedDevice.h"

namespace sim {

class SixLeadRecorder : public SimulatedDevice {
 public:
  static inline const BluetoothUUID EcgService =
      BluetoothUUID::parse("7A6F0001-4C2B-4F6A-9D3E-5B8C1A2F0E72");
  static inline const BluetoothUUID CommandCharacteristic =
      BluetoothUUID::parse("7A6F0002-4C2B-4F6A-9D3E-5B8C1A2F0E72");
  static inline const BluetoothUUID EcgCharacteristic =
      BluetoothUUID::parse("7A6F0003-4C2B-4F6A-9D3E-5B8C1A2F0E72");
  static inline const BluetoothUUID BatteryService{0x180F};
  static inline const BluetoothUUID BatteryLevel{0x2A19};
  static inline const BluetoothUUID DeviceInformationService{0x180A};

  struct Info {
    std::string modelNumber = "QL-6";
    std::string serialNumber = "A1";
    std::string firmwareRevision = "2.1";
    std::string hardwareRevision = "3";
    std::string softwareRevision = "1.0";
    std::string manufacturerName = "Ritmova";
    uint8_t batteryLevel = 87;
  };

  static std::shared_ptr<SixLeadRecorder> create(std::string name = "QL6-0001");
  static std::shared_ptr<SixLeadRecorder> create(std::string name,
                                                 Info info,
                                                 bool withEcgService = true);
  SixLeadRecorder(std::string name, Info info, bool withEcgService);

  // The command a central must send to unlock this recorder.
  std::string expectedAccessKey() const;

  // Knobs.
  // The status byte of the next `count` answers, whatever the command.
  void answerWithStatus(uint8_t status, int count = 1);
  // The next `count` command answers are notifications without bytes.
  void sendEmptyAnswers(int count = 1);
  // The next `count` command writes fail with attribute error 5.
  void failCommandWrites(int count = 1);
  // 0 on, 1 off, 2 saturated, 3 initialising.
  void setContactStatus(uint8_t leadI, uint8_t leadII);
  // Lead I from that synthetic recording (made at 600 Hz, noise and all; lead II at 1.5 times
  // it), played from its start when the next stream starts and repeated when it runs out.
  void setWaveform(sim::ecg::SyntheticEcgSpec spec);

  // What it was told.
  std::vector<std::string> commands() const;
  bool unlocked() const;
  int mode() const;
  // Sample instants streamed so far.
  uint64_t instantsSent() const;

 protected:
  GattResponse write(GattCharacteristic& characteristic,
                     const Data& value,
                     platform::bluetooth::WriteType type) override;
  void didSetNotify(GattCharacteristic& characteristic, bool enabled) override;
  void didDisconnect() override;

 private:
  void answer(uint8_t status);
  void startStreaming();
  void sendPacket(uint64_t stream);
  uint8_t statusFor(const std::string& command);

  Info info_;
  bool withEcgService_;
  std::vector<std::string> commands_;
  bool unlocked_ = false;
  int mode_ = 0;
  std::optional<uint8_t> forcedStatus_;
  int forcedCount_ = 0;
  int emptyAnswers_ = 0;
  int failedWrites_ = 0;
  uint8_t contact_[2] = {0, 0};
  std::vector<double> waveform_;  // millivolts at 600 Hz
  bool rewindOnStream_ = false;
  uint64_t position_ = 0;
  uint64_t sent_ = 0;
  uint64_t stream_ = 0;  // a new subscription or a lost link ends an earlier stream
};

}  // namespace sim
