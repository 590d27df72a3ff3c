// HealthAppManager: saves and deletes of readings, after a look into the reading's window.
#include "health/HealthAppManager.h"

namespace vantaline {

namespace {

using platform::health::HealthErrorCode;
using platform::health::ObjectKind;
using T = platform::health::SampleTypeIdentifier;

// Answer for every path here that finds no store, and the fallback when a failed lookup brings no
// error of its own.
platform::Error storeUnavailable() {
  return platform::health::healthError(static_cast<int64_t>(HealthErrorCode::healthDataUnavailable),
                                       "Health data is unavailable.");
}

// Refusal raised before the store is asked: a type of the wrong kind, or a correlation without
// members.
platform::Error notASample(const std::string& why) {
  return platform::health::healthError(static_cast<int64_t>(HealthErrorCode::invalidArgument), why);
}

// Builds the sample for saves and deletes alike, so a delete looks into the same window that the
// save with the same arguments used.
HealthAppManager::Sample makeSample(T type,
                                    double value,
                                    platform::Date start,
                                    std::optional<platform::Date> end,
                                    std::optional<platform::Dictionary> metadata) {
  HealthAppManager::Sample sample;
  sample.type = type;
  sample.value = value;
  // A category value is a code, not a measure, so it gets no unit. For other kinds the unit is
  // looked up by the type's identifier text.
  sample.unit = platform::health::kindOf(type) == ObjectKind::category
                    ? platform::health::Unit::none
                    : HealthAppManager::unit(platform::health::identifierText(type));
  sample.startDate = start;
  // A reading without an end is a point in time: start 1000 and no end give a window of 1000 to
  // 1000, which findSamplesInWindow widens for its lookup.
  sample.endDate = end.value_or(start);
  if (metadata)
    sample.metadata = std::move(*metadata);
  return sample;
}

// The correlation of the members; its window is the last member's.
HealthAppManager::Sample makeCorrelation(const std::vector<CorelationObject>& objects,
                                         std::optional<platform::Dictionary> metadata) {
  HealthAppManager::Sample correlation;
  correlation.type = HealthAppManager::correlationType("");
  correlation.unit = platform::health::Unit::millimeterOfMercury;
  for (const auto& object : objects) {
    // Members get no metadata of their own; what the caller passed is put on the correlation
    // below.
    correlation.objects.push_back(makeSample(object.objectQuantityType, object.objectValue,
                                             object.objectStartDate, object.objectEndDate,
                                             std::nullopt));
    // Overwritten on each pass, so the order of the list matters: members starting at 100 and then
    // at 160 leave startDate at 160. An empty list would leave both dates unset, which is why the
    // callers refuse it first.
    correlation.startDate = object.objectStartDate;
    correlation.endDate = object.objectEndDate;
  }
  if (metadata)
    correlation.metadata = std::move(*metadata);
  return correlation;
}

// The members' identifiers joined with ",".
std::string memberIdentifiers(const std::vector<CorelationObject>& objects) {
  std::string out;
  for (const auto& object : objects) {
    // The comma goes in front of every member but the first, so two members give "a,b" with no
    // comma at either end.
    if (!out.empty())
      out += ",";
    out += platform::health::identifierText(object.objectQuantityType);
  }
  return out;
}

}  // namespace

// Hands the completion either a list or an error, never both. An empty list means the lookup
// worked and found nothing; nullopt means there was no lookup or it failed. deleteInWindow relies
// on this difference.
void HealthAppManager::findSamplesInWindow(const Sample& sample, WindowCompletion completion) {
  auto store = healthKitStore();
  if (!store) {
    if (completion)
      completion(std::nullopt, storeUnavailable());
    return;
  }
  platform::Date end = sample.endDate;
  // A window of no length is stretched by one second for the lookup: 1000 to 1000 is searched as
  // 1000 to 1001. Only the local end changes, so a sample that is saved afterwards keeps its own
  // dates.
  if (end.timeIntervalSince1970 == sample.startDate.timeIntervalSince1970)
    end = sample.startDate.addingTimeInterval(1.0);
  // Type and window are all that is passed on; value, unit and metadata play no part in what is
  // found.
  store->samplesInWindow(sample.type, sample.startDate, end,
                         [completion = std::move(completion)](
                             std::vector<Sample> found, std::optional<platform::Error> error) {
                           if (!completion)
                             return;
                           if (error)
                             completion(std::nullopt, error);
                           else
                             completion(std::move(found), std::nullopt);
                         });
}

// Looks first and saves only afterwards, from inside the lookup's completion, so a repeated save
// of the same reading does not add a second sample. The objectType string is the key under which a
// write error is recorded or cleared.
void HealthAppManager::writeUnlessPresent(Sample sample,
                                          std::string objectType,
                                          Completion completion) {
  auto store = healthKitStore();
  if (!store) {
    if (completion)
      completion(false, storeUnavailable());
    return;
  }
  // The lookup needs its own copy: the sample is moved into the closure within the same call, and
  // arguments are evaluated in no fixed order, so passing the sample itself could hand over an
  // emptied one.
  Sample probe = sample;
  findSamplesInWindow(
      probe, [store, sample = std::move(sample), objectType = std::move(objectType),
              completion = std::move(completion)](std::optional<std::vector<Sample>> found,
                                                  std::optional<platform::Error> error) mutable {
        // A sample of the type already there: counted as written.
        if (found && !found->empty()) {
          if (completion)
            completion(true, error);
          return;
        }
        // Moving the captured sample out is what makes the closure mutable; it can serve for one
        // save only.
        store->save(std::move(sample),
                    [objectType, completion](bool ok, std::optional<platform::Error> saveError) {
                      // A save without an error clears the earlier write error for the same
                      // objectType, so a stored error lasts only until the next save that works.
                      if (saveError)
                        recordError(saveError, AppleHealthErrorType::write, objectType);
                      else
                        clearErrors(AppleHealthErrorType::write, objectType);
                      if (completion)
                        completion(ok, saveError);
                    });
      });
}

// Deletes everything the lookup finds, not just a sample equal to the probe: a reading of the same
// type with another value in that window goes too.
void HealthAppManager::deleteInWindow(Sample probe, Completion completion) {
  auto store = healthKitStore();
  if (!store) {
    if (completion)
      completion(false, storeUnavailable());
    return;
  }
  findSamplesInWindow(
      probe, [store, completion = std::move(completion)](std::optional<std::vector<Sample>> found,
                                                         std::optional<platform::Error> error) {
        // A failed lookup deletes nothing, so it cannot be answered as done.
        if (!found) {
          if (completion)
            completion(false, error ? error : storeUnavailable());
          return;
        }
        // Nothing to delete counts as success, so deleting the same reading twice answers true
        // both times.
        if (found->empty()) {
          if (completion)
            completion(true, std::nullopt);
          return;
        }
        // The number of deleted objects is dropped; callers hear only success or the error.
        store->deleteObjects(
            *found, [completion](bool ok, size_t, std::optional<platform::Error> deleteError) {
              if (completion)
                completion(ok, deleteError);
            });
      });
}

void HealthAppManager::saveQuantitySample(T type,
                                          double value,
                                          platform::Date startDate,
                                          std::optional<platform::Date> endDate,
                                          std::optional<platform::Dictionary> metadata,
                                          Completion completion) {
  // The kind is checked before a sample is built; on a mismatch the completion is called at once,
  // before this method returns.
  if (platform::health::kindOf(type) != ObjectKind::quantity) {
    if (completion)
      completion(false, notASample("Not a quantity type."));
    return;
  }
  writeUnlessPresent(makeSample(type, value, startDate, endDate, std::move(metadata)),
                     platform::health::identifierText(type), std::move(completion));
}

void HealthAppManager::deleteQuantitySamples(T type,
                                             double value,
                                             platform::Date startDate,
                                             std::optional<platform::Date> endDate,
                                             std::optional<platform::Dictionary> metadata,
                                             Completion completion) {
  if (platform::health::kindOf(type) != ObjectKind::quantity) {
    if (completion)
      completion(false, notASample("Not a quantity type."));
    return;
  }
  // Value and metadata fill the probe but do not narrow the delete, which goes by type and window.
  deleteInWindow(makeSample(type, value, startDate, endDate, std::move(metadata)),
                 std::move(completion));
}

void HealthAppManager::saveCategorySample(T type,
                                          int64_t value,
                                          platform::Date startDate,
                                          std::optional<platform::Date> endDate,
                                          std::optional<platform::Dictionary> metadata,
                                          Completion completion) {
  if (platform::health::kindOf(type) != ObjectKind::category) {
    if (completion)
      completion(false, notASample("Not a category type."));
    return;
  }
  // The integer code is carried as a double, which holds whole numbers exactly up to 2^53.
  // makeSample leaves the unit at none for this kind.
  writeUnlessPresent(
      makeSample(type, static_cast<double>(value), startDate, endDate, std::move(metadata)),
      platform::health::identifierText(type), std::move(completion));
}

void HealthAppManager::saveBloodPressureCorrelation(const std::vector<CorelationObject>& objects,
                                                    std::optional<platform::Dictionary> metadata,
                                                    Completion completion) {
  if (objects.empty()) {
    if (completion)
      completion(false, notASample("A correlation needs its members."));
    return;
  }
  // The joined member identifiers serve as the error key, so the same members in another order
  // give another key.
  writeUnlessPresent(makeCorrelation(objects, std::move(metadata)), memberIdentifiers(objects),
                     std::move(completion));
}

void HealthAppManager::deleteBloodPressureCorrelation(const std::vector<CorelationObject>& objects,
                                                      Completion completion) {
  if (objects.empty()) {
    if (completion)
      completion(false, notASample("A correlation needs its members."));
    return;
  }
  // No metadata is needed, since the probe is matched by type and window. That window is the last
  // member's, so the list has to come in the order used for the save.
  deleteInWindow(makeCorrelation(objects, std::nullopt), std::move(completion));
}

}  // namespace vantaline
