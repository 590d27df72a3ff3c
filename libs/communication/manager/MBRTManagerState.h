// The class-level state of MBRTManager, shared by its source files: made by initialize, kept for
// the life of the process (tests reset it).
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "access/ZKMBleManager.h"

namespace platform {
class DispatchQueue;
}

namespace velmo {

class MBRTAutoBooter;
class MBRTManagerCallback;
class MBRTScanCallback;
class BluetoothStateChangeCallback;

struct MBRTManagerState {
  std::recursive_mutex classLock;
  std::shared_ptr<MBRTManagerCallback> callback;
  std::shared_ptr<platform::DispatchQueue> handlerQueue;
  bool initialized = false;
  // Scan callbacks and their listeners, in order of addition.
  std::recursive_mutex listLock;
  std::vector<std::pair<std::shared_ptr<MBRTScanCallback>, ZKMBleManager::ScanListener>> scans;
  // Device UID -> the listener of its monitor scan.
  std::map<std::string, ZKMBleManager::ScanListener> monitorListeners;
  std::shared_ptr<MBRTAutoBooter> autoBooter;
  std::shared_ptr<BluetoothStateChangeCallback> stateCallback;

  static MBRTManagerState& get();
};

}  // namespace velmo
