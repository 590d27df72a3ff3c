// HealthStore: the phone's health store, held in memory for the whole process: every HealthStore
// object sees the same samples and settings.
//
// It keeps samples of twelve types, named by their identifier texts: eleven quantity types
// (values in a unit of the type's dimension, start and end times, a metadata dictionary, the
// source that wrote them: a name and a bundle identifier), sleep analysis as a category type (an
// integer value), and the blood-pressure correlation, which joins a systolic and a diastolic
// sample. A value is kept in the unit it was saved in and can be read in any unit of its
// dimension (a body temperature in degrees Celsius or Fahrenheit).
//
// Whether health data is available at all and whether the user allowed this app to share (write)
// each type are settings of the store; a save or delete of a type whose sharing is not authorised,
// or while health data is unavailable, fails with an error and changes nothing. The answer to an
// authorisation request is scripted: the statuses it sets, or an error code. Any operation may be
// made to fail for one type or for all (a test's knob), with the error given.
//
// Observer queries report every save of their type (also of a sample put in with addSample()) to
// their handler, on the store's queue, until they are stopped; the handler gets a completion
// the app calls once it has handled the change (the store counts the deliveries left
// uncompleted).
//
// Saves, queries and deletes answer asynchronously, on the store's own serial queue, in the order
// they were asked; each completion is called exactly once.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace platform::health {

enum class SampleTypeIdentifier {
  bodyMass,
  bodyMassIndex,
  bodyFatPercentage,
  bloodPressureSystolic,
  bloodPressureDiastolic,
  heartRate,
  stepCount,
  activeEnergyBurned,
  distanceWalkingRunning,
  oxygenSaturation,
  bodyTemperature,
  sleepAnalysis,
  bloodPressureCorrelation,
};
// The quantity types' older name.
using QuantityTypeIdentifier = SampleTypeIdentifier;

enum class ObjectKind { quantity, category, correlation };
ObjectKind kindOf(SampleTypeIdentifier type);
// "HKQuantityTypeIdentifierStepCount", "HKCategoryTypeIdentifierSleepAnalysis",
// "HKCorrelationTypeIdentifierBloodPressure", ...
const std::string& identifierText(SampleTypeIdentifier type);
// None for a text the store does not know.
std::optional<SampleTypeIdentifier> typeForIdentifier(std::string_view identifier);
// Every type the store knows, in declaration order.
const std::vector<SampleTypeIdentifier>& allTypes();

// Units; a category sample's value has none.
enum class Unit {
  kilogram,
  count,
  percent,  // a fraction: 0.25 is 25 %
  millimeterOfMercury,
  minute,
  kilocalorie,
  kilometer,
  countPerMinute,
  degreeCelsius,
  degreeFahrenheit,
  none,
};
// The type's usual unit: kilogram for body mass, count for the body-mass index and steps, percent
// for body fat and oxygen, mmHg for pressure (and the correlation), count/min for heart rate, kcal,
// km, degrees Celsius for body temperature, none for sleep.
Unit unitOf(SampleTypeIdentifier type);
// Whether the unit measures what the type measures.
bool isCompatible(Unit unit, SampleTypeIdentifier type);
// The value in another unit of the same dimension; none across dimensions.
std::optional<double> convert(double value, Unit from, Unit to);

enum class AuthorizationStatus { notDetermined = 0, sharingDenied = 1, sharingAuthorized = 2 };

inline constexpr const char* HealthErrorDomain = "HealthStoreErrorDomain";
enum class HealthErrorCode : int64_t {
  healthDataUnavailable = 1,
  invalidArgument = 3,
  authorizationDenied = 4,
  authorizationNotDetermined = 5,
};
// An error of the store's domain with the description as its localised description.
Error healthError(int64_t code, const std::string& description);

struct Source {
  std::string name;
  std::string bundleIdentifier;
  friend bool operator==(const Source&, const Source&) = default;
};

struct QuantitySample {
  // Given by the store when the sample is saved.
  std::string uuid;
  SampleTypeIdentifier type = SampleTypeIdentifier::bodyMass;
  double value = 0;
  Unit unit = Unit::kilogram;
  Date startDate;
  Date endDate;
  Dictionary metadata;
  // Set by the store on save (the writing app); a sample put in with addSample() keeps its own.
  Source source;
  // A correlation's members (quantity samples).
  std::vector<QuantitySample> objects;

  // The value in `unit`, none when the unit is of another dimension.
  std::optional<double> doubleValue(Unit in) const { return convert(value, unit, in); }
};
using Sample = QuantitySample;

// One day of a daily statistics query: the local day's interval, the sum of the values that
// start in it (in the unit asked for; none when no sample starts there) and the names of the
// sources of those samples, each once, in the order first seen.
struct DailyStatistics {
  Date startDate;
  Date endDate;
  std::optional<double> sum;
  std::vector<std::string> sources;
};

