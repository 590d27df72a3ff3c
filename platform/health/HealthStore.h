// HealthStore: the phone's health store, held in memory. It keeps quantity samples of body mass,
// body-mass index and body-fat percentage (a value in the type's unit, start and end times, a
// metadata dictionary) for the whole process: every HealthStore object sees the same samples.
// Whether health data is available at all and whether the user allowed this app to share (write)
// each type are settings of the store; a save or delete of a type whose sharing is not authorised,
// or while health data is unavailable, fails with an error and changes nothing.
//
// Saves, queries and deletes answer asynchronously, on the store's own serial queue, in the order
// they were asked; each completion is called exactly once.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace platform::health {

enum class QuantityTypeIdentifier { bodyMass, bodyMassIndex, bodyFatPercentage };

// kilogram for body mass, count for the body-mass index, percent (a fraction: 0.25 is 25 %) for
// body fat.
enum class Unit { kilogram, count, percent };
Unit unitOf(QuantityTypeIdentifier type);

enum class AuthorizationStatus { notDetermined = 0, sharingDenied = 1, sharingAuthorized = 2 };

inline constexpr const char* HealthErrorDomain = "HealthStoreErrorDomain";
enum class HealthErrorCode : int64_t {
  healthDataUnavailable = 1,
  invalidArgument = 3,
  authorizationDenied = 4,
};

struct QuantitySample {
  // Given by the store when the sample is saved.
  std::string uuid;
  QuantityTypeIdentifier type = QuantityTypeIdentifier::bodyMass;
  double value = 0;
  Unit unit = Unit::kilogram;
  Date startDate;
  Date endDate;
  Dictionary metadata;
};

class HealthStore {
 public:
  using SaveCompletion = std::function<void(bool success, std::optional<Error> error)>;
  using QueryCompletion =
      std::function<void(std::vector<QuantitySample> samples, std::optional<Error> error)>;
  using DeleteCompletion =
      std::function<void(bool success, size_t deleted, std::optional<Error> error)>;

  static std::shared_ptr<HealthStore> create();

  // Health data can be kept on this system (true unless set otherwise).
  static bool isHealthDataAvailable();
  static void setHealthDataAvailable(bool available);

  // What the user allowed for sharing the type (notDetermined until set).
  AuthorizationStatus authorizationStatus(QuantityTypeIdentifier type) const;
  // The user's choice, as the system's settings record it.
  static void setAuthorizationStatus(QuantityTypeIdentifier type, AuthorizationStatus status);

  // Stores the sample under a new uuid. Refused: health data unavailable, sharing of the type not
  // authorised, a unit other than the type's, an end before the start, a value that is not finite.
  void save(QuantitySample sample, SaveCompletion completion);
  // The samples of the type whose start lies in [from, to], by start time (then by saving order).
  void samples(QuantityTypeIdentifier type, Date from, Date to, QueryCompletion completion);
  // Background delivery: the system wakes the app for new samples of the types it is on for.
  // Enabling is refused while health data is unavailable; disabling all always succeeds. The
  // completions run on the store's queue.
  using DeliveryCompletion = std::function<void(bool success, std::optional<Error> error)>;
  void enableBackgroundDelivery(QuantityTypeIdentifier type, DeliveryCompletion completion);
  void disableAllBackgroundDelivery(DeliveryCompletion completion);
  // The types with background delivery on, as the system records them.
  static std::vector<QuantityTypeIdentifier> backgroundDeliveryTypes();

  // Deletes the samples of the type whose start lies in [from, to] (none found is a success).
  void deleteSamples(QuantityTypeIdentifier type, Date from, Date to, DeleteCompletion completion);

 private:
  HealthStore() = default;
};

}  // namespace platform::health
