// Utilities: dictionary reads and Documents clean-up.
#include <filesystem>
#include <system_error>

#include "platform/foundation/Files.h"
#include "ui/Utilities.h"

namespace vantaline {

int64_t Utilities::integerValue(const platform::Dictionary& dictionary, std::string_view key) {
  platform::Value value = dictionary.get(key);
  return value.isInteger() ? value.longLongValue() : 0;
}

void Utilities::removeAllFiles(std::string_view inDocumentsFolder) {
  namespace fs = std::filesystem;
  const std::string name(inDocumentsFolder);
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
    return;
  const fs::path folder = platform::Sandbox::documents() / name;
  std::error_code ec;
  std::vector<fs::path> items;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    items.push_back(it->path());
  for (const fs::path& item : items) {
    std::error_code ignored;
    fs::remove_all(item, ignored);
  }
}

}  // namespace vantaline
