// What the common components ask of the layers above them: the selected region's date order,
// region code and pictures, and the signed-in user's locale and country's region code. The user and
// region layers answer as the library loads; a question nobody answers gets the plain answer (day
// first, no locale, no picture).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "platform/graphics/Image.h"
#include "ui/RegionImageFolder.h"

namespace vantaline {

struct ComponentContext {
  // Dates are entered month first (the selected country is in North America).
  std::function<bool()> isMonthFirstRegion;
  // The signed-in user's locale identifier.
  std::function<std::optional<std::string>()> userLocale;
  // The region's picture of that name in the folder, else the app's own.
  std::function<std::optional<platform::graphics::Image>(const std::string&, RegionImageFolder)>
      regionImage;
  // The region code ("EU", "NA", ...) of the selected country, and of the signed-in user's profile
  // country, in the app's country list; none when there is no such country or it is not listed.
  std::function<std::optional<std::string>()> selectedCountryRegionCode;
  std::function<std::optional<std::string>()> profileCountryRegionCode;
  // How many device configurations the app knows (the device registry's list).
  std::function<size_t()> deviceConfigurationCount;
  // The user's 12/24-hour choice (the active watch's setting, else the phone's clock); none when
  // the watch's setting is not known.
  std::function<std::optional<bool>()> userIs24HourTime;

  size_t deviceConfigurations() const {
    return deviceConfigurationCount ? deviceConfigurationCount() : 0;
  }
  // Unanswered: the phone's clock.
  std::optional<bool> is24HourTime() const;
  bool monthFirst() const { return isMonthFirstRegion && isMonthFirstRegion(); }
  std::optional<std::string> locale() const { return userLocale ? userLocale() : std::nullopt; }
  std::optional<std::string> selectedRegionCode() const {
    return selectedCountryRegionCode ? selectedCountryRegionCode() : std::nullopt;
  }
  std::optional<std::string> profileRegionCode() const {
    return profileCountryRegionCode ? profileCountryRegionCode() : std::nullopt;
  }
  std::optional<platform::graphics::Image> image(const std::string& name,
                                                 RegionImageFolder folder) const {
    return regionImage ? regionImage(name, folder) : std::nullopt;
  }
};

ComponentContext& componentContext();

}  // namespace vantaline
