// Utilities: dictionary reads and the files kept in Documents.
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/URL.h"
#include "ui/Utilities.h"

namespace vantaline {

namespace utilitiesstorage {

// A downloaded file (a document, an image) may be far larger than a service's answer.
constexpr size_t kDownloadedFileMaximumSize = size_t{64} << 20;

bool isSingleName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

void debugLog(const std::string& text) {
  platform::Log::write(platform::LogLevel::Debug, "[App]", text);
}

platform::Error invalidName(const std::string& name) {
  return platform::Error::withDescription(platform::FileErrorDomain, EINVAL,
                                          "Not a single file name: " + name);
}

void answerOnMain(const Utilities::DownloadCompletion& completion,
                  std::optional<std::filesystem::path> answer) {
  if (!completion)
    return;
  platform::DispatchQueue::main()->async(
      [completion, answer = std::move(answer)] { completion(answer); });
}

}  // namespace utilitiesstorage

std::optional<int64_t> Utilities::integerValue(const platform::Dictionary& dictionary,
                                               std::string_view key) {
  platform::Value value = dictionary.get(key);
  if (!value.isInteger())
    return std::nullopt;
  return value.longLongValue();
}

platform::Result<void> Utilities::removeAllFiles(std::string_view inDocumentsFolder) {
  namespace fs = std::filesystem;
  const std::string name(inDocumentsFolder);
  if (!utilitiesstorage::isSingleName(name))
    return platform::fail(utilitiesstorage::invalidName(name));
  const fs::path folder = platform::Sandbox::documents() / name;
  auto items = platform::files::list(folder);
  if (!items)
    return platform::fail(items.error());
  for (const std::string& item : *items) {
    std::error_code ignored;
    fs::remove_all(folder / item, ignored);
  }
  return {};
}

std::optional<std::filesystem::path> Utilities::documentsFolder(const std::string& named) {
  if (!utilitiesstorage::isSingleName(named))
    return std::nullopt;
  std::filesystem::path folder = platform::Sandbox::documents() / named;
  if (!platform::files::exists(folder)) {
    auto made = platform::files::createDirectories(folder);
    if (!made) {
      utilitiesstorage::debugLog(made.error().localizedDescription());
      return std::nullopt;
    }
  }
  return folder;
}

void Utilities::downloadFile(const std::string& from,
                             const std::string& fileName,
                             const std::string& fileExtension,
                             const std::string& folder,
                             DownloadCompletion completion) {
  using utilitiesstorage::answerOnMain;
  const std::string file = fileName + "." + fileExtension;
  if (!platform::net::URL::parse(from) || !utilitiesstorage::isSingleName(fileName) ||
      !utilitiesstorage::isSingleName(file)) {
    answerOnMain(completion, std::nullopt);
    return;
  }
  auto directory = documentsFolder(folder);
  if (!directory) {
    answerOnMain(completion, std::nullopt);
    return;
  }
  std::filesystem::path destination = *directory / file;
  if (platform::files::exists(destination)) {
    answerOnMain(completion, destination);
    return;
  }
  platform::net::HttpRequest request;
  request.url = from;
  request.maximumBodySize = utilitiesstorage::kDownloadedFileMaximumSize;
  platform::net::HttpClient::shared()->send(
      std::move(request), platform::DispatchQueue::global(),
      [destination, completion](platform::Result<platform::net::HttpResponse> answer) {
        auto valid = platform::net::HttpResponse::validateStatus(std::move(answer));
        if (!valid) {
          answerOnMain(completion, std::nullopt);
          return;
        }
        auto written = platform::files::writeFileAtomically(destination, valid->body);
        if (!written) {
          utilitiesstorage::debugLog(written.error().localizedDescription());
          answerOnMain(completion, std::nullopt);
          return;
        }
        answerOnMain(completion, destination);
      });
}

platform::Result<std::string> Utilities::saveFile(const platform::Data& data,
                                                  const std::filesystem::path& directoryPath,
                                                  const std::string& fileName,
                                                  const std::string& fileExtension) {
  const std::string file = fileName + fileExtension;
  if (!utilitiesstorage::isSingleName(file))
    return platform::fail(utilitiesstorage::invalidName(file));
  auto made = platform::files::createDirectories(directoryPath);
  if (!made)
    return platform::fail(made.error());
  std::filesystem::path target = directoryPath / file;
  auto written = platform::files::writeFileAtomically(target, data);
  if (!written)
    return platform::fail(written.error());
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(target, ec);
  return ec ? std::string() : absolute.string();
}

}  // namespace vantaline
