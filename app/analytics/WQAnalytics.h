// WQAnalytics: the app's analytics. The product-analytics client here is a recording one: it keeps
// the project token it was started with and sends nothing.
#pragma once

#include <mutex>
#include <optional>
#include <string>

namespace vantaline {

class WQAnalytics {
 public:
  static WQAnalytics& shared();

  // When the build settings enable the analytics service, starts it with the key of the selected
  // region's analytics section; a region without one signs a signed-in user out
  // (WebService::forceLogoutIfLoggedIn) and starts with the default section's empty key.
  static void configure();

  // The key the service was last started with; none before the first start.
  std::optional<std::string> startedKey() const;
  // How many times the service was started.
  int startCount() const;

 private:
  void start(const std::string& key);
  void reset();

  mutable std::mutex mutex_;
  std::optional<std::string> startedKey_;
  int startCount_ = 0;
};

}  // namespace vantaline
