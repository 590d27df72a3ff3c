#include "platform/graphics/Image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/graphics/CairoBridge.h"
#include "platform/graphics/GraphicsError.h"
#include "platform/graphics/JpegCodec.h"

namespace platform::graphics {

namespace {

constexpr int kMaxSide = 32767;
// Larger pictures than any camera makes are refused before their pixels are allocated.
constexpr long kMaxJpegPixels = 120'000'000;

Error imageError(GraphicsErrorCode code, const std::string& description) {
  return Error::withDescription(GraphicsErrorDomain, int(code), description);
}

double validScale(double scale) {
  return std::isfinite(scale) && scale > 0 ? scale : 1;
}

bool hasPngSignature(const Data& bytes) {
  static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  return bytes.size() >= 8 && std::memcmp(bytes.bytes(), signature, 8) == 0;
}

bool hasJpegSignature(const Data& bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

struct ReadCursor {
  const Data* data;
  size_t offset = 0;
};

cairo_status_t readPng(void* closure, unsigned char* out, unsigned int length) {
  auto* cursor = static_cast<ReadCursor*>(closure);
  if (cursor->data->size() - cursor->offset < length)
    return CAIRO_STATUS_READ_ERROR;
  std::memcpy(out, cursor->data->bytes() + cursor->offset, length);
  cursor->offset += length;
  return CAIRO_STATUS_SUCCESS;
}

cairo_status_t writePng(void* closure, const unsigned char* bytes, unsigned int length) {
  static_cast<Data*>(closure)->append(bytes, length);
  return CAIRO_STATUS_SUCCESS;
}

uint32_t pngCrc(const uint8_t* bytes, size_t length) {
  uint32_t crc = 0xffffffffu;
  for (size_t i = 0; i < length; ++i) {
    crc ^= bytes[i];
    for (int k = 0; k < 8; ++k)
      crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xffffffffu;
}

// The PNG with an iTXt chunk "Texts" (UTF-8, uncompressed) right after its header chunk.
Data withTextsChunk(const Data& png, const std::vector<std::string>& texts) {
  constexpr size_t kAfterHeader = 8 + 4 + 4 + 13 + 4;
  if (png.size() < kAfterHeader)
    return png;
  std::vector<uint8_t> chunk = {'i', 'T', 'X', 't'};
  for (char c : std::string("Texts"))
    chunk.push_back(uint8_t(c));
  chunk.insert(chunk.end(), {0, 0, 0, 0, 0});  // end of keyword, no compression, no language
  for (const auto& text : texts) {
    chunk.insert(chunk.end(), text.begin(), text.end());
    chunk.push_back('\n');
  }
  auto appendBE = [](Data& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
      out.append(uint8_t(value >> shift));
  };
  Data out;
  out.append(png.bytes(), kAfterHeader);
  appendBE(out, uint32_t(chunk.size() - 4));
  out.append(chunk.data(), chunk.size());
  appendBE(out, pngCrc(chunk.data(), chunk.size()));
  out.append(png.bytes() + kAfterHeader, png.size() - kAfterHeader);
  return out;
}

// A new ARGB32 surface with the content of any image surface.
cairo_surface_t* toArgb(cairo_surface_t* source) {
  int w = cairo_image_surface_get_width(source), h = cairo_image_surface_get_height(source);
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(target);
  cairo_set_source_surface(cr, source, 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  return target;
}

uint32_t* row(cairo_surface_t* surface, int y) {
  return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface) +
                                     size_t(y) * size_t(cairo_image_surface_get_stride(surface)));
}

// The storage word of cairo's ARGB32: alpha in the top byte, then red, green, blue; whatever the
// byte order of the machine.
Pixel unpack(uint32_t v) {
  return Pixel{uint8_t((v >> 16) & 0xFF), uint8_t((v >> 8) & 0xFF), uint8_t(v & 0xFF),
               uint8_t(v >> 24)};
}

uint32_t pack(Pixel p) {
  return (uint32_t(p.alpha) << 24) | (uint32_t(p.red) << 16) | (uint32_t(p.green) << 8) |
         uint32_t(p.blue);
}

uint8_t unpremultiply(uint8_t c, uint8_t a) {
  if (a == 0)
    return 0;
  return uint8_t(std::min(255, (c * 255 + a / 2) / a));
}

uint8_t premultiply(uint8_t c, uint8_t a) {
  return uint8_t((c * a + 127) / 255);
}

}  // namespace

namespace bridge {
cairo_surface_t* ImageAccess::surface(const Image& image) {
  return image.storage_ ? image.storage_->surface : nullptr;
}

Image ImageAccess::make(cairo_surface_t* argbSurface, double scale) {
  return Image(std::make_shared<ImageStorage>(argbSurface), scale);
}
}  // namespace bridge

Image::Image() = default;

Image::Image(int pixelWidth, int pixelHeight, double scale) : scale_(validScale(scale)) {
  if (pixelWidth <= 0 || pixelHeight <= 0 || pixelWidth > kMaxSide || pixelHeight > kMaxSide)
    return;
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return;
  }
  storage_ = std::make_shared<ImageStorage>(surface);
}

Image::Image(std::shared_ptr<ImageStorage> storage, double scale)
    : storage_(std::move(storage)), scale_(validScale(scale)) {}

Result<Image> Image::decode(const Data& bytes, double scale) {
  if (hasPngSignature(bytes))
    return fromPNG(bytes, scale);
  if (hasJpegSignature(bytes))
    return fromJPEG(bytes, scale);
  return fail(imageError(GraphicsErrorCode::unreadableImage, "not a PNG or JPEG image"));
}

Result<Image> Image::fromPNG(const Data& bytes, double scale) {
  if (!hasPngSignature(bytes))
    return fail(imageError(GraphicsErrorCode::unreadableImage, "not a PNG image"));
  ReadCursor cursor{&bytes};
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readPng, &cursor);
  cairo_status_t status = cairo_surface_status(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return fail(imageError(GraphicsErrorCode::unreadableImage,
                           std::string("unreadable PNG image: ") + cairo_status_to_string(status)));
  }
  if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
    cairo_surface_t* converted = toArgb(surface);
    cairo_surface_destroy(surface);
    surface = converted;
  }
  return bridge::ImageAccess::make(surface, scale);
}

