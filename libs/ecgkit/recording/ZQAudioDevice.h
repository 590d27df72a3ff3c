// ZQAudioDevice: one port of the audio route, with the data source in use (a microphone of the
// handset's built-in port, for example). Lists and walks the session's inputs and the route's
// outputs; the inputs are known only while the session is active.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioSession.h"

namespace ritmova {

class ZQAudioDevice {
 public:
  using Port = platform::audio::AudioSessionPortDescription;
  using DataSource = platform::audio::AudioSessionDataSourceDescription;
  // Receives each device and a stop flag, examined after each port.
  using Block = std::function<void(const std::shared_ptr<ZQAudioDevice>&, bool* stop)>;

  ZQAudioDevice(Port port, std::optional<DataSource> dataSource)
      : port(std::move(port)), dataSource(std::move(dataSource)) {}

  Port port;
  std::optional<DataSource> dataSource;

  // The port's name, then ": " and the data source's name when there is one.
  std::string name() const;
  // "<object> { port: <port>, data source: <data source> }".
  std::string description() const;
  // Same port uid and same data-source identifier (none counts as 0).
  bool isEqual(const ZQAudioDevice& other) const;

  // The first input (output) of the current route with the session's input (output) data source;
  // nullptr when the route has none.
  static std::shared_ptr<ZQAudioDevice> currentInputDevice();
  static std::shared_ptr<ZQAudioDevice> currentOutputDevice();
  static std::vector<std::shared_ptr<ZQAudioDevice>> inputDevices();
  static std::vector<std::shared_ptr<ZQAudioDevice>> outputDevices();
  // One device per data source of each available input port (the port alone when it has none).
  // Logs and delivers nothing while the session reports no inputs.
  static void enumerateInputDevicesUsingBlock(const Block& block);
  static void enumerateOutputDevicesUsingBlock(const Block& block);
};

}  // namespace ritmova
