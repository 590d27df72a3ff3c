#include "base/FileLoader.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"

namespace vantaline {

std::string_view rawValue(FileType type) {
  switch (type) {
    case FileType::xls:
      return "xls";
    case FileType::pdf:
      return "pdf";
    case FileType::csv:
      return "csv";
    case FileType::plist:
      return "plist";
    case FileType::json:
      return "json";
  }
  return "";
}

std::optional<FileType> fileType(std::string_view raw) {
  for (FileType type :
       {FileType::xls, FileType::pdf, FileType::csv, FileType::plist, FileType::json})
    if (rawValue(type) == raw)
      return type;
  return std::nullopt;
}

platform::Result<platform::Value> JSONDecoder::decode(const platform::Data& data) const {
  return platform::Json::parse(
      std::string_view(reinterpret_cast<const char*>(data.bytes()), data.size()));
}

platform::Result<platform::Value> PropertyListDecoder::decode(const platform::Data& data) const {
  return platform::PropertyList::parse(data);
}

tl::expected<platform::Value, FileLoader::FileLoaderError>
FileLoader::read(const std::string& name, FileType type, const commonDecoderInterface& decoder) {
  auto path = platform::Bundle::main().pathForResource(name, std::string(rawValue(type)));
  std::error_code ec;
  if (!path || !std::filesystem::is_regular_file(*path, ec))
    return tl::unexpected(FileLoaderError{FileLoaderError::Kind::filePathError,
                                          "File path not exist.", std::nullopt});
  auto bytes = platform::files::readFile(*path);
  if (!bytes)
    return tl::unexpected(conversionError(bytes.error()));
  auto value = decoder.decode(*bytes);
  if (!value)
    return tl::unexpected(conversionError(value.error()));
  return std::move(*value);
}

FileLoader::FileLoaderError FileLoader::conversionError(const platform::Error& error) {
  return FileLoaderError{FileLoaderError::Kind::dataLoadingORConversionError,
                         "File when conversion. Reason: " + error.localizedDescription(), error};
}

}  // namespace vantaline
