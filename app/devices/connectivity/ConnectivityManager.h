// ConnectivityManager: drives the device library for the app. So far it holds the vital data of
// the running transfer and the parser that decodes it, the device-definition archive's manager
// and the flags of a transfer request.
#pragma once

#include <memory>
#include <mutex>
#include <optional>

#include "devices/connectivity/VitalDataParser.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class ConnectedDevice;
class DeviceDefinitionFileManager;

class ConnectivityManager {
 public:
  static ConnectivityManager& shared();
  ConnectivityManager();
  ~ConnectivityManager();

  platform::Dictionary vitalDataDict;
  // The manager's parser, created on first use.
  VitalDataParser& vitalDataParser();

  // The transfer was asked for by the user.
  bool isManualSync = false;
  // Read all stored records rather than only unsent ones.
  bool readAllData = false;

  // Created at the first read, which unpacks the device-definition archive; kept for the life of
  // the manager.
  DeviceDefinitionFileManager& deviceDefinitionFileManager();

  // A request to transfer from the registered devices, or from the given one. So far it only
  // takes over the request's flags.
  void startDataTransfer(bool isManualSync,
                         const std::optional<ConnectedDevice>& device,
                         bool readAllData,
                         bool isAutoConnect);

 private:
  std::unique_ptr<VitalDataParser> parser_;
  std::mutex definitionFilesMutex_;
  std::unique_ptr<DeviceDefinitionFileManager> deviceDefinitionFileManager_;
};

}  // namespace vantaline
