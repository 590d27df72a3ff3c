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
// two readings of the day before the crawl's day and of that morning, not sent yet.
void addSampleMonitor(sim::SimulatedRadio& radio) {
  static const platform::Data serialPrefix{0x56, 0x42, 0x50, 0x32, 0x30, 0x30, 0x00,
                                           0x21, 0x43, 0x65, 0x87, 0xa9, 0xcb, 0xed};
  auto device = sim::JorvelLinkDevice::create({}, "Monitor");
  auto commands = std::make_shared<sim::ProprietaryCommands>(
      sim::ProprietaryCommands::bloodPressureMonitorLayout());
  const auto productIndex = sim::ProprietaryCommands::makeProductIndex(
      serialPrefix, sim::ProprietaryCommands::ProductIndexKind::Valid);
  commands->setProductIndex(productIndex);
  sim::BloodPressureMonitorImage image;
  image.productIndex = platform::Data(productIndex.bytes(), 11);
  image.clock = sim::Clock{2024, 3, 4, 9, 0, 0};
  image.users[0].dateOfBirth = sim::Clock{1980, 5, 6};
  for (int i = 0; i < 2; ++i) {
    sim::BloodPressureImageReading reading;
    reading.time = sim::Clock{2024, 3, 3 + i, 8, 15, 0};
    reading.systolic = 131 + i;
    reading.diastolic = 85;
    reading.pulse = 64;
    reading.sequence = i + 1;
    image.users[0].readings.push_back(reading);
  }
  image.users[0].lastSequence = 2;
  image.users[0].unsent = 2;
  const auto built = sim::buildBloodPressureMonitor(image);
  for (const auto& [offset, bytes] : commands->placements(built.settingIndex, built.records))
    device->writeMemory(offset, bytes);
  device->setProprietaryCommands(commands);
  sim::MakerAdvertiser advertiser(0, 0x0200, sim::link::kCompanyIdentifier);
  advertiser.setServiceUUIDs({sim::link::kService});
  advertiser.setNameSuffix("A1");
  advertiser.setFlags({.pairing = true});
  advertiser.apply(*device);
  radio.addDevice(device);
}

const bool sampleMonitorInstalled = [] {
  monitorInPairingMode() = addSampleMonitor;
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
