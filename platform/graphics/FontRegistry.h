// FontRegistry: fonts by PostScript name, over fontconfig. fontconfig answers every request with
// its closest installed face and never says "none", so the registry checks that the face it
// matched carries the PostScript name that was asked for and that the text layout draws that
// same face; anything else answers the error "no such font" (GraphicsErrorCode::noSuchFont) rather
// than a silent substitute.
//
// Stand-ins: the Arial faces are not installed here. Liberation Sans (fonts-liberation2), which
// has the same metrics, stands in for them: "Arial" and "ArialMT" resolve to LiberationSans,
// "Arial-BoldMT" to LiberationSans-Bold, "Arial-ItalicMT" to LiberationSans-Italic and
// "Arial-BoldItalicMT" to LiberationSans-BoldItalic. The Helvetica Neue faces are not installed
// either: "HelveticaNeue" resolves to Lato-Regular and "HelveticaNeue-Medium" to Lato-Medium. The
// system font is Lato (fonts-lato) in the weight asked for. These are the only substitutions the
// registry makes.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/foundation/Error.h"
#include "platform/graphics/Font.h"

namespace platform::graphics {

enum class SystemFontWeight { regular, medium, semibold, bold };

class FontRegistry {
 public:
  static FontRegistry& shared();

  // The installed font of that PostScript name at size points, or "no such font".
  Result<Font> font(std::string_view postScriptName, double size);
  // The system font in the given weight. Falls back to fontconfig's sans-serif face only when
  // Lato is missing, so it always answers.
  Font systemFont(double size, SystemFontWeight weight = SystemFontWeight::regular);
  // The PostScript name that stands in for name, when the registry substitutes one.
  static std::optional<std::string> standInFor(std::string_view name);

  // Forgets every resolved face (tests).
  void reset();

 private:
  FontRegistry();
  Result<std::shared_ptr<const FontFace>> resolve(const std::string& name);

  std::mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<const FontFace>> faces_;
};

}  // namespace platform::graphics
