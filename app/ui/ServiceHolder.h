// ServiceHolder<Service>: the holder side of a service seam. A seam's interface derives from it and
// names itself in `static constexpr const char* serviceName`; the composition root installs the
// app's answers with install(), and shared() hands them out, or throws MissingServiceError naming
// the seam while nobody installed them.
#pragma once

#include <memory>
#include <utility>

#include "base/MissingService.h"

namespace vantaline {

template <class Service>
class ServiceHolder {
 public:
  static void install(std::shared_ptr<Service> services) { installed() = std::move(services); }
  static std::shared_ptr<Service> shared() {
    return requireService(installed(), Service::serviceName);
  }

 private:
  static std::shared_ptr<Service>& installed() {
    static std::shared_ptr<Service> services;
    return services;
  }
};

}  // namespace vantaline
