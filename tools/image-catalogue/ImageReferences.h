// ImageReferences: the picture names the application and the kits ask for, gathered from their
// sources and resources so a check can hold them against the catalogue.
// - Code (.cpp, .h outside tests/): the text of the first argument of imageNamed,
//   regionOrAppImage, localizedImage and AppIconsManager's image (the third of
//   imageAttributedString), and what is assigned to a name ending in "ImageName"/"imageName":
//   every string literal there that reads as a picture name (ternaries give both). A name built
//   from parts at run time ("KV" + model + "Device") cannot be read off the code: the argument's
//   text is reported as a pattern, and kImagePatterns lists the values each known pattern takes.
// - Resources (storyboards and nibs, property lists, JSON files): every text under a key "image",
//   "icon" or a key ending in "Image", "ImageSelected" or "Icon" ("menuImage", "dayImage"),
//   outside a view's "outlets" (which name views, not pictures).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Value.h"

namespace vantaline::images {

struct ImageReference {
  std::string name;
  std::string where;  // the file, relative to the source root
  // True for the argument text of a name built at run time.
  bool pattern = false;
};

// The names that a name built at run time can take, by the argument's text without blanks.
extern const std::map<std::string, std::vector<std::string>> kImagePatterns;

std::vector<ImageReference> imageReferencesInCode(std::string_view source,
                                                  const std::string& where);
std::vector<ImageReference> imageReferencesInResource(const platform::Value& root,
                                                      const std::string& where);
// Every reference under root: the code of app/ and libs/, and the resources of resources/
// (string tables, the device-definition archive, memory maps and the ECG forests left out).
// A file that cannot be read is reported as a reference to "<unreadable>".
std::vector<ImageReference> collectImageReferences(const std::filesystem::path& root);

}  // namespace vantaline::images
