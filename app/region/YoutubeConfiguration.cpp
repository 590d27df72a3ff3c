/*
 * Turns a bundled JSON file into a region's video settings. load reads the file into a dictionary
 * and passes it to the constructor, which copies the texts and picks each video id for the app
 * language of that moment. The result is shared as const, so a later language change shows in the
 * ids only after another load.
 */
#include "region/YoutubeConfiguration.h"

#include "base/BuildSettings.h"
#include "base/FatalError.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "region/RegionSettingsManager.h"
#include "region/RegionValues.h"

namespace vantaline {

namespace videosettings {

std::string byLanguage(const platform::Dictionary& table, std::string_view key) {
  // One value that is no text empties the result, even when the app language's own entry is good.
  const platform::Dictionary* languages = regionvalues::objectOfTexts(table, key);
  if (!languages)
    return "";
  // An entry that exists but is empty is still returned. With "en" and "FALLBACK" in the table,
  // the app language "de" gets the fallback.
  if (auto entry = regionvalues::optionalText(*languages, appLocalizedLanguage()))
    return *entry;
  return regionvalues::text(*languages, "FALLBACK");
}

// The by-language object under `key` / "IOS".
std::string platformByLanguage(const platform::Dictionary& table, std::string_view key) {
  const platform::Dictionary* perPlatform = regionvalues::object(table, key);
  return perPlatform ? byLanguage(*perPlatform, "IOS") : "";
}

}  // namespace videosettings

YoutubeConfiguration::YoutubeConfiguration(const platform::Dictionary& c)
    : url(regionvalues::text(c, "URL")),
      playlistId(regionvalues::text(c, "PLAYLIST_ID")),
      ekgVideoId(videosettings::byLanguage(c, "EKG_VIDEO_ID")),
      korvaneVideoId(videosettings::byLanguage(c, "KORVANE_VIDEO_ID")),
      duetraVideoId(videosettings::byLanguage(c, "DUETRA_VIDEO_ID")) {
  // A value in "IOS" that is no text makes the whole object count as absent, so that ends in
  // fatalError too.
  const platform::Dictionary* platformSettings = regionvalues::objectOfTexts(c, "IOS");
  if (!platformSettings)
    fatalError("Expected Youtube API key for IOS Platform");
  key = regionvalues::text(*platformSettings, "API_KEY");
  if (key.empty())
    key = BuildSettings::value(BuildSettings::videoApiKey);
  // Unlike "IOS" above, this object is optional: without it the field stays empty.
  if (const platform::Dictionary* secondary =
          regionvalues::objectOfTexts(c, "SECONDARY_PLAYLIST_ID"))
    secondaryPlaylistId = regionvalues::text(*secondary, "IOS");
  devicePairingVideoId = videosettings::platformByLanguage(c, "DEVICE_PAIRING_VIDEO_ID");
  devicePairingVideoIdForNewUser =
      videosettings::platformByLanguage(c, "NEW_USER_DEVICE_PAIRING_VIDEO_ID");
}

platform::Dictionary loadJSONDictionary(const std::string& name) {
  auto path = platform::Bundle::main().pathForResource(name, "json");
  if (!path)
    return {};
  auto text = platform::files::readText(*path);
  if (!text)
    return {};
  auto parsed = platform::Json::parse(*text);
  if (!parsed || !parsed->isDictionary())
    return {};
  return *parsed->asDictionary();
}

std::shared_ptr<const YoutubeConfiguration> YoutubeConfiguration::load(
    const std::string& fileName) {
  if (fileName.empty())
    return nullptr;
  auto configuration = loadJSONDictionary(fileName);
  // A file holding just {} is treated like a missing one and never reaches the constructor, where
  // the absent "IOS" object would stop the app.
  if (configuration.empty())
    return nullptr;
  return std::make_shared<const YoutubeConfiguration>(configuration);
}

}  // namespace vantaline
