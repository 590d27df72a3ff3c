// CustomPreviewItem: a document handed to the document preview: its file URL and the title shown
// above it (an absent URL previews nothing).
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/ui/PreviewController.h"

namespace vantaline {

class CustomPreviewItem : public platform::ui::PreviewItem {
 public:
  CustomPreviewItem(std::optional<std::string> previewItemURL, std::string previewItemTitle)
      : url_(std::move(previewItemURL)), title_(std::move(previewItemTitle)) {}
  std::string previewItemURL() const override { return url_.value_or(std::string()); }
  std::string previewItemTitle() const override { return title_; }

 private:
  std::optional<std::string> url_;
  std::string title_;
};

}  // namespace vantaline
