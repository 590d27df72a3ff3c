/*
 * Holds the process-wide stack behind a mutex and hands out shared copies, so replacing or
 * removing it leaves a copy already handed out alive.
 */
#include "platform/bluetooth/BluetoothBackend.h"

#include <mutex>

#include "platform/testing/Reset.h"

namespace platform::bluetooth {

namespace {
struct Installed {
  std::mutex mutex;
  std::shared_ptr<BluetoothBackend> backend;
};

Installed& installedBackend() {
  // Made once, on first use, and not deleted, so the registered reset can keep the raw pointer for
  // the life of the process.
  static auto* installed = [] {
    auto* i = new Installed;
    testing::registerReset("platform.bluetooth.backend", [i] {
      std::lock_guard lock(i->mutex);
      i->backend.reset();
    });
    return i;
  }();
  return *installed;
}
}  // namespace

std::shared_ptr<BluetoothBackend> BluetoothBackend::installed() {
  auto& i = installedBackend();
  std::lock_guard lock(i.mutex);
  return i.backend;
}

void BluetoothBackend::install(std::shared_ptr<BluetoothBackend> backend) {
  auto& i = installedBackend();
  std::lock_guard lock(i.mutex);
  i.backend = std::move(backend);
}

}  // namespace platform::bluetooth
