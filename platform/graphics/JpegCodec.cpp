#include "platform/graphics/JpegCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <jpeglib.h>

#include <algorithm>
#include <cmath>

#include "platform/graphics/GraphicsError.h"

namespace platform::graphics::jpeg {

namespace {

// libjpeg reports a fatal error through error_exit, which must not return; it jumps back to the
// call that started the work. Everything with a destructor lives outside the jumping frame.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void onError(j_common_ptr info) {
  auto* manager = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->format_message)(info, manager->message);
  std::longjmp(manager->jump, 1);
}

void onMessage(j_common_ptr, int) {}  // warnings are not printed

Error jpegError(GraphicsErrorCode code, const std::string& description) {
  return Error::withDescription(GraphicsErrorDomain, int(code), description);
}

// Runs the decoder; false with the library's message on failure. No C++ object with a destructor
// is created inside this function, so the jump out of libjpeg skips nothing.
bool runDecode(const Data& bytes,
               int maxSide,
               long maxPixels,
               Decoded* out,
               bool* tooLarge,
               char* message) {
  jpeg_decompress_struct info;
  ErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = onError;
  errors.base.emit_message = onMessage;
  errors.message[0] = '\0';
  if (setjmp(errors.jump)) {
    std::snprintf(message, JMSG_LENGTH_MAX, "%s", errors.message);
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.bytes(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  if (int(info.image_width) > maxSide || int(info.image_height) > maxSide ||
      double(info.image_width) * double(info.image_height) > double(maxPixels)) {
    *tooLarge = true;
    jpeg_destroy_decompress(&info);
    return false;
  }
  bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(&info);
  // Adobe writes CMYK inverted; that is the only kind seen in practice.
  bool inverted = info.saw_Adobe_marker;
  out->width = int(info.output_width);
  out->height = int(info.output_height);
  out->rgb.resize(size_t(out->width) * size_t(out->height) * 3);
  int components = info.output_components;
  // A scanline buffer from libjpeg's own pool, freed with the decompressor.
  JSAMPARRAY line = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                              info.output_width * JDIMENSION(components), 1);
  while (info.output_scanline < info.output_height) {
    size_t y = info.output_scanline;
    jpeg_read_scanlines(&info, line, 1);
    uint8_t* dst = out->rgb.data() + y * size_t(out->width) * 3;
    const uint8_t* src = line[0];
    for (int x = 0; x < out->width; ++x, src += components, dst += 3) {
      if (components == 4) {
        int c = inverted ? src[0] : 255 - src[0];
        int m = inverted ? src[1] : 255 - src[1];
        int yy = inverted ? src[2] : 255 - src[2];
        int k = inverted ? src[3] : 255 - src[3];
        dst[0] = uint8_t(c * k / 255);
        dst[1] = uint8_t(m * k / 255);
        dst[2] = uint8_t(yy * k / 255);
      } else {
        dst[0] = src[0];
        dst[1] = src[components > 1 ? 1 : 0];
        dst[2] = src[components > 2 ? 2 : 0];
      }
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

bool runEncode(const uint8_t* rgb,
               int width,
               int height,
               int quality,
               unsigned char** buffer,
               unsigned long* size,
               char* message) {
  jpeg_compress_struct info;
  ErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = onError;
  errors.base.emit_message = onMessage;
  errors.message[0] = '\0';
  if (setjmp(errors.jump)) {
    std::snprintf(message, JMSG_LENGTH_MAX, "%s", errors.message);
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, buffer, size);
  info.image_width = JDIMENSION(width);
  info.image_height = JDIMENSION(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);  // YCbCr with a JFIF APP0 header
  info.write_JFIF_header = TRUE;
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW line = const_cast<JSAMPROW>(rgb + size_t(info.next_scanline) * size_t(width) * 3);
    jpeg_write_scanlines(&info, &line, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

Result<Decoded> decode(const Data& bytes, int maxSide, long maxPixels) {
  auto out = std::make_unique<Decoded>();
  bool tooLarge = false;
  char message[JMSG_LENGTH_MAX] = {0};
  if (!runDecode(bytes, maxSide, maxPixels, out.get(), &tooLarge, message)) {
    if (tooLarge)
      return fail(jpegError(GraphicsErrorCode::unreadableImage, "JPEG image too large"));
    return fail(jpegError(GraphicsErrorCode::unreadableImage,
                          std::string("unreadable JPEG image: ") + message));
  }
  return std::move(*out);
}

Result<Data> encode(const std::vector<uint8_t>& rgb, int width, int height, double quality) {
  if (width <= 0 || height <= 0 || rgb.size() < size_t(width) * size_t(height) * 3)
    return fail(jpegError(GraphicsErrorCode::encodingFailed, "no pixels to encode"));
  double q = std::isfinite(quality) ? std::clamp(quality, 0.0, 1.0) : 0.5;
  int libQuality = std::max(1, int(std::lround(q * 100)));
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  char message[JMSG_LENGTH_MAX] = {0};
  bool ok = runEncode(rgb.data(), width, height, libQuality, &buffer, &size, message);
  Data out;
  if (ok && buffer)
    out = Data(buffer, size);
  std::free(buffer);
  if (!ok)
    return fail(jpegError(GraphicsErrorCode::encodingFailed,
                          std::string("JPEG encoding failed: ") + message));
  return out;
}

}  // namespace platform::graphics::jpeg