Result<Image> Image::fromJPEG(const Data& bytes, double scale) {
  if (!hasJpegSignature(bytes))
    return fail(imageError(GraphicsErrorCode::unreadableImage, "not a JPEG image"));
  auto decoded = jpeg::decode(bytes, kMaxSide, kMaxJpegPixels);
  if (!decoded)
    return fail(decoded.error());
  Image image(decoded->width, decoded->height, scale);
  if (image.isEmpty())
    return fail(imageError(GraphicsErrorCode::unreadableImage, "JPEG image too large"));
  cairo_surface_t* surface = image.storage_->surface;
  cairo_surface_flush(surface);
  const uint8_t* rgb = decoded->rgb.data();
  for (int y = 0; y < decoded->height; ++y) {
    uint32_t* out = row(surface, y);
    for (int x = 0; x < decoded->width; ++x, rgb += 3)
      out[x] = pack(Pixel{rgb[0], rgb[1], rgb[2], 255});
  }
  cairo_surface_mark_dirty(surface);
  return image;
}

Result<Data> Image::pngData() const {
  if (isEmpty())
    return fail(imageError(GraphicsErrorCode::encodingFailed, "empty image"));
  Data out;
  cairo_status_t status = cairo_surface_write_to_png_stream(storage_->surface, writePng, &out);
  if (status != CAIRO_STATUS_SUCCESS)
    return fail(imageError(GraphicsErrorCode::encodingFailed,
                           std::string("PNG encoding failed: ") + cairo_status_to_string(status)));
  if (bridge::keepsDrawnTexts())
    if (const auto* texts = bridge::drawnTexts(storage_->surface); texts && !texts->empty())
      return withTextsChunk(out, *texts);
  return out;
}

