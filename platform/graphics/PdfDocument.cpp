/*
 * Opens a PDF with Poppler and rasterises its pages into images through cairo. open turns the path
 * into the URI Poppler needs and hands the loaded document to Impl, which owns it from then on.
 * renderPage takes the size from pageSize, checks the pixel dimensions, then draws. Failures come
 * back as errors in the graphics domain.
 */
#include "platform/graphics/PdfDocument.h"

#include <cairo.h>
#include <poppler.h>

#include <cmath>

#include "platform/graphics/CairoBridge.h"
#include "platform/graphics/GraphicsError.h"

namespace platform::graphics {

namespace {

// The longest side in pixels that renderPage accepts.
constexpr int kPdfMaxSide = 32767;

Error documentError(GraphicsErrorCode code, const std::string& description) {
  return Error::withDescription(GraphicsErrorDomain, int(code), description);
}

}  // namespace

struct PdfDocument::Impl {
  PopplerDocument* document = nullptr;
  // Drops the reference that open received from Poppler.
  ~Impl() {
    if (document)
      g_object_unref(document);
  }
};

PdfDocument::PdfDocument(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PdfDocument::~PdfDocument() = default;

Result<std::shared_ptr<PdfDocument>> PdfDocument::open(const std::filesystem::path& path) {
  std::error_code ec;
  // The error_code overload keeps a failed lookup from throwing; it then counts as no file.
  if (!std::filesystem::is_regular_file(path, ec))
    return fail(documentError(GraphicsErrorCode::unreadableDocument, "no such file"));
  GError* error = nullptr;
  // GLib accepts only absolute paths here, so a relative one is resolved against the working
  // directory first.
  gchar* uri = g_filename_to_uri(std::filesystem::absolute(path).c_str(), nullptr, &error);
  if (!uri) {
    g_clear_error(&error);
    return fail(documentError(GraphicsErrorCode::unreadableDocument, "not a file path"));
  }
  // No password is passed, so a document that needs one to open ends in the error branch.
  PopplerDocument* document = poppler_document_new_from_file(uri, nullptr, &error);
  g_free(uri);
  if (!document) {
    std::string message = error && error->message ? error->message : "not a PDF document";
    g_clear_error(&error);
    return fail(documentError(GraphicsErrorCode::unreadableDocument, message));
  }
  auto impl = std::make_unique<Impl>();
  impl->document = document;
  return std::shared_ptr<PdfDocument>(new PdfDocument(std::move(impl)));
}

int PdfDocument::pageCount() const {
  return poppler_document_get_n_pages(impl_->document);
}

std::optional<Size> PdfDocument::pageSize(int index) const {
  if (index < 0 || index >= pageCount())
    return std::nullopt;
  PopplerPage* page = poppler_document_get_page(impl_->document, index);
  if (!page)
    return std::nullopt;
  double width = 0, height = 0;
  poppler_page_get_size(page, &width, &height);
  // Poppler hands out a new reference to the page, which must be released after use.
  g_object_unref(page);
  return Size(width, height);
}

Result<Image> PdfDocument::renderPage(int index, double scale) const {
  const auto size = pageSize(index);
  if (!size)
    return fail(documentError(GraphicsErrorCode::unreadableDocument, "no such page"));
  if (!std::isfinite(scale) || scale <= 0)
    scale = 1;
  // Rounding up keeps a partial last pixel: a width of 595.28 points at scale 1 gives 596 pixels.
  const double pixelWidth = std::ceil(size->width * scale);
  const double pixelHeight = std::ceil(size->height * scale);
  // Written as a negated conjunction so that NaN fails too. The check must come before the casts,
  // since converting an out-of-range double to int is undefined.
  if (!(pixelWidth >= 1 && pixelHeight >= 1 && pixelWidth <= kPdfMaxSide &&
        pixelHeight <= kPdfMaxSide))
    return fail(documentError(GraphicsErrorCode::cannotCreateContext, "page too large to draw"));
  Image image(static_cast<int>(pixelWidth), static_cast<int>(pixelHeight), scale);
  if (image.isEmpty())
    return fail(documentError(GraphicsErrorCode::cannotCreateContext, "page too large to draw"));
  PopplerPage* page = poppler_document_get_page(impl_->document, index);
  if (!page)
    return fail(documentError(GraphicsErrorCode::unreadableDocument, "no such page"));
  cairo_surface_t* surface = bridge::ImageAccess::surface(image);
  cairo_t* cr = cairo_create(surface);
  // PDF pages don't paint their own background, so without this fill the image would stay
  // transparent around the content.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  // Poppler draws in points; the scale turns them into pixels. It follows the white fill, which
  // covers the surface either way.
  cairo_scale(cr, scale, scale);
  poppler_page_render(page, cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_mark_dirty(surface);
  g_object_unref(page);
  return image;
}

}  // namespace platform::graphics
