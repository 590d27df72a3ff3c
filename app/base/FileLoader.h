// FileLoader: reads a data file shipped in the main bundle and decodes it into a value of the
// caller's type with a decoder the caller chooses. Its two failures are one error type with a
// message: no such file ("File path not exist."), or content that cannot be read or decoded
// ("File when conversion. Reason: " and the underlying error's description). It logs nothing and
// never retries.
//
// The result type is decodable as shell/Decodable.h says.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Decodable.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace vantaline {

// The kind of a bundle file; its raw value is the extension.
enum class FileType { xls, pdf, csv, plist, json };

std::string_view rawValue(FileType type);
// One of "xls", "pdf", "csv", "plist", "json" exactly; nullopt for any other text.
std::optional<FileType> fileType(std::string_view rawValue);

// A decoder the loader can use: turns bytes into a value, or fails with its own error.
class commonDecoderInterface {
 public:
  virtual ~commonDecoderInterface() = default;
  virtual platform::Result<platform::Value> decode(const platform::Data& data) const = 0;
};

class JSONDecoder : public commonDecoderInterface {
 public:
  platform::Result<platform::Value> decode(const platform::Data& data) const override;
};

class PropertyListDecoder : public commonDecoderInterface {
 public:
  platform::Result<platform::Value> decode(const platform::Data& data) const override;
};

class FileLoader {
 public:
  struct FileLoaderError {
    enum class Kind { filePathError, dataLoadingORConversionError };
    Kind kind;
    std::string message;
    // The read or decoding error behind a dataLoadingORConversionError.
    std::optional<platform::Error> underlying;
  };

  template <class T>
  static tl::expected<T, FileLoaderError> load(const std::string& name,
                                               FileType type,
                                               const commonDecoderInterface& decoder) {
    auto bytes = read(name, type, decoder);
    if (!bytes)
      return tl::unexpected(bytes.error());
    auto decoded = decoding::Decode<T>::from(*bytes);
    if (!decoded)
      return tl::unexpected(conversionError(decoded.error()));
    return std::move(*decoded);
  }

 private:
  // The decoder's value of the file's content.
  static tl::expected<platform::Value, FileLoaderError> read(const std::string& name,
                                                             FileType type,
                                                             const commonDecoderInterface& decoder);
  static FileLoaderError conversionError(const platform::Error& error);
};

}  // namespace vantaline
