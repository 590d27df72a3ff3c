// Bundle: what the application ships, found by name and type. The main bundle's resources are the
// folder "resources" beside the executable (or in a folder above it, as in a build tree); the
// setting VANTALINE_RESOURCES in the environment, or setResourceRoot in tests, points elsewhere.
// Names and types are single file-name parts: a name with "/" or ".." finds nothing.
//
// Localised texts: a bundle's localisations are its folders "<language>.lproj" ("de-DE.lproj");
// each holds string tables "<table>.json" (default table "Localizable"), a JSON object of keys to
// texts, read once per bundle. A bundle opened at a localisation folder answers from that
// folder's tables. The process may install one localisation override: from then on every
// localizedString() of every bundle runs it, and the override reaches the platform's own lookup
// through platformLocalizedString(). With the override comes, when it answers from a localisation
// of its own choosing, the choice itself, so that localised resources other than texts (images)
// follow the same localisation as the texts.
//
// Information dictionary: the bundle's "Info.plist" (an XML property list holding a dictionary),
// read once per bundle.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace platform {

class Bundle {
 public:
  explicit Bundle(std::filesystem::path resourceRoot,
                  std::string identifier = "",
                  std::string version = "");

  // The application's bundle.
  static Bundle& main();
  // Points the main bundle at another folder (tests); an empty path goes back to the default.
  static void setResourceRoot(const std::filesystem::path& root);
  // A bundle at a folder (such as a localisation folder of the main bundle), identified as its
  // "Info.plist" names it ("CFBundleIdentifier"; none without one); nullptr when the folder does
  // not exist.
  static std::shared_ptr<Bundle> open(const std::filesystem::path& folder);

  // Empty when the bundle has none.
  const std::string& bundleIdentifier() const { return identifier_; }
  // The short version text ("1.0.0").
  const std::string& version() const { return version_; }
  const std::filesystem::path& resourcePath() const { return root_; }

  // resourcePath/[subdirectory/]name.type, if such a file or folder exists. An empty type means
  // the name is the whole file name.
  std::optional<std::filesystem::path> pathForResource(const std::string& name,
                                                       const std::string& type,
                                                       const std::string& subdirectory = "") const;

  // The information dictionary; nullopt when the bundle has none (or it is not a dictionary).
  std::optional<Dictionary> infoDictionary() const;
  // Its value under the key; absent when there is none.
  Value objectForInfoDictionaryKey(const std::string& key) const;

  // The names of the localisation folders ("de-DE" for "de-DE.lproj"), sorted; listed once per
  // bundle (and again after setResourceRoot), as its tables are read once.
  std::vector<std::string> localizations() const;

  // The text of a key: the localisation override's answer when one is installed, else
  // platformLocalizedString().
  std::string localizedString(const std::string& key,
                              const std::optional<std::string>& value = std::nullopt,
                              const std::optional<std::string>& table = std::nullopt) const;
  // The platform's own lookup. The table is the bundle's own "<table>.json" when it has one (a
  // bundle opened at a localisation folder), else that of the localisation that best matches
  // Locale::preferredLanguages() (the same name, else the same language part, else "en-US",
  // else the first). A key the table lacks, or a missing table, answers the value when it is
  // given and not empty, else the key.
  std::string platformLocalizedString(const std::string& key,
                                      const std::optional<std::string>& value = std::nullopt,
                                      const std::optional<std::string>& table = std::nullopt) const;

  // The name of the localisation folder the bundle's texts come from ("ja" for "ja.lproj"): the
  // installed choice's answer when it gives one, else the folder platformLocalizedString() reads
  // (the best match of the preferred languages). nullopt for a bundle that has no localisations
  // or answers from tables of its own.
  std::optional<std::string> localization() const;
  std::optional<std::string> platformLocalization() const;

  using LocalizationOverride = std::function<std::string(const Bundle& bundle,
                                                         const std::string& key,
                                                         const std::optional<std::string>& value,
                                                         const std::optional<std::string>& table)>;
  // The localisation the override answers a bundle's texts from; nullopt leaves the bundle to the
  // platform's choice.
  using LocalizationChoice = std::function<std::optional<std::string>(const Bundle& bundle)>;
  // Installs the process-wide override, with the choice it makes when it has one; an empty
  // function removes both. Removed between tests.
  static void setLocalizationOverride(LocalizationOverride localizationOverride,
                                      LocalizationChoice localizationChoice = nullptr);
  static bool hasLocalizationOverride();

 private:
  struct Tables;
  // Whether the bundle's folder holds the table file itself (a bundle opened at a localisation).
  bool hasOwnTable(const std::string& tableFile) const;
  // The localisation that best matches the preferred languages.
  std::optional<std::string> bestLocalization() const;
  std::string lookUp(const std::string& tableFile,
                     const std::string& key,
                     const std::optional<std::string>& value) const;

  std::filesystem::path root_;
  std::string identifier_;
  std::string version_;
  std::shared_ptr<Tables> tables_;
};

}  // namespace platform
