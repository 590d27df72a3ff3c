// imageNamed: a picture the application ships, found in the main bundle as the platform finds
// images by name. A plain name ("SyncIcon") is looked for in the bundle's "Images" folder; a name
// with folders ("Assets.bundle/EU/SyncIcon") is a path inside the bundle. For each, the file
// "<name>@<scale>x.png" of the main screen's scale comes first, then the other scales (3, 2) and
// "<name>.png"; a name that carries its extension (".png", ".jpg", ".jpeg") is that file alone.
// A localised picture comes before these: the same folder inside the localisation folder that the
// bundle's texts come from (Bundle::localization(), which follows the app's own language choice),
// "<language>.lproj/Images/<name>@<scale>x.png" for a plain name.
// The image takes the scale of the file it came from (1 without a suffix); "." or ".." parts find
// nothing. A missing name is logged once as a warning, "image not found: <name>" (not the empty
// name). imageWithContentsOfFile: a PNG or JPEG file at scale 1; nullopt when it is unreadable.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/graphics/Image.h"

namespace platform::ui {

std::optional<graphics::Image> imageNamed(const std::string& name);
std::optional<graphics::Image> imageWithContentsOfFile(const std::filesystem::path& path);

}  // namespace platform::ui