Result<Data> Image::jpegData(double quality) const {
  if (isEmpty())
    return fail(imageError(GraphicsErrorCode::encodingFailed, "empty image"));
  cairo_surface_flush(storage_->surface);
  int w = pixelWidth(), h = pixelHeight();
  std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3);
  uint8_t* out = rgb.data();
  for (int y = 0; y < h; ++y) {
    const uint32_t* in = row(storage_->surface, y);
    for (int x = 0; x < w; ++x) {
      Pixel p = unpack(in[x]);  // premultiplied: as if over black
      *out++ = p.red;
      *out++ = p.green;
      *out++ = p.blue;
    }
  }
  return jpeg::encode(rgb, w, h, quality);
}

bool Image::isEmpty() const {
  return !storage_;
}

int Image::pixelWidth() const {
  return storage_ ? cairo_image_surface_get_width(storage_->surface) : 0;
}

int Image::pixelHeight() const {
  return storage_ ? cairo_image_surface_get_height(storage_->surface) : 0;
}

Size Image::size() const {
  return Size{pixelWidth() / scale_, pixelHeight() / scale_};
}

std::optional<Pixel> Image::premultipliedPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight())
    return std::nullopt;
  cairo_surface_flush(storage_->surface);
  return unpack(row(storage_->surface, y)[x]);
}

std::optional<Pixel> Image::pixel(int x, int y) const {
  auto p = premultipliedPixel(x, y);
  if (!p)
    return std::nullopt;
  return Pixel{unpremultiply(p->red, p->alpha), unpremultiply(p->green, p->alpha),
               unpremultiply(p->blue, p->alpha), p->alpha};
}

bool Image::setPremultipliedPixel(int x, int y, Pixel p) {
  if (x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight())
    return false;
  makeUnique();
  p.red = std::min(p.red, p.alpha);
  p.green = std::min(p.green, p.alpha);
  p.blue = std::min(p.blue, p.alpha);
  cairo_surface_flush(storage_->surface);
  row(storage_->surface, y)[x] = pack(p);
  cairo_surface_mark_dirty(storage_->surface);
  return true;
}

bool Image::setPixel(int x, int y, Pixel p) {
  return setPremultipliedPixel(x, y,
                               Pixel{premultiply(p.red, p.alpha), premultiply(p.green, p.alpha),
                                     premultiply(p.blue, p.alpha), p.alpha});
}

void Image::makeUnique() {
  if (!storage_)
    return;
  // Shared with another Image, or still referenced by a drawing that has not been written out.
  if (storage_.use_count() == 1 && cairo_surface_get_reference_count(storage_->surface) == 1)
    return;
  cairo_surface_flush(storage_->surface);
  storage_ = std::make_shared<ImageStorage>(toArgb(storage_->surface));
}

std::optional<Image> Image::cropped(int x, int y, int width, int height) const {
  int x0 = std::max(x, 0), y0 = std::max(y, 0);
  long x1 = std::min(long(x) + width, long(pixelWidth()));
  long y1 = std::min(long(y) + height, long(pixelHeight()));
  if (isEmpty() || x1 <= x0 || y1 <= y0)
    return std::nullopt;
  Image out(int(x1 - x0), int(y1 - y0), scale_);
  cairo_surface_flush(storage_->surface);
  for (int r = 0; r < out.pixelHeight(); ++r)
    std::memcpy(row(out.storage_->surface, r), row(storage_->surface, y0 + r) + x0,
                size_t(out.pixelWidth()) * 4);
  cairo_surface_mark_dirty(out.storage_->surface);
  return out;
}

Image Image::tinted(const Color& color) const {
  if (isEmpty())
    return *this;
  Image out(pixelWidth(), pixelHeight(), scale_);
  cairo_surface_flush(storage_->surface);
  for (int y = 0; y < pixelHeight(); ++y) {
    const uint32_t* in = row(storage_->surface, y);
    uint32_t* o = row(out.storage_->surface, y);
    for (int x = 0; x < pixelWidth(); ++x) {
      double a = (in[x] >> 24) / 255.0 * color.alpha;
      o[x] = pack(Pixel{uint8_t(std::lround(color.red * a * 255)),
                        uint8_t(std::lround(color.green * a * 255)),
                        uint8_t(std::lround(color.blue * a * 255)), uint8_t(std::lround(a * 255))});
    }
  }
  cairo_surface_mark_dirty(out.storage_->surface);
  return out;
}

}  // namespace platform::graphics
