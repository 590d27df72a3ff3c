/*
 * Shows one report PDF in the platform's preview and deletes the file on dismissal. The factory
 * stores path and title and registers the object with itself; the preview then asks it for the
 * item count and the item, and tells it of the dismissal. pdfFilePath_ drives all three: without
 * it there is no item and nothing to delete. The view callbacks run the base class first and then
 * colour the bars.
 */
#include "KVQPDPPreviewController.h"

#include <filesystem>

#include "ui/KVQNavigation.h"
#include "ui/ZQColor.h"
#include "ui/ZQFont.h"
#include "ui/ZQImage.h"

namespace ritmova {

std::shared_ptr<ZQPreviewItem> ZQPreviewItem::previewItemWithURL(std::string url,
                                                                 std::string title) {
  auto item = std::make_shared<ZQPreviewItem>();
  item->url_ = std::move(url);
  item->title_ = std::move(title);
  return item;
}

std::shared_ptr<KVQPDPPreviewController> KVQPDPPreviewController::viewControllerWithPdfFilePath(
    std::optional<std::string> pdfFilePath,
    std::optional<std::string> navigationBarTitle,
    bool supportsLandscape) {
  // The object must already be owned by a shared_ptr before it can be passed to itself as data
  // source and delegate, so the wiring is done here and not in a constructor.
  auto preview = std::make_shared<KVQPDPPreviewController>();
  preview->pdfFilePath_ = std::move(pdfFilePath);
  preview->navigationBarTitle_ = std::move(navigationBarTitle);
  preview->supportsLandscape_ = supportsLandscape;
  preview->setDataSource(
      std::static_pointer_cast<platform::ui::PreviewControllerDataSource>(preview));
  preview->setDelegate(std::static_pointer_cast<platform::ui::PreviewControllerDelegate>(preview));
  return preview;
}

int KVQPDPPreviewController::numberOfPreviewItems(platform::ui::PreviewController&) {
  return pdfFilePath_ ? 1 : 0;
}

std::shared_ptr<platform::ui::PreviewItem> KVQPDPPreviewController::previewItemAt(
    platform::ui::PreviewController&,
    int /*index*/) {
  if (!pdfFilePath_)
    return nullptr;
  // filePathFromURL serves as the test for a file URL: when it yields a path the string goes on
  // unchanged, otherwise, as for "/tmp/a.pdf", a URL is built from it.
  std::string url = platform::ui::filePathFromURL(*pdfFilePath_)
                        ? *pdfFilePath_
                        : platform::ui::fileURLForPath(*pdfFilePath_);
  return ZQPreviewItem::previewItemWithURL(std::move(url), navigationBarTitle_.value_or(""));
}

bool KVQPDPPreviewController::previewControllerShouldOpenURL(platform::ui::PreviewController&,
                                                             const std::string&,
                                                             const platform::ui::PreviewItem&) {
  return false;
}

void KVQPDPPreviewController::previewControllerDidDismiss(platform::ui::PreviewController&) {
  // Once: a file made later under the same name is not this preview's.
  if (!pdfFilePath_ || fileRemoved_)
    return;
  // Set before the removal, so a failed attempt is not repeated on a later dismissal.
  fileRemoved_ = true;
  // std::filesystem works on paths, not URLs, so a stored file URL is turned back into a path
  // first.
  const auto path = platform::ui::filePathFromURL(*pdfFilePath_).value_or(*pdfFilePath_);
  // This overload of remove reports a failure through the code instead of throwing, so a file that
  // can't be deleted doesn't disturb the dismissal.
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

platform::ui::InterfaceOrientationMask KVQPDPPreviewController::supportedInterfaceOrientations() {
  return kvq_supportedInterfaceOrientationsIncludingLandscape(supportsLandscape_);
}

platform::ui::InterfaceOrientation
KVQPDPPreviewController::preferredInterfaceOrientationForPresentation() {
  return kvq_preferredInterfaceOrientationForPresentationIncludingLandscape(supportsLandscape_);
}

void KVQPDPPreviewController::viewDidLoad() {
  PreviewController::viewDidLoad();
  auto bar = navigationBar();
  // The attributes are assigned before applyTitleAttributes is called at the end; keep that order
  // when changing the look.
  bar->titleTextAttributes = platform::graphics::TextAttributes(ZQFont::h2(), ZQColor::navy());
  bar->setTintColor(ZQColor::teal());
  bar->backgroundImage = imageWithColor(ZQColor::greyOne());
  bar->shadowImage = imageWithColor(ZQColor::teal());
  bar->applyTitleAttributes();
}

void KVQPDPPreviewController::viewWillAppear(bool animated) {
  PreviewController::viewWillAppear(animated);
  auto bar = toolbar();
  bar->isTranslucent = false;
  bar->shadowImage = imageWithColor(ZQColor::teal());
  bar->backgroundImage = imageWithColor(ZQColor::greyOne());
  bar->itemTintColor = ZQColor::teal();
}

}  // namespace ritmova