class HealthStore {
 public:
  using SaveCompletion = std::function<void(bool success, std::optional<Error> error)>;
  using QueryCompletion =
      std::function<void(std::vector<QuantitySample> samples, std::optional<Error> error)>;
  using DeleteCompletion =
      std::function<void(bool success, size_t deleted, std::optional<Error> error)>;
  using StatisticsCompletion =
      std::function<void(std::vector<DailyStatistics> days, std::optional<Error> error)>;
  using AuthorizationCompletion = std::function<void(bool success, std::optional<Error> error)>;

  static std::shared_ptr<HealthStore> create();

  // Health data can be kept on this system (true unless set otherwise).
  static bool isHealthDataAvailable();
  static void setHealthDataAvailable(bool available);

  // What the user allowed for sharing the type (notDetermined until set).
  AuthorizationStatus authorizationStatus(SampleTypeIdentifier type) const;
  // The user's choice, as the system's settings record it.
  static void setAuthorizationStatus(SampleTypeIdentifier type, AuthorizationStatus status);

  // The system's permission sheet for the types. With health data unavailable it fails with
  // healthDataUnavailable. Otherwise the scripted answer: an error code (nothing changes), or
  // the scripted statuses for the requested types (a type left out of a script is denied; with no
  // script every requested type is sharing-authorised), then success. The completion runs on the
  // store's queue.
  void requestAuthorization(const std::set<SampleTypeIdentifier>& toShare,
                            const std::set<SampleTypeIdentifier>& toRead,
                            AuthorizationCompletion completion);
  static void setAuthorizationAnswer(std::map<SampleTypeIdentifier, AuthorizationStatus> statuses);
  static void setAuthorizationErrorCode(std::optional<int64_t> code);

  // Operations that can be made to fail.
  enum class Operation { save, query, deletion, statistics };
  // From now on the operation fails with `error` for the type (every type when none); no error
  // lifts it.
  static void setFailure(Operation operation,
                         std::optional<SampleTypeIdentifier> type,
                         std::optional<Error> error);

  // The source of this app's saves ("Vantaline" unless set).
  static void setAppSource(Source source);
  static Source appSource();
  // Puts a sample straight into the store as written by its own source (another app or device),
  // past the app's authorisation; it gets a uuid.
  static void addSample(QuantitySample sample);

  // Stores the sample under a new uuid. Refused: health data unavailable, sharing of the type not
  // authorised, a unit of another dimension, an end before the start, a value that is not finite;
  // a correlation without members or with members that are not blood pressure.
  void save(QuantitySample sample, SaveCompletion completion);
  // The samples of the type whose start lies in [from, to], by start time (then by saving order).
  void samples(SampleTypeIdentifier type, Date from, Date to, QueryCompletion completion);
  // The samples of the type that overlap the window: start before its end, end at or after its
  // start; by start time (then by saving order).
  void samplesInWindow(SampleTypeIdentifier type, Date start, Date end, QueryCompletion completion);
  // The daily sums of a quantity type for every local day (current calendar) from the day of
  // `from` to the day of `to`, oldest first, days without samples included, in `unit`.
  void dailyStatistics(SampleTypeIdentifier type,
                       Date from,
                       Date to,
                       Unit unit,
                       StatisticsCompletion completion);
  // Background delivery: the system wakes the app for new samples of the types it is on for.
  // Enabling is refused while health data is unavailable; disabling all always succeeds. The
  // completions run on the store's queue.
  using DeliveryCompletion = std::function<void(bool success, std::optional<Error> error)>;
  void enableBackgroundDelivery(SampleTypeIdentifier type, DeliveryCompletion completion);
  void disableAllBackgroundDelivery(DeliveryCompletion completion);
  // The types with background delivery on, as the system records them.
  static std::vector<SampleTypeIdentifier> backgroundDeliveryTypes();

  // Observer queries.
  using ObserverCompletion = std::function<void()>;
  using ObserverHandler =
      std::function<void(ObserverCompletion completionHandler, std::optional<Error> error)>;
  struct ObserverQuery {
    uint64_t id = 0;
    SampleTypeIdentifier type = SampleTypeIdentifier::bodyMass;
  };
  // Starts a query on the type; its handler runs after each later save of the type. Refused
  // (no query, id 0) while health data is unavailable.
  ObserverQuery executeObserverQuery(SampleTypeIdentifier type, ObserverHandler handler);
  // Stops the query: no further deliveries (one already on the queue still runs).
  void stop(const ObserverQuery& query);
  // The running observer queries of the type.
  static size_t observerQueryCount(SampleTypeIdentifier type);
  // Deliveries whose completion handler has not been called (yet).
  static size_t uncompletedObserverDeliveries();

  // Deletes the samples of the type whose start lies in [from, to] (none found is a success).
  void deleteSamples(SampleTypeIdentifier type, Date from, Date to, DeleteCompletion completion);
  // Deletes the given samples (by uuid); refused like a save for any of their types. Samples no
  // longer stored are passed over.
  void deleteObjects(const std::vector<QuantitySample>& objects, DeleteCompletion completion);

 private:
  HealthStore() = default;
};

}  // namespace platform::health
