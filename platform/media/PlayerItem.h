// PlayerItem: one video or sound file to be played by a Player. The item is made for a file on
// disk (a plain path or a "file://" URL) or for a resource of a bundle. On creation it reads the
// file's length and, for a video, its picture size; a file that is missing or that cannot be read
// as media has no duration (and no picture size) and is never played to its end.
//
// When a playing item reaches its end, its player posts PlayerItemDidPlayToEndTimeNotification on
// the default notification centre with the item as object. Tests may post it themselves:
// postDidPlayToEndTime() posts exactly what the player would.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"

namespace platform {
class Bundle;
}

namespace platform::media {

inline constexpr const char* PlayerItemDidPlayToEndTimeNotification =
    "AVPlayerItemDidPlayToEndTimeNotification";

// What libavformat tells of a media file.
struct MediaFileInfo {
  // Seconds; none when the file cannot be read or does not say.
  std::optional<double> duration;
  // The picture size of the first video stream (its sample aspect ratio applied); none for a
  // sound file or an unreadable one.
  std::optional<graphics::Size> presentationSize;
};

// Reads the duration and picture size of a media file; empty when it cannot be opened.
MediaFileInfo readMediaFileInfo(const std::filesystem::path& path);

class PlayerItem : public Object, public std::enable_shared_from_this<PlayerItem> {
 public:
  // An item for a local file: a plain path or a "file://" URL (percent escapes decoded).
  static std::shared_ptr<PlayerItem> itemWithURL(const std::string& url);
  static std::shared_ptr<PlayerItem> itemWithPath(const std::filesystem::path& path);
  // An item for the resource `name`.`type` of `bundle`; nullptr when the bundle has none.
  static std::shared_ptr<PlayerItem> itemWithBundleResource(const Bundle& bundle,
                                                            const std::string& name,
                                                            const std::string& type);

  explicit PlayerItem(std::filesystem::path path);

  const std::filesystem::path& path() const { return path_; }
  std::optional<double> duration() const { return info_.duration; }
  std::optional<graphics::Size> presentationSize() const { return info_.presentationSize; }

  // Posts the end-of-item notification for this item on the default centre.
  void postDidPlayToEndTime();

  std::string description() const override { return "<PlayerItem " + path_.string() + ">"; }

 private:
  std::filesystem::path path_;
  MediaFileInfo info_;
};

}  // namespace platform::media
