// PreviewController: the document preview. It shows the files its data source names; nothing is
// rendered, the files are recorded so tests can read what was previewed.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/ui/ViewController.h"

namespace platform::ui {

class PreviewController;

class PreviewControllerDataSource {
 public:
  virtual ~PreviewControllerDataSource() = default;
  virtual int numberOfPreviewItems(PreviewController&) = 0;
  virtual std::filesystem::path previewItemAt(PreviewController&, int index) = 0;
};

class PreviewController : public ViewController {
 public:
  void setDataSource(std::weak_ptr<PreviewControllerDataSource> d) { dataSource_ = std::move(d); }
  int currentPreviewItemIndex = 0;
  // The files the data source names now.
  std::vector<std::filesystem::path> previewItems() {
    std::vector<std::filesystem::path> out;
    if (auto d = dataSource_.lock())
      for (int i = 0, n = d->numberOfPreviewItems(*this); i < n; ++i)
        out.push_back(d->previewItemAt(*this, i));
    return out;
  }

 private:
  std::weak_ptr<PreviewControllerDataSource> dataSource_;
};

}  // namespace platform::ui
