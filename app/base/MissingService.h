// MissingServiceError: what a service holder throws when it is asked for a service that was never
// installed. Every service a subsystem asks of another is built by the composition root
// (installServices); a holder has no stand-in of its own, so a service left out is a
// clear error at the app's start rather than a silent answer.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace vantaline {

class MissingServiceError : public std::logic_error {
 public:
  explicit MissingServiceError(const std::string& service)
      : std::logic_error(service +
                         " is not installed: the composition root installs it at start "
                         "(installServices)"),
        service_(service) {}
  const std::string& service() const { return service_; }

 private:
  std::string service_;
};

// The installed service, or MissingServiceError naming it.
template <class Service>
std::shared_ptr<Service> requireService(std::shared_ptr<Service> installed,
                                        const std::string& name) {
  if (!installed)
    throw MissingServiceError(name);
  return installed;
}

}  // namespace vantaline
