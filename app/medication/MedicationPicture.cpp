/*
 * Decides where a medication's picture text leads, then shows the picture in a view or hands it to
 * a callback. Both entry points sort the text with medicationPictureSource() and share one
 * downloader. showMedicationPicture() also notes per view which address it waits for, and the
 * download's answer checks that note before touching the view. The notes sit in a map without a
 * lock, so they rely on being used from one thread.
 */
#include "medication/MedicationPicture.h"

#include <map>

#include "medication/UserMedication.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/TextCase.h"
#include "platform/foundation/UUID.h"
#include "platform/net/ImageDownloader.h"
#include "platform/net/URL.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"

namespace vantaline {

namespace medicationpicture {

const std::shared_ptr<platform::net::ImageDownloader>& downloader() {
  // Created on first use and never freed, so no static destructor can take the downloader away
  // while a download is still running at exit.
  static const auto* shared =
      new std::shared_ptr<platform::net::ImageDownloader>(platform::net::ImageDownloader::create());
  return *shared;
}

// The address each view waits for: a reused view given another picture drops the older answer.
std::map<const platform::ui::ImageView*, std::string>& awaited() {
  static auto* addresses = new std::map<const platform::ui::ImageView*, std::string>();
  return *addresses;
}

}  // namespace medicationpicture

// The web test comes first because a web address contains "/" and would fail the file name test
// below. "tablet.png" gives storedFile, "a/b.png" gives none.
MedicationPictureSource medicationPictureSource(const std::optional<std::string>& picture) {
  if (!picture || picture->empty())
    return MedicationPictureSource::none;
  if (auto url = platform::net::URL::parse(*picture)) {
    const std::string scheme = platform::lowercased(url->scheme());
    if (scheme == "http" || scheme == "https")
      return MedicationPictureSource::webAddress;
  }
  // Looks for ".." anywhere in the text, so "a..b.png" is turned away too, although it names no
  // other folder.
  if (picture->find('/') != std::string::npos || picture->find('\\') != std::string::npos ||
      picture->find("..") != std::string::npos)
    return MedicationPictureSource::none;
  return MedicationPictureSource::storedFile;
}

void downloadMedicationPicture(const std::string& address,
                               std::function<void(const platform::graphics::Image&)> completion) {
  if (medicationPictureSource(address) != MedicationPictureSource::webAddress || !completion)
    return;
  medicationpicture::downloader()->download(
      address, platform::UUID().uuidString(),
      [completion =
           std::move(completion)](const platform::Result<platform::graphics::Image>& image) {
        if (!image)
          return;
        // The picture is copied into the block, because the result is only a reference that need
        // not outlive this callback.
        platform::DispatchQueue::main()->async(
            [completion, picture = *image] { completion(picture); });
      });
}

void showMedicationPicture(const std::shared_ptr<platform::ui::ImageView>& imageView,
                           const std::optional<std::string>& picture) {
  if (!imageView)
    return;
  // Done before the source is known, so that a view switched to a stored file or to the
  // placeholder also drops a download still on its way.
  medicationpicture::awaited().erase(imageView.get());
  auto placeholder = platform::ui::imageNamed("MedicationPlaceholder");
  switch (medicationPictureSource(picture)) {
    case MedicationPictureSource::webAddress: {
      imageView->setImage(placeholder);
      // A weak reference, so that a slow download does not keep a discarded view alive.
      std::weak_ptr<platform::ui::ImageView> weak = imageView;
      const std::string address = *picture;
      // Noted before the download starts, so that even an immediate answer finds its entry.
      medicationpicture::awaited()[imageView.get()] = address;
      medicationpicture::downloader()->download(
          address, platform::UUID().uuidString(),
          [weak, address](const platform::Result<platform::graphics::Image>& image) {
            auto view = weak.lock();
            if (!view)
              return;
            auto& awaited = medicationpicture::awaited();
            auto found = awaited.find(view.get());
            // If a view asked for A and then for B, the answer for A finds B here and is dropped.
            // If it asked for A twice, the first answer takes the entry and the second finds none.
            if (found == awaited.end() || found->second != address)
              return;
            // Removed on failure as well; the placeholder set earlier then stays.
            awaited.erase(found);
            if (image)
              view->setImage(*image);
          });
      return;
    }
    case MedicationPictureSource::storedFile:
      if (auto stored = UserMedication::medicationImage(*picture)) {
        imageView->setImage(*stored);
        return;
      }
      break;
    case MedicationPictureSource::none:
      break;
  }
  imageView->setImage(placeholder);
}

}  // namespace vantaline
