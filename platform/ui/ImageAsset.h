// imageNamed: a picture the application ships, found in the main bundle as the platform finds
// images by name. A plain name ("SyncIcon") is looked for in the bundle's "Images" folder; a name
// with folders ("Assets.bundle/EU/SyncIcon") is a path inside the bundle. For each, the file
// "<name>@<scale>x.png" of the main screen's scale comes first, then the other scales (3, 2) and
// "<name>.png"; a name that carries its extension (".png", ".jpg", ".jpeg") is that file alone.
// The image takes the scale of the file it came from (1 without a suffix). Parts of a name that
// are "." or ".." find nothing. A name that finds nothing is logged once, at warning level
// ("image not found: <name>"); the empty name asks for nothing and is not logged.
// imageWithContentsOfFile: a PNG or JPEG file read at scale 1; nullopt when it cannot be read.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/graphics/Image.h"

namespace platform::ui {

std::optional<graphics::Image> imageNamed(const std::string& name);
std::optional<graphics::Image> imageWithContentsOfFile(const std::filesystem::path& path);

}  // namespace platform::ui
