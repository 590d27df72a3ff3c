#include "platform/foundation/Bundle.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/PropertyList.h"
#include "platform/testing/Reset.h"

#ifndef VANTALINE_VERSION
#define VANTALINE_VERSION "0.0.0"
#endif

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kMainIdentifier = "com.vantaline.app";

bool isSingleName(const std::string& part) {
  return part != "." && part != ".." && part.find('/') == std::string::npos &&
         part.find('\0') == std::string::npos;
}

fs::path executableDirectory() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path(ec) : exe.parent_path();
}

fs::path defaultResourceRoot() {
  if (const char* env = std::getenv("VANTALINE_RESOURCES"); env && *env)
    return env;
  // Beside the executable, or in a folder above it (the build tree sits inside the source tree).
  fs::path dir = executableDirectory();
  for (int up = 0; up < 4 && !dir.empty(); ++up) {
    std::error_code ec;
    if (fs::is_directory(dir / "resources", ec))
      return dir / "resources";
    if (!dir.has_parent_path() || dir.parent_path() == dir)
      break;
    dir = dir.parent_path();
  }
  return executableDirectory() / "resources";
}

std::mutex mainMutex;
Bundle*& mainBundle() {
  static Bundle* bundle = nullptr;
  return bundle;
}

constexpr const char* kLocalizationType = "lproj";
constexpr const char* kDefaultTable = "Localizable";
constexpr const char* kDevelopmentLocalization = "en-US";

struct OverrideSlot {
  std::mutex mutex;
  std::shared_ptr<const Bundle::LocalizationOverride> installed;
  std::shared_ptr<const Bundle::LocalizationChoice> choice;
};
OverrideSlot& overrideSlot() {
  static auto* slot = new OverrideSlot();
  return *slot;
}

std::string languagePart(const std::string& language) {
  return language.substr(0, language.find_first_of("-_"));
}

}  // namespace

// String tables read so far, by file name relative to the bundle's folder; a null table is a file
// that does not exist or does not read as a JSON object.
struct Bundle::Tables {
  using Table = std::unordered_map<std::string, std::string>;
  std::mutex mutex;
  std::unordered_map<std::string, std::shared_ptr<const Table>> byFile;
  // The information dictionary once read (the inner nullopt: the bundle has none).
  std::optional<std::optional<Dictionary>> info;
  // The localisation folders once listed.
  std::optional<std::vector<std::string>> localizations;
};

namespace {

// String tables parsed so far, by file (as its stamp names it, whatever path leads to it), kept
// across bundles and resets: a file that changes is parsed afresh.
using Table = std::unordered_map<std::string, std::string>;
std::shared_ptr<const Table> readTable(const fs::path& path) {
  static std::mutex mutex;
  static auto* parsedFiles = new std::map<files::FileStamp, std::shared_ptr<const Table>>;
  const auto stamp = files::stamp(path);
  if (!stamp)
    return nullptr;
  {
    std::lock_guard lock(mutex);
    if (auto kept = parsedFiles->find(*stamp); kept != parsedFiles->end())
      return kept->second;
  }
  auto text = files::readText(path);
  auto parsed = text ? Json::parse(*text) : Result<Value>(fail(text.error()));
  std::shared_ptr<const Table> table;
  if (parsed && parsed->isDictionary()) {
    auto made = std::make_shared<Table>();
    for (const auto& [entryKey, entryValue] : *parsed->asDictionary())
      if (const std::string* entryText = entryValue.asString())
        made->emplace(entryKey, *entryText);
    table = made;
  }
  std::lock_guard lock(mutex);
  parsedFiles->insert_or_assign(*stamp, table);
  return table;
}

}  // namespace

Bundle::Bundle(fs::path resourceRoot, std::string identifier, std::string version)
    : root_(std::move(resourceRoot)),
      identifier_(std::move(identifier)),
      version_(std::move(version)),
      tables_(std::make_shared<Tables>()) {}

Bundle& Bundle::main() {
  std::lock_guard lock(mainMutex);
  if (!mainBundle()) {
    mainBundle() = new Bundle(defaultResourceRoot(), kMainIdentifier, VANTALINE_VERSION);
    platform::testing::registerReset("platform.Bundle", [] {
      setResourceRoot({});
      setLocalizationOverride(nullptr);
    });
  }
  return *mainBundle();
}

void Bundle::setResourceRoot(const fs::path& root) {
  Bundle& bundle = main();
  std::lock_guard lock(mainMutex);
  bundle.root_ = root.empty() ? defaultResourceRoot() : root;
  std::lock_guard tables(bundle.tables_->mutex);
  bundle.tables_->byFile.clear();
  bundle.tables_->info.reset();
  bundle.tables_->localizations.reset();
}

std::optional<Dictionary> Bundle::infoDictionary() const {
  std::lock_guard lock(tables_->mutex);
  if (!tables_->info) {
    auto parsed = PropertyList::parseFile(root_ / "Info.plist");
    if (parsed && parsed->isDictionary())
      tables_->info = *parsed->asDictionary();
    else
      tables_->info = std::optional<Dictionary>();
  }
  return *tables_->info;
}

Value Bundle::objectForInfoDictionaryKey(const std::string& key) const {
  auto info = infoDictionary();
  return info ? info->get(key) : Value();
}

std::shared_ptr<Bundle> Bundle::open(const fs::path& folder) {
  std::error_code ec;
  if (folder.empty() || !fs::is_directory(folder, ec))
    return nullptr;
  auto bundle = std::make_shared<Bundle>(folder);
  // A bundle is known by the identifier its information dictionary gives it.
  bundle->identifier_ = bundle->objectForInfoDictionaryKey("CFBundleIdentifier").stringOr("");
  return bundle;
}

