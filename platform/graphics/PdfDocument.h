// PdfDocument: reads a PDF file and draws its pages, for screens that show a document the app
// made or received. Pages are drawn on white at a scale in pixels per point, so a page of 612 x
// 792 points drawn at 2 is an image of 1224 x 1584 pixels whose size in points is the page's.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/foundation/Error.h"
#include "platform/graphics/Image.h"

namespace platform::graphics {

class PdfDocument {
 public:
  // The document in the file; an error when it is missing or not a readable PDF.
  static Result<std::shared_ptr<PdfDocument>> open(const std::filesystem::path& path);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  int pageCount() const;
  // The page's size in points; nullopt for an index outside the document.
  std::optional<Size> pageSize(int index) const;
  // The page drawn on white at `scale` pixels per point; an error for an index outside the
  // document or a page too large to draw.
  Result<Image> renderPage(int index, double scale) const;

 private:
  struct Impl;
  explicit PdfDocument(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::graphics
