/*
 * Turns the audio session's ports into device objects, each pairing a port with at most one data
 * source. Listing and walking share one path: the list methods collect what the enumerate methods
 * deliver, and these pass their ports to enumeratePorts. Inputs come from the session's available
 * inputs, outputs only from the current route. Each call builds new objects from the session's
 * state at that moment, and nothing is cached.
 */
#include "recording/ZQAudioDevice.h"

#include <cstdio>

#include "recording/ZQLog.h"

namespace ritmova {

using platform::audio::AudioSession;

namespace zq_audio_device_detail {

std::string portText(const ZQAudioDevice::Port& port) {
  return "<Port: " + port.portType + " \"" + port.portName + "\" " + port.uid + ">";
}

std::string dataSourceText(const std::optional<ZQAudioDevice::DataSource>& source) {
  if (!source)
    return "(null)";
  return "<DataSource: " + std::to_string(source->dataSourceID) + " \"" + source->dataSourceName +
         "\">";
}

// Expands each port into one device per data source, or a single device without one. The stop flag
// is read between ports only: if a port has three sources and the block sets stop on the first,
// the other two are still delivered and the next port is not.
void enumeratePorts(const std::vector<ZQAudioDevice::Port>& ports,
                    const ZQAudioDevice::Block& block) {
  bool stop = false;
  for (const auto& port : ports) {
    if (port.dataSources.empty()) {
      block(std::make_shared<ZQAudioDevice>(port, std::nullopt), &stop);
    } else {
      for (const auto& source : port.dataSources)
        block(std::make_shared<ZQAudioDevice>(port, source), &stop);
    }
    if (stop)
      break;
  }
}

}  // namespace zq_audio_device_detail

std::string ZQAudioDevice::name() const {
  std::string text = port.portName;
  if (dataSource)
    text += ": " + dataSource->dataSourceName;
  return text;
}

std::string ZQAudioDevice::description() const {
  char self[64];
  std::snprintf(self, sizeof self, "<ZQAudioDevice: %p>", static_cast<const void*>(this));
  return std::string(self) + " { port: " + zq_audio_device_detail::portText(port) +
         ", data source: " + zq_audio_device_detail::dataSourceText(dataSource) + " }";
}

// Devices are created anew on every query, so two objects for the same microphone differ as
// pointers but match here. Names and port types play no part.
bool ZQAudioDevice::isEqual(const ZQAudioDevice& other) const {
  const int64_t mine = dataSource ? dataSource->dataSourceID : 0;
  const int64_t theirs = other.dataSource ? other.dataSource->dataSourceID : 0;
  return port.uid == other.port.uid && mine == theirs;
}

std::shared_ptr<ZQAudioDevice> ZQAudioDevice::currentInputDevice() {
  auto& session = AudioSession::sharedInstance();
  const auto route = session.currentRoute();
  if (route.inputs.empty())
    return nullptr;
  return std::make_shared<ZQAudioDevice>(route.inputs.front(), session.inputDataSource());
}

std::shared_ptr<ZQAudioDevice> ZQAudioDevice::currentOutputDevice() {
  auto& session = AudioSession::sharedInstance();
  const auto route = session.currentRoute();
  if (route.outputs.empty())
    return nullptr;
  return std::make_shared<ZQAudioDevice>(route.outputs.front(), session.outputDataSource());
}

std::vector<std::shared_ptr<ZQAudioDevice>> ZQAudioDevice::inputDevices() {
  std::vector<std::shared_ptr<ZQAudioDevice>> out;
  enumerateInputDevicesUsingBlock(
      [&](const std::shared_ptr<ZQAudioDevice>& d, bool*) { out.push_back(d); });
  return out;
}

std::vector<std::shared_ptr<ZQAudioDevice>> ZQAudioDevice::outputDevices() {
  std::vector<std::shared_ptr<ZQAudioDevice>> out;
  enumerateOutputDevicesUsingBlock(
      [&](const std::shared_ptr<ZQAudioDevice>& d, bool*) { out.push_back(d); });
  return out;
}

void ZQAudioDevice::enumerateInputDevicesUsingBlock(const Block& block) {
  if (!block)
    return;
  const auto inputs = AudioSession::sharedInstance().availableInputs();
  // A missing list differs from an empty one: only the missing list is logged, though
  // inputDevices() returns an empty vector for both.
  if (!inputs) {
    zqLog(
        "Audio session is not active! In order to enumerate the audio devices you must set the "
        "category and set active the audio session before calling this function.");
    return;
  }
  zq_audio_device_detail::enumeratePorts(*inputs, block);
}

void ZQAudioDevice::enumerateOutputDevicesUsingBlock(const Block& block) {
  if (!block)
    return;
  // Outputs that exist but are not in use do not appear, and an empty route delivers nothing
  // without a log line.
  zq_audio_device_detail::enumeratePorts(AudioSession::sharedInstance().currentRoute().outputs,
                                         block);
}

}  // namespace ritmova