std::optional<fs::path> Bundle::pathForResource(const std::string& name,
                                                const std::string& type,
                                                const std::string& subdirectory) const {
  if (name.empty() || !isSingleName(name) || (!type.empty() && !isSingleName(type)))
    return std::nullopt;
  fs::path folder = root_;
  if (!subdirectory.empty()) {
    fs::path sub(subdirectory);
    for (const auto& part : sub)
      if (!isSingleName(part.string()))
        return std::nullopt;
    folder /= sub;
  }
  fs::path file = folder / (type.empty() ? name : name + "." + type);
  std::error_code ec;
  if (!fs::is_regular_file(file, ec) && !fs::is_directory(file, ec))
    return std::nullopt;
  return file;
}

std::vector<std::string> Bundle::localizations() const {
  {
    std::lock_guard lock(tables_->mutex);
    if (tables_->localizations)
      return *tables_->localizations;
  }
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& entry = it->path();
    std::error_code dirError;
    if (entry.extension() == std::string(".") + kLocalizationType &&
        fs::is_directory(entry, dirError))
      names.push_back(entry.stem().string());
  }
  std::sort(names.begin(), names.end());
  std::lock_guard lock(tables_->mutex);
  tables_->localizations = names;
  return names;
}

std::string Bundle::localizedString(const std::string& key,
                                    const std::optional<std::string>& value,
                                    const std::optional<std::string>& table) const {
  std::shared_ptr<const LocalizationOverride> installed;
  {
    auto& slot = overrideSlot();
    std::lock_guard lock(slot.mutex);
    installed = slot.installed;
  }
  if (installed)
    return (*installed)(*this, key, value, table);
  return platformLocalizedString(key, value, table);
}

std::string Bundle::platformLocalizedString(const std::string& key,
                                            const std::optional<std::string>& value,
                                            const std::optional<std::string>& table) const {
  const std::string tableName = table && !table->empty() ? *table : kDefaultTable;
  if (!isSingleName(tableName))
    return value && !value->empty() ? *value : key;
  const std::string tableFile = tableName + ".json";
  if (hasOwnTable(tableFile))
    return lookUp(tableFile, key, value);

  const auto chosen = bestLocalization();
  if (!chosen)
    return value && !value->empty() ? *value : key;
  return lookUp(*chosen + "." + kLocalizationType + "/" + tableFile, key, value);
}

bool Bundle::hasOwnTable(const std::string& tableFile) const {
  {
    std::lock_guard lock(tables_->mutex);
    auto found = tables_->byFile.find(tableFile);
    if (found != tables_->byFile.end())
      return found->second != nullptr;
  }
  std::error_code ec;
  if (fs::is_regular_file(root_ / tableFile, ec))
    return true;
  std::lock_guard lock(tables_->mutex);
  tables_->byFile.emplace(tableFile, nullptr);
  return false;
}

std::optional<std::string> Bundle::platformLocalization() const {
  if (hasOwnTable(std::string(kDefaultTable) + ".json"))
    return std::nullopt;
  return bestLocalization();
}

std::optional<std::string> Bundle::bestLocalization() const {
  // The localisation that best matches the preferred languages.
  const auto available = localizations();
  for (const auto& language : Locale::preferredLanguages()) {
    if (std::find(available.begin(), available.end(), language) != available.end())
      return language;
    auto sameLanguage = std::find_if(available.begin(), available.end(), [&](const auto& name) {
      return languagePart(name) == languagePart(language);
    });
    if (sameLanguage != available.end())
      return *sameLanguage;
  }
  if (std::find(available.begin(), available.end(), kDevelopmentLocalization) != available.end())
    return kDevelopmentLocalization;
  if (!available.empty())
    return available.front();
  return std::nullopt;
}

std::optional<std::string> Bundle::localization() const {
  std::shared_ptr<const LocalizationChoice> choice;
  {
    auto& slot = overrideSlot();
    std::lock_guard lock(slot.mutex);
    choice = slot.choice;
  }
  if (choice)
    if (auto chosen = (*choice)(*this))
      return chosen;
  return platformLocalization();
}

std::string Bundle::lookUp(const std::string& tableFile,
                           const std::string& key,
                           const std::optional<std::string>& value) const {
  std::shared_ptr<const Tables::Table> table;
  {
    std::lock_guard lock(tables_->mutex);
    auto found = tables_->byFile.find(tableFile);
    if (found != tables_->byFile.end()) {
      table = found->second;
    } else {
      table = readTable(root_ / tableFile);
      tables_->byFile.emplace(tableFile, table);
    }
  }
  if (table) {
    auto found = table->find(key);
    if (found != table->end())
      return found->second;
  }
  return value && !value->empty() ? *value : key;
}

void Bundle::setLocalizationOverride(LocalizationOverride localizationOverride,
                                     LocalizationChoice localizationChoice) {
  main();  // the reset that removes the override is registered with the main bundle
  auto& slot = overrideSlot();
  std::lock_guard lock(slot.mutex);
  const bool installing = bool(localizationOverride);
  slot.installed =
      installing ? std::make_shared<const LocalizationOverride>(std::move(localizationOverride))
                 : nullptr;
  slot.choice = installing && localizationChoice
                    ? std::make_shared<const LocalizationChoice>(std::move(localizationChoice))
                    : nullptr;
}

bool Bundle::hasLocalizationOverride() {
  auto& slot = overrideSlot();
  std::lock_guard lock(slot.mutex);
  return slot.installed != nullptr;
}

}  // namespace platform
