#include "platform/media/PlayerItem.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <cmath>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"

namespace platform::media {

namespace {

// Lets unique_ptr close the input on each return path; avformat_close_input takes the address of
// the pointer because it also sets it to null.
struct InputCloser {
  void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};

// Rejects the infinity or NaN that a time base with a zero denominator would give.
bool isUsable(double seconds) {
  return std::isfinite(seconds) && seconds >= 0;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// Decodes in one pass, so "a%20b" gives "a b" and "%2541" gives "%41", not "A". A "%" without two
// hex digits after it is kept as it stands.
std::string percentDecoded(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
        hexDigit(text[i + 2]) >= 0) {
      out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

MediaFileInfo readMediaFileInfo(const std::filesystem::path& path) {
  MediaFileInfo info;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec))
    return info;
  // This log level is global to the process, not tied to this file.
  av_log_set_level(AV_LOG_QUIET);
  AVFormatContext* raw = nullptr;
  // On failure avformat_open_input has already freed the context, so the pointer is only handed to
  // an owner after success.
  if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0)
    return info;
  std::unique_ptr<AVFormatContext, InputCloser> context(raw);
  if (avformat_find_stream_info(context.get(), nullptr) < 0)
    return info;
  // The container's duration counts in AV_TIME_BASE units of a microsecond: 2500000 gives 2.5
  // seconds.
  if (context->duration != AV_NOPTS_VALUE && context->duration >= 0)
    info.duration = static_cast<double>(context->duration) / AV_TIME_BASE;
  for (unsigned i = 0; i < context->nb_streams; ++i) {
    const AVStream* stream = context->streams[i];
    // Only when the container gives no length does the first stream with a usable one supply it:
    // 90000 ticks at 1/30000 make 3 seconds.
    if (!info.duration && stream->duration != AV_NOPTS_VALUE && stream->duration >= 0) {
      double seconds = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
      if (isUsable(seconds))
        info.duration = seconds;
    }
    const AVCodecParameters* parameters = stream->codecpar;
    if (!info.presentationSize && parameters->codec_type == AVMEDIA_TYPE_VIDEO &&
        parameters->width > 0 && parameters->height > 0) {
      double width = parameters->width;
      // The stream's aspect ratio goes before the codec's, and without either the pixels count as
      // square. A 720 by 576 picture with ratio 16:15 becomes 768 by 576.
      AVRational aspect = stream->sample_aspect_ratio;
      if (aspect.num <= 0 || aspect.den <= 0)
        aspect = parameters->sample_aspect_ratio;
      if (aspect.num > 0 && aspect.den > 0)
        width = width * aspect.num / aspect.den;
      info.presentationSize = graphics::Size{width, static_cast<double>(parameters->height)};
    }
  }
  return info;
}

std::shared_ptr<PlayerItem> PlayerItem::itemWithURL(const std::string& url) {
  static const std::string scheme = "file://";
  // Text without the exact lower-case scheme is taken as a plain path, and its percent signs are
  // left alone.
  if (url.compare(0, scheme.size(), scheme) != 0)
    return itemWithPath(url);
  std::string rest = url.substr(scheme.size());
  // "file://localhost/path" and "file:///path" both name /path.
  if (!rest.empty() && rest.front() != '/') {
    size_t slash = rest.find('/');
    rest = slash == std::string::npos ? std::string() : rest.substr(slash);
  }
  return itemWithPath(percentDecoded(rest));
}

std::shared_ptr<PlayerItem> PlayerItem::itemWithPath(const std::filesystem::path& path) {
  return std::make_shared<PlayerItem>(path);
}

std::shared_ptr<PlayerItem> PlayerItem::itemWithBundleResource(const Bundle& bundle,
                                                               const std::string& name,
                                                               const std::string& type) {
  auto path = bundle.pathForResource(name, type);
  if (!path)
    return nullptr;
  return itemWithPath(*path);
}

// info_ is read from path_, not from the moved-out parameter, so path_ must stay declared before
// info_.
PlayerItem::PlayerItem(std::filesystem::path path)
    : path_(std::move(path)), info_(readMediaFileInfo(path_)) {}

// shared_from_this throws std::bad_weak_ptr unless a shared_ptr owns the item.
void PlayerItem::postDidPlayToEndTime() {
  NotificationCenter::defaultCenter().post(PlayerItemDidPlayToEndTimeNotification,
                                           Value(shared_from_this()));
}

}  // namespace platform::media
