// DashboardAccountServices: what the dashboard asks of the account settings, which sit beside it:
// the deletion of the user's cloud data that a non-cloud choice left pending. The composition
// root installs the app's answer; a holder without one fails (MissingServiceError).
#pragma once

#include <functional>
#include <memory>

#include "platform/foundation/Value.h"
#include "ui/ServiceHolder.h"

namespace vantaline {

class DashboardAccountServices : public ServiceHolder<DashboardAccountServices> {
 public:
  static constexpr const char* serviceName = "DashboardAccountServices";

  using Answer = std::function<void(const platform::Dictionary&)>;

  virtual ~DashboardAccountServices() = default;

  // Asks the web service to delete the signed-in user's cloud data; the answer (the response
  // dictionary, "success" true when it was deleted) comes once, on the main queue.
  virtual void deleteCloudUserData(Answer completion) = 0;
};

}  // namespace vantaline
