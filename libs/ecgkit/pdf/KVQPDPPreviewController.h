// KVQPDPPreviewController: the full-screen preview of a report file. It is its own data source and
// delegate: one item (the file, its path taken as a file URL when it is not one already, with the
// bar title), links inside the document are never followed, and dismissing the preview deletes
// the file once (a missing file, or a later dismissal, does nothing). Its bar and toolbar take the
// kit's look on the preview's own bars. ZQPreviewItem is the item it hands out.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/PreviewController.h"

namespace ritmova {

class ZQPreviewItem : public platform::ui::PreviewItem {
 public:
  static std::shared_ptr<ZQPreviewItem> previewItemWithURL(std::string url, std::string title);
  std::string previewItemURL() const override { return url_; }
  std::string previewItemTitle() const override { return title_; }

 private:
  std::string url_;
  std::string title_;
};

class KVQPDPPreviewController : public platform::ui::PreviewController,
                                public platform::ui::PreviewControllerDataSource,
                                public platform::ui::PreviewControllerDelegate {
 public:
  static std::shared_ptr<KVQPDPPreviewController> viewControllerWithPdfFilePath(
      std::optional<std::string> pdfFilePath,
      std::optional<std::string> navigationBarTitle,
      bool supportsLandscape = true);

  const std::optional<std::string>& pdfFilePath() const { return pdfFilePath_; }
  const std::optional<std::string>& navigationBarTitle() const { return navigationBarTitle_; }
  bool supportsLandscape() const { return supportsLandscape_; }

  int numberOfPreviewItems(platform::ui::PreviewController&) override;
  std::shared_ptr<platform::ui::PreviewItem> previewItemAt(platform::ui::PreviewController&,
                                                           int index) override;
  bool previewControllerShouldOpenURL(platform::ui::PreviewController&,
                                      const std::string& url,
                                      const platform::ui::PreviewItem&) override;
  void previewControllerDidDismiss(platform::ui::PreviewController&) override;

  platform::ui::InterfaceOrientationMask supportedInterfaceOrientations() override;
  platform::ui::InterfaceOrientation preferredInterfaceOrientationForPresentation() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

 private:
  std::optional<std::string> pdfFilePath_;
  std::optional<std::string> navigationBarTitle_;
  bool supportsLandscape_ = true;
  bool fileRemoved_ = false;
};

}  // namespace ritmova
