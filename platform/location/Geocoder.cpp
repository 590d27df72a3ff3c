/*
 * Forwards each geocoding request to the installed answerer and brings its answer back to the main
 * queue. The answerer is shared by the whole process under a mutex, and a request uses the one
 * installed when it starts.
 */
#include "platform/location/Geocoder.h"

#include <memory>
#include <mutex>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/testing/Reset.h"

namespace platform::location {

namespace geocoderstate {

struct InstalledAnswerer {
  std::mutex mutex;
  Geocoder::Answerer answerer;
};

InstalledAnswerer& installedAnswerer() {
  static auto* installed = [] {
    auto* made = new InstalledAnswerer;
    testing::registerReset("platform.location.geocoder", [made] {
      std::lock_guard lock(made->mutex);
      made->answerer = nullptr;
    });
    return made;
  }();
  return *installed;
}

// The error the platform reports when it cannot reach its geocoding service.
constexpr const char* kGeocoderErrorDomain = "kCLErrorDomain";
constexpr int64_t kGeocoderNetworkError = 2;

}  // namespace geocoderstate

void Geocoder::installAnswerer(Answerer answerer) {
  auto& installed = geocoderstate::installedAnswerer();
  std::lock_guard lock(installed.mutex);
  installed.answerer = std::move(answerer);
}

void Geocoder::reverseGeocodeLocation(const Location& location, Completion completion) {
  Answerer answerer;
  {
    auto& installed = geocoderstate::installedAnswerer();
    std::lock_guard lock(installed.mutex);
    // Copied so that it is called without the lock; an answerer may then install another one
    // without deadlock.
    answerer = installed.answerer;
  }
  // Every answer reaches the completion on the main queue, once.
  auto shared = std::make_shared<Completion>(std::move(completion));
  // Copies of this callback share one completion, so a second answer finds it empty and is
  // dropped. It is touched only in blocks on the main queue, which run one at a time, so it needs
  // no lock.
  Completion onMain = [shared](const std::optional<std::vector<Placemark>>& places,
                               const std::optional<Error>& error) {
    DispatchQueue::main()->async([shared, places, error] {
      if (*shared) {
        // Emptied before the call, so the completion counts as used even while it is running.
        auto call = std::move(*shared);
        *shared = nullptr;
        call(places, error);
      }
    });
  };
  if (!answerer) {
    onMain(std::nullopt,
           Error(geocoderstate::kGeocoderErrorDomain, geocoderstate::kGeocoderNetworkError));
    return;
  }
  answerer(location, std::move(onMain));
}

}  // namespace platform::location
