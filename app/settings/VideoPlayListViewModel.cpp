/*
 * Turns play-list answers into the rows of the help-video list. The constructor settles the
 * configuration and the FAQ address, while parsePlaylist() may run many times on the same list. A
 * primary answer empties, refills and filters that list, and a secondary one only adds to it, so
 * the secondary has to be parsed after the primary.
 */
#include "settings/VideoPlayListViewModel.h"

#include <algorithm>

#include "region/RegionAppSupportConfiguration.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "region/RegionValues.h"
#include "settings/YouTubeSettingsManager.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace {

constexpr std::string_view kTradeMark = "\u2122";

void removeTradeMarks(std::string& text) {
  // The search goes on from where the sign was cut, because the rest of the text has moved up to
  // that position: in "A™™" both cuts happen at 1.
  for (auto at = text.find(kTradeMark); at != std::string::npos; at = text.find(kTradeMark, at))
    text.erase(at, kTradeMark.size());
}

std::optional<std::string> pairingFAQ() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  if (settings && settings->appSupportConfiguration)
    return settings->appSupportConfiguration->faqPairingURL();
  return RegionAppSupportConfiguration(platform::Dictionary()).faqPairingURL();
}

}  // namespace

std::vector<YoutubeVideo> filterVideos(const std::vector<YoutubeVideo>& videos,
                                       const std::vector<std::string>& ids) {
  std::vector<YoutubeVideo> kept;
  for (const auto& video : videos)
    if (std::find(ids.begin(), ids.end(), video.videoId) != ids.end())
      kept.push_back(video);
  return kept;
}

VideoPlayListViewModel::VideoPlayListViewModel()
    : youtubeConfiguration(YouTubeSettingsManager::shared().configuration()), faqUrl(pairingFAQ()) {
  if (!youtubeConfiguration)
    youtubeConfiguration = std::make_shared<const YoutubeConfiguration>();
}

void VideoPlayListViewModel::parsePlaylist(const platform::Dictionary& answer,
                                           VideoViewType viewType,
                                           bool isSecondaryPlaylist) {
  // Clearing comes before the items are checked, so a malformed primary answer leaves an empty
  // list, while a malformed secondary one leaves the primary's videos standing. A single item that
  // is not a dictionary rejects the whole answer, which is why the loop can dereference
  // asDictionary() untested.
  if (!isSecondaryPlaylist)
    youtubeVideos.clear();
  const platform::Value itemsValue = answer.get("items");
  const platform::Array* items = itemsValue.asArray();
  if (!items || !std::all_of(items->begin(), items->end(),
                             [](const platform::Value& item) { return item.isDictionary(); }))
    return;
  const bool withoutTradeMarks =
      UserProfileManager::isEMEACountry(RegionSettingsManager::shared().selectedCountry());
  for (const auto& item : *items) {
    const platform::Dictionary* snippet = regionvalues::object(*item.asDictionary(), "snippet");
    const platform::Dictionary* resource =
        snippet ? regionvalues::objectOfTexts(*snippet, "resourceId") : nullptr;
    if (!resource)
      continue;
    YoutubeVideo video;
    video.videoId = regionvalues::text(*resource, "videoId");
    if (video.videoId.empty())
      continue;
    video.title = regionvalues::text(*snippet, "title");
    video.description = regionvalues::text(*snippet, "description");
    if (withoutTradeMarks) {
      removeTradeMarks(video.title);
      removeTradeMarks(video.description);
    }
    const platform::Dictionary* thumbnails = regionvalues::object(*snippet, "thumbnails");
    if (const platform::Dictionary* preview =
            thumbnails ? regionvalues::object(*thumbnails, "default") : nullptr)
      video.imageURL = regionvalues::text(*preview, "url");
    youtubeVideos.push_back(std::move(video));
  }
  // The filter covers the whole list, so it must not run once secondary videos are in it. With ids
  // a and c allowed, a primary a, b, c becomes a, c, and a secondary d then makes it a, c, d.
  if (!isSecondaryPlaylist)
    youtubeVideos = filterVideos(youtubeVideos, YouTubeSettingsManager::shared().videoIds(
                                                    viewType == VideoViewType::HelpVideo));
}

}  // namespace vantaline
