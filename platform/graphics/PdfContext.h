// PdfContext: a PDF file of pages drawn one after another. beginPage starts a page of its own size
// (pages of one file may differ); drawing before the first beginPage, or after close(), is
// ignored. close() ends the last page and writes the file, and reports a file that could not be
// written; a document closed without pages holds one empty page of the default size. Each page
// starts with a fresh state (no clip, identity transform, black colours). Page coordinates are
// points with the origin at the page's top left.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/foundation/Error.h"
#include "platform/graphics/GraphicsContext.h"

namespace platform::graphics {

class PdfContext : public GraphicsContext {
 public:
  // Letter, 612 x 792 points.
  static constexpr Size letter{612, 792};
  // A4, 210 x 297 mm.
  static constexpr Size a4{595.2755994913236, 841.8897764234434};

  // Opens the file for writing; fails when it cannot be created or the size is not positive.
  static Result<std::unique_ptr<PdfContext>> create(const std::filesystem::path& path,
                                                    Size defaultPageSize);
  ~PdfContext() override;

  void beginPage();
  void beginPage(Size pageSize);
  int pageCount() const { return pages_; }
  // Ends the document. Drawing after close() is ignored.
  Result<void> close();

 private:
  PdfContext(std::unique_ptr<Impl> impl, Size defaultPageSize);
  Size defaultSize_;
  int pages_ = 0;
  bool closed_ = false;
};

}  // namespace platform::graphics
