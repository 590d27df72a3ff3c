// VitalSelectedUserId: what every device vital-data model offers: the device user number of the
// reading, `userId`, readable and writable, so that the transfer parser can set it on any model.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>

namespace vantaline {

template <typename T>
concept VitalSelectedUserId = requires(T& model) {
  { model.userId } -> std::same_as<std::optional<int64_t>&>;
};

}  // namespace vantaline
