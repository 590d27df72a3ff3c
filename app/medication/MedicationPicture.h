// showMedicationPicture: a medication's picture in an image view. A web address (http or https)
// is downloaded, the placeholder "MedicationPlaceholder" showing until it arrives; any other text
// names a picture stored in the documents folder, and only a plain file name is read (one with
// "/" or ".." shows the placeholder); a name with no stored picture, and no text, show the
// placeholder. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/Image.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

enum class MedicationPictureSource { none, webAddress, storedFile };
// Where the text leads: a download, a stored file's name, or nowhere.
MedicationPictureSource medicationPictureSource(const std::optional<std::string>& picture);

// Downloads a web address (http or https) through the medication pictures' downloader; the
// completion runs on the main queue, only when a picture arrived. Any other text fetches nothing.
void downloadMedicationPicture(const std::string& address,
                               std::function<void(const platform::graphics::Image&)> completion);

void showMedicationPicture(const std::shared_ptr<platform::ui::ImageView>& imageView,
                           const std::optional<std::string>& picture);

}  // namespace vantaline
