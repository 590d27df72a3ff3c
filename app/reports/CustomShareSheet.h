// CustomShareSheet: the app's share sheet for report files; CustomPreviewItem: one report file
// handed to the document preview with the title shown above it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/ActivityViewController.h"
#include "platform/ui/PreviewController.h"

namespace vantaline {

class CustomShareSheet : public platform::ui::ActivityViewController {
 public:
  using ActivityViewController::ActivityViewController;
};

class CustomPreviewItem : public platform::ui::PreviewItem {
 public:
  CustomPreviewItem(std::string url, std::string title)
      : url_(std::move(url)), title_(std::move(title)) {}
  std::string previewItemURL() const override { return url_; }
  std::string previewItemTitle() const override { return title_; }

 private:
  std::string url_;
  std::string title_;
};

}  // namespace vantaline
