// AppIconsManager: the region's own version of a picture. A region's pictures live in the extra
// bundle its display settings name ("Assets.bundle": none of its own), one folder per screen
// area and one image set per picture: "<bundle>/<folder>/<name>.imageset/<name>". A lookup falls
// back to the main catalogue's picture of the plain name; the area `none` has no regional
// version. The splash logo looks in "Assets_JP.bundle" too for the app languages "ja" and
// "en-JP". Every call reads the region in force. A name or bundle that is not a plain relative
// path (empty, absolute, or with a "." or ".." part) gives no regional path.
#pragma once

#include <optional>
#include <string>

#include "platform/graphics/Image.h"
#include "ui/RegionImageFolder.h"

namespace vantaline {

class AppIconsManager {
 public:
  static AppIconsManager& shared();

  std::string folderName(RegionImageFolder folder) const;
  // None when the region has no bundle of its own.
  std::optional<std::string> regionImagePath(const std::string& name,
                                             RegionImageFolder folder) const;
  std::optional<platform::graphics::Image> image(const std::string& name,
                                                 RegionImageFolder folder) const;
  std::optional<platform::graphics::Image> localizedImage(const std::string& name,
                                                          RegionImageFolder folder) const;

 private:
  std::optional<std::string> imagePath(const std::string& bundle,
                                       const std::string& name,
                                       RegionImageFolder folder) const;
};

}  // namespace vantaline
