/*
 * Writes a PDF through a cairo surface that create opens and the base context draws on. Drawing is
 * switched off until beginPage turns it on, and close switches it off for good. The page count
 * also tells beginPage whether an earlier page has to be emitted first. Cairo's errors are kept on
 * its objects, so close reads them at the end and turns them into a Result.
 */
#include "platform/graphics/PdfContext.h"

#include <cairo-pdf.h>

#include <cmath>

#include "platform/graphics/CairoBridge.h"
#include "platform/graphics/GraphicsError.h"

namespace platform::graphics {

namespace {
bool usable(Size s) {
  return std::isfinite(s.width) && std::isfinite(s.height) && s.width > 0 && s.height > 0 &&
         s.width <= 14400 && s.height <= 14400;  // the largest page PDF readers accept
}
}  // namespace

Result<std::unique_ptr<PdfContext>> PdfContext::create(const std::filesystem::path& path,
                                                       Size defaultPageSize) {
  if (!usable(defaultPageSize))
    return fail(GraphicsErrorDomain, int(GraphicsErrorCode::cannotCreateContext),
                "PDF page size must be positive");
  cairo_surface_t* surface =
      cairo_pdf_surface_create(path.c_str(), defaultPageSize.width, defaultPageSize.height);
  cairo_status_t status = cairo_surface_status(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    // Cairo returns a surface object even on failure, and it still has to be released.
    cairo_surface_destroy(surface);
    return fail(GraphicsErrorDomain, int(GraphicsErrorCode::cannotCreateContext),
                "cannot create PDF file " + path.string() + ": " + cairo_status_to_string(status));
  }
  auto impl = std::make_unique<Impl>(surface, Rect(Point(), defaultPageSize));
  impl->disabled = true;  // until the first page begins
  return std::unique_ptr<PdfContext>(new PdfContext(std::move(impl), defaultPageSize));
}

PdfContext::PdfContext(std::unique_ptr<Impl> impl, Size defaultPageSize)
    : GraphicsContext(std::move(impl)), defaultSize_(defaultPageSize) {}

PdfContext::~PdfContext() {
  // A destructor can't report a failed write, so callers who need to know must call close
  // themselves.
  if (!closed_)
    (void)close();
}

void PdfContext::beginPage() {
  beginPage(defaultSize_);
}

void PdfContext::beginPage(Size pageSize) {
  if (closed_)
    return;
  // An unusable size falls back to the default, which create has already checked.
  if (!usable(pageSize))
    pageSize = defaultSize_;
  Impl& m = impl();
  m.resetState(Rect(Point(), pageSize));
  // The first page has nothing before it to emit; showing one here would put a blank page in
  // front.
  if (pages_ > 0)
    cairo_show_page(m.cr);
  // Cairo wants the size set before anything is drawn on the page, so this follows
  // cairo_show_page.
  cairo_pdf_surface_set_size(m.surface, pageSize.width, pageSize.height);
  m.disabled = false;
  ++pages_;
}

Result<void> PdfContext::close() {
  if (closed_)
    return {};
  closed_ = true;
  Impl& m = impl();
  m.resetState(Rect());
  m.disabled = true;
  // Finishing writes out what is still pending, so the statuses are read only after it.
  cairo_surface_finish(m.surface);
  cairo_status_t status = cairo_surface_status(m.surface);
  if (status == CAIRO_STATUS_SUCCESS)
    status = cairo_status(m.cr);
  if (status != CAIRO_STATUS_SUCCESS)
    return fail(GraphicsErrorDomain, int(GraphicsErrorCode::writeFailed),
                std::string("PDF could not be written: ") + cairo_status_to_string(status));
  return {};
}

}  // namespace platform::graphics
