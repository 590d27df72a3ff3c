// Geocoder: the system's reverse geocoding, which turns a location into places. On this platform
// the answers come from an answerer the program (a test) installs; with none, every request is
// answered with a network error. Each answer reaches its completion on the main queue, either a
// list of places (possibly empty), an error, or neither.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"

namespace platform::location {

// A point on the earth, in degrees.
struct Location {
  double latitude = 0;
  double longitude = 0;

  friend bool operator==(const Location&, const Location&) = default;
};

// A place a location lies in; only the postal code is known here.
struct Placemark {
  std::optional<std::string> postalCode;
};

class Geocoder {
 public:
  using Completion = std::function<void(const std::optional<std::vector<Placemark>>& places,
                                        const std::optional<Error>& error)>;
  // Answers one request; it may call the completion at once or keep it for later.
  using Answerer = std::function<void(const Location& location, Completion completion)>;

  void reverseGeocodeLocation(const Location& location, Completion completion);

  // Installs the answerer for requests from now on; nullptr removes it, as resetAll() does.
  static void installAnswerer(Answerer answerer);
};

}  // namespace platform::location
