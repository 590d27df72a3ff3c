// TemperatureDataManager: where temperature readings come in and go out. It stores the readings
// of thermometer transfers, of cloud downloads and of the older app, walks lists of manual
// readings with de-duplication, hands the readings that wait for upload to the cloud
// synchronisation and marks them after its answer, answers the readings of a period, the latest
// reading and the history graph's visible window, and switches the user's display unit. It keeps
// no state.
//
// A transfer's readings are written together in one silent transaction on the transfer writer's
// queue (a stored reading of the same start is replaced) and the transfer answers after the
// commit. Downloaded readings are written one by one, each replacing the stored reading of its
// start unless that one holds a local change not uploaded yet and newer than the cloud's copy;
// one replacing an older stored copy takes the cloud's time of change ("modifiedDate") as its
// updatedTimestamp.
// markUploaded marks only readings handed out for upload and unchanged since. A database that
// cannot be opened is logged and answered as nothing (empty, false).
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "data/Temperature.h"
#include "data/TemperatureVitalDataModel.h"
#include "data/TransferWriter.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"
#include "vitals/bloodpressure/VitalDataQueryInterface.h"

namespace vantaline {

class TemperatureDataManager : public VitalDataQueryInterface {
 public:
  static TemperatureDataManager& shared();

  // The latest valid reading of the default database, as a Temperature (empty without one).
  std::any latestReading() override;

  // Transferred models (with device information; a reading without a start is stored deleted)
  // and downloaded dictionaries (markSynced: stamped synchronised now). True when either part
  // ran. `written` answers once: after the transfer's commit when one ran, otherwise at once
  // (an error when a downloaded reading could not be written).
  bool saveDownloadedReadings(const std::vector<TemperatureVitalDataModel>& models,
                              const platform::Array& dictionaries,
                              const std::optional<platform::Dictionary>& deviceInfo,
                              bool markSynced,
                              TransferWriter::Completion written = nullptr);

  // Stores the readings one after another in list order: a reading whose local time is stored
  // (in any state) is dropped; one whose start is stored leaves the stored values and marks that
  // reading for upload again; any other is saved. `completion` gets, on the main queue (at once
  // for a walk without saves), true when every save committed.
  void saveReadings(std::vector<Temperature> readings, std::function<void(bool)> completion);
  // Queues the older app's readings in one silent transaction on the transfer writer's queue,
  // told apart by their start alone: one whose start is stored (in any state) or earlier in the
  // list is dropped. `written` gets the transaction's answer after the commit, or the error (the
  // database did not open, the write failed: nothing of the list is stored).
  void saveMigratedReadings(const std::vector<Temperature>& readings,
                            TransferWriter::Completion written);

  // The upload dictionaries of the readings waiting for upload, in stored order, at most `limit`
  // (negative: all): changed since the last sync when changedOnly, else the historic or the
  // regular ones. Each is remembered as handed out.
  platform::Array fetchUnsyncedReadings(int64_t limit, bool historic, bool changedOnly);
  bool hasUnsyncedReadings();
  // Stamps the readings named by the answers' integer "measurementDate" that were handed out by
  // fetchUnsyncedReadings and are unchanged since.
  void markUploaded(const platform::Array& results);

  // The valid readings between two dates, by local time; empty when none.
  std::vector<Temperature> fetchReadings(platform::Date from, platform::Date to, bool ascending);
  // The readings with `from` <= measurementLocalDate <= `to` (wall-clock milliseconds) with
  // their neighbour on each side in the list; when none lies inside, the window widens by a tenth
  // of a day on each side while the list lies within it.
  static std::vector<Temperature> windowReadings(int64_t from,
                                                 int64_t to,
                                                 const std::vector<Temperature>& readings);
  // Switches the signed-in user's display unit between Celsius (0) and Fahrenheit (1) and stores
  // the profile unsynced; false without a profile or when it could not be stored.
  bool toggleTemperatureUnit();
  // Stores `unit` (0 Celsius, 1 Fahrenheit) as the signed-in user's display unit, unsynced: the
  // unit a screen shows after its own switch, whatever the profile held meanwhile. False without
  // a profile or when it could not be stored.
  bool setTemperatureUnit(int64_t unit);

 private:
  TemperatureDataManager() = default;
};

}  // namespace vantaline
