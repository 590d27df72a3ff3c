// The data behind the linked-apps screen's list: the sections of health-store data types the
// region offers ("AppleHealthDataTypes.plist") and the catalogue of other apps whose
// blood-pressure readings can be imported ("HealthAppDataSources.plist").
//
// A section is a dictionary with "id" (0 blood pressure, 1 activity, 2 weight, 3 sleep,
// 4 oxygen, 5 temperature) and "categories" (rows with "id", the data-type id of
// HealthAppManager::sampleType(), and "title", a localisation key). Sleep is dropped where the
// region does not support the watch, oxygen and temperature where the region's devices do not
// offer them; whenever one of these drops applies, a section without an integer "id" goes too.
//
// A file that is missing gives an empty list; one that is not an array of dictionaries is logged
// and gives an empty list as well.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "region/CountryConfiguration.h"

namespace vantaline {

// One app of the catalogue: what the selection pop-up shows (name, image), whether it may be
// offered, and the bundle identifier the health store reports for the samples it wrote.
class HealthAppDataSource {
 public:
  HealthAppDataSource() = default;
  // Each key of the entry as its field; a key missing or of another type leaves the default.
  explicit HealthAppDataSource(const platform::Dictionary& entry);

  std::optional<std::string> name;
  std::optional<std::string> imageName;
  bool isEnable = false;
  std::optional<std::string> bundleIdentifier;
  std::optional<std::string> id;
};

class AppleHealthDataTypeViewModel {
 public:
  static constexpr const char* dataTypesResource = "AppleHealthDataTypes";
  static constexpr const char* sourcesResource = "HealthAppDataSources";

  // Loads the data types for the region in force; the catalogue waits for its first use.
  AppleHealthDataTypeViewModel();

  // The sections of the shipped file (read as `path` when given) that the region keeps.
  static std::vector<platform::Dictionary> loadDataTypes(
      const std::optional<std::string>& path = std::nullopt);
  // The region's drops applied to the file's sections, in file order.
  static std::vector<platform::Dictionary> filterForRegion(
      std::vector<platform::Dictionary> sections,
      bool watchSupported,
      bool oxygenAvailable,
      bool temperatureAvailable);

  // The whole catalogue in file order, read once.
  const std::vector<HealthAppDataSource>& healthAppSources();
  // Rebuilds appSources from the blood-pressure samples found (each a dictionary whose
  // "dataSource" is the bundle identifier of the app that wrote it): a copy of every enabled
  // catalogue entry with a bundle identifier that wrote one, in catalogue order. The completion
  // hears whether any was found.
  void matchAppSources(const std::optional<std::vector<platform::Dictionary>>& samples,
                       const std::function<void(bool found)>& completion);
  // appSources as the selection pop-up's entries (a source without id gets an empty one).
  std::vector<CustomSelectionAlertSource> selectionSources() const;
  // The first entry of appSources for each ticked entry, matched by id; ticked entries without a
  // match are passed over.
  std::vector<HealthAppDataSource> sourcesFor(
      const std::vector<CustomSelectionAlertSource>& ticked) const;

  std::vector<HealthAppDataSource> appSources;
  std::vector<platform::Dictionary> appleHealthDataTypes;

 private:
  std::optional<std::vector<HealthAppDataSource>> healthAppSources_;
};

// The shipped list of `resource`.plist as dictionaries; empty when missing, logged and empty when
// it is not an array of dictionaries.
std::vector<platform::Dictionary> readDictionaryList(const std::string& resource,
                                                     const std::optional<std::string>& path);

}  // namespace vantaline
