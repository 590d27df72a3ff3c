// The error domain and codes of the graphics layer. Every failure of loading a font, decoding or
// encoding an image or writing a drawing out is reported as a platform::Error of this domain.
#pragma once

namespace platform::graphics {

inline constexpr const char* GraphicsErrorDomain = "platform.graphics";

enum class GraphicsErrorCode : int {
  noSuchFont = 1,           // the font asked for is not installed
  unreadableImage = 2,      // the bytes are not a PNG or JPEG image this layer can decode
  encodingFailed = 3,       // an image could not be encoded
  cannotCreateContext = 4,  // a drawing surface could not be made (size, file)
  writeFailed = 5,          // a drawing could not be written out
  unreadableDocument = 6,   // a file is not a document this layer can read (a PDF)
};

}  // namespace platform::graphics
