// Connection requests with a start delay: held by the central on the installed clock, then handed
// to the stack as an ordinary request.
#include <cmath>

#include "platform/bluetooth/CentralManager.h"
#include "platform/bluetooth/CentralManagerDelegate.h"
#include "platform/bluetooth/Peripheral.h"
#include "platform/dispatch/DispatchQueue.h"

namespace platform::bluetooth {

// A positive, finite delay stores a ticket under the peripheral's identifier and schedules a block
// that connects only if that ticket is still there, so a request is called off by changing the
// map, not the timer.
void CentralManager::connectPeripheral(const std::shared_ptr<Peripheral>& peripheral,
                                       const ConnectOptions& options) {
  const double delay = options.startDelay.value_or(0.0);
  if (!peripheral || !backend())
    return;
  // NaN, infinite, zero and negative delays all start at once. Erasing the entry first makes an
  // earlier block, still waiting for this peripheral, find no ticket and return.
  if (!std::isfinite(delay) || delay <= 0.0) {
    {
      std::lock_guard lock(mutex_);
      delayedConnects_.erase(peripheral->identifier());
    }
    connectPeripheral(peripheral);
    return;
  }
  uint64_t ticket = 0;
  {
    std::lock_guard lock(mutex_);
    // If tickets 1 and 2 go to the same peripheral, the map keeps 2: block 1 sees a mismatch and
    // returns, block 2 connects.
    ticket = ++nextDelayedConnect_;
    delayedConnects_[peripheral->identifier()] = ticket;
  }
  if (peripheral->state() == PeripheralState::Disconnected)
    peripheral->setState(PeripheralState::Connecting);
  // Weak captures keep a waiting block from prolonging the life of the central or the peripheral.
  std::weak_ptr<CentralManager> weak = weak_from_this();
  std::weak_ptr<Peripheral> weakPeripheral = peripheral;
  queue_->asyncAfter(delay, [weak, weakPeripheral, ticket] {
    auto self = weak.lock();
    auto p = weakPeripheral.lock();
    if (!self || !p)
      return;
    {
      std::lock_guard lock(self->mutex_);
      auto it = self->delayedConnects_.find(p->identifier());
      if (it == self->delayedConnects_.end() || it->second != ticket)
        return;  // cancelled or replaced meanwhile
      self->delayedConnects_.erase(it);
    }
    if (p->state() == PeripheralState::Connecting)
      p->setState(PeripheralState::Disconnected);
    self->connectPeripheral(p);
  });
}

// The block and this method both erase under mutex_, so only one of them gets to handle a held
// request.
bool CentralManager::dropDelayedConnect(const std::shared_ptr<Peripheral>& peripheral) {
  {
    std::lock_guard lock(mutex_);
    if (delayedConnects_.erase(peripheral->identifier()) == 0)
      return false;
  }
  peripheral->setState(PeripheralState::Disconnected);
  post([peripheral](const std::shared_ptr<CentralManager>& c) {
    if (auto d = c->delegate())
      d->centralManagerDidDisconnectPeripheral(c, peripheral, std::nullopt);
  });
  return true;
}

}  // namespace platform::bluetooth
