#include "platform/app/CellularProvider.h"

#include <mutex>

#include "platform/testing/Reset.h"

namespace platform {

namespace cellularprovider {
std::mutex lock;
std::optional<CellularProvider::Carrier>& stored() {
  static auto* carrier = [] {
    auto* made = new std::optional<CellularProvider::Carrier>();
    testing::registerReset("platform.CellularProvider", [] {
      std::lock_guard guard(lock);
      stored().reset();
    });
    return made;
  }();
  return *carrier;
}
}  // namespace cellularprovider

std::optional<CellularProvider::Carrier> CellularProvider::subscriberCellularProvider() {
  auto& carrier = cellularprovider::stored();
  std::lock_guard guard(cellularprovider::lock);
  return carrier;
}

void CellularProvider::setSubscriberCellularProvider(std::optional<Carrier> carrier) {
  auto& stored = cellularprovider::stored();
  std::lock_guard guard(cellularprovider::lock);
  stored = std::move(carrier);
}

}  // namespace platform
