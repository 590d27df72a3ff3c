// CustomPreviewItem: a file handed to the document preview: its file URL and the title shown
// above it, both readable and writable. Without a URL nothing is previewed; without a title the
// preview shows none of its own.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/ui/PreviewController.h"

namespace vantaline {

class CustomPreviewItem : public platform::ui::PreviewItem {
 public:
  CustomPreviewItem(std::optional<std::string> previewItemURL,
                    std::optional<std::string> previewItemTitle)
      : url(std::move(previewItemURL)), title(std::move(previewItemTitle)) {}
  std::string previewItemURL() const override { return url.value_or(std::string()); }
  std::string previewItemTitle() const override { return title.value_or(std::string()); }

  std::optional<std::string> url;
  std::optional<std::string> title;
};

}  // namespace vantaline
