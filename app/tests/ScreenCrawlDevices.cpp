// The link devices the screen crawl puts in range and the recorder it holds to the microphone,
// built with the test program's simulators.
#include <memory>

#include "sim/linkdevice/JorvelLinkDevice.h"
#include "sim/linkdevice/LinkIdentifiers.h"
#include "sim/linkdevice/ProprietaryCommands.h"
#include "sim/memoryimage/MemoryImage.h"
#include "sim/radio/MakerAdvertiser.h"
#include "sim/radio/SimulatedRadio.h"
#include "tests/EcgTestSupport.h"
#include "tests/ScreenCrawl.h"

namespace screencrawl {

namespace crawldevices {

// The sample monitor (the VBP-200) in pairing mode: two users, the first with a birth date and
// readings of the day before the crawl's day and of that morning, not sent yet, as many as
// `readings`; the second with the birth date it leaves the factory with, so its number is free.
// A monitor new from its box (no readings) has both numbers free.
struct CrawlMonitor {
  // The monitor counts a user number as registered once its birth date differs from this one.
  static constexpr sim::Clock kFactoryBirthDate{1900, 1, 1};
  static constexpr sim::Clock kUserBirthDate{1980, 5, 6};
  std::shared_ptr<sim::JorvelLinkDevice> device = sim::JorvelLinkDevice::create({}, "Monitor");
  std::shared_ptr<sim::ProprietaryCommands> commands = std::make_shared<sim::ProprietaryCommands>(
      sim::ProprietaryCommands::bloodPressureMonitorLayout());
  sim::BloodPressureMonitorImage image;
  sim::MakerAdvertiser advertiser{0, 0x0200, sim::link::kCompanyIdentifier};

  CrawlMonitor(sim::SimulatedRadio& radio, int readings) {
    static const platform::Data serialPrefix{0x56, 0x42, 0x50, 0x32, 0x30, 0x30, 0x00,
                                             0x21, 0x43, 0x65, 0x87, 0xa9, 0xcb, 0xed};
    const auto productIndex = sim::ProprietaryCommands::makeProductIndex(
        serialPrefix, sim::ProprietaryCommands::ProductIndexKind::Valid);
    commands->setProductIndex(productIndex);
    image.productIndex = platform::Data(productIndex.bytes(), 11);
    image.clock = sim::Clock{2024, 3, 4, 9, 0, 0};
    image.users[0].dateOfBirth = readings > 0 ? kUserBirthDate : kFactoryBirthDate;
    image.users[1].dateOfBirth = kFactoryBirthDate;
    for (int i = 0; i < readings; ++i)
      measure(sim::Clock{2024, 3, 3 + i, 8, 15, 0}, 131 + i, 85, 64);
    write();
    device->setProprietaryCommands(commands);
    advertiser.setServiceUUIDs({sim::link::kService});
    advertiser.setNameSuffix("A1");
    advertiser.setFlags({.pairing = true});
    advertiser.apply(*device);
    radio.addDevice(device);
  }
  // A new reading of user 1, kept in the monitor's memory once written; user 1 then carries the
  // birth date the pairing gave it.
  void measure(sim::Clock time, int systolic, int diastolic, int pulse) {
    image.users[0].dateOfBirth = kUserBirthDate;
    image.users[0].measure(time, systolic, diastolic, pulse);
  }
  void write() {
    const auto built = sim::buildBloodPressureMonitor(image);
    for (const auto& [offset, bytes] : commands->placements(built.settingIndex, built.records))
      device->writeMemory(offset, bytes);
  }
  // Out of pairing mode, announcing user 1's newest reading.
  void announceNewReadings() {
    advertiser.setFlags({});
    advertiser.setLatestSequenceNumber(1, static_cast<uint16_t>(image.users[0].lastSequence));
    advertiser.apply(*device);
  }
};

// The KV-592 watch-type monitor new from its box in pairing mode: no activity or nights yet, the
// personal values and settings it leaves the factory with.
void addWatchMonitor(sim::SimulatedRadio& radio) {
  static const platform::Data serialPrefix{0x4b, 0x56, 0x35, 0x39, 0x32, 0x00, 0x00,
                                           0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde};
  auto device = sim::JorvelLinkDevice::create({}, "Watch");
  auto commands =
      std::make_shared<sim::ProprietaryCommands>(sim::ProprietaryCommands::watchMonitorLayout());
  const auto productIndex = sim::ProprietaryCommands::makeProductIndex(
      serialPrefix, sim::ProprietaryCommands::ProductIndexKind::Valid);
  commands->setProductIndex(productIndex);
  sim::Watch image;
  image.productIndex = platform::Data(productIndex.bytes(), 11);
  image.clock = sim::Clock{2024, 3, 4, 9, 0, 0};
  image.user = sim::WatchUser{};
  const auto built = sim::buildWatch(image);
  for (const auto& [offset, bytes] : commands->placements(built.settingIndex, built.records))
    device->writeMemory(offset, bytes);
  device->setProprietaryCommands(commands);
  sim::MakerAdvertiser advertiser{0, 0x0250, sim::link::kCompanyIdentifier};  // included 592
  advertiser.setServiceUUIDs({sim::link::kService});
  advertiser.setNameSuffix("C3");
  advertiser.setFlags({.pairing = true});
  advertiser.apply(*device);
  radio.addDevice(device);
}

std::shared_ptr<CrawlMonitor>& newMonitor() {
  static std::shared_ptr<CrawlMonitor> monitor;
  return monitor;
}

const bool sampleMonitorInstalled = [] {
  monitorInPairingMode() = [](sim::SimulatedRadio& radio) {
    newMonitor().reset();
    (void)CrawlMonitor(radio, 2);
  };
  newMonitorInPairingMode() = [](sim::SimulatedRadio& radio) {
    newMonitor() = std::make_shared<CrawlMonitor>(radio, 0);
  };
  newMonitorMeasures() = [] {
    if (!newMonitor())
      return false;
    newMonitor()->measure(sim::Clock{2024, 3, 4, 9, 30, 0}, 128, 82, 70);
    newMonitor()->write();
    newMonitor()->announceNewReadings();
    return true;
  };
  watchMonitorInPairingMode() = addWatchMonitor;
  recorderAtMicrophone() = [](bool held) {
    if (held)
      apptest::playRecorderTone(40);
    else
      apptest::stopRecorderTone();
  };
  return true;
}();

}  // namespace crawldevices

}  // namespace screencrawl
