// UiTypes: the small values and option sets shared by the views and view controllers of the UI
// stand-in. Enumerations carry the platform's numbering so that values read from scenes and
// compared by screens mean the same thing.
#pragma once

#include <compare>
#include <cstdint>

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

namespace platform::ui {

using graphics::AffineTransform;
using graphics::AttributedString;
using graphics::Color;
using graphics::Font;
using graphics::Image;
using graphics::LineBreakMode;
using graphics::Point;
using graphics::Rect;
using graphics::Size;
using graphics::TextAlignment;

// The value intrinsic sizes give for "no size of its own" along an axis.
inline constexpr double noIntrinsicMetric = -1;

struct EdgeInsets {
  double top = 0;
  double left = 0;
  double bottom = 0;
  double right = 0;
  friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

inline Rect insetRect(const Rect& r, const EdgeInsets& in) {
  return Rect(r.origin.x + in.left, r.origin.y + in.top, r.size.width - in.left - in.right,
              r.size.height - in.top - in.bottom);
}

struct IndexPath {
  int section = 0;
  int row = 0;
  // Collection views call the row an item.
  int item() const { return row; }
  friend auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

// A range of text in UTF-8 bytes.
struct TextRange {
  size_t location = 0;
  size_t length = 0;
  friend bool operator==(const TextRange&, const TextRange&) = default;
};

enum class ControlState : unsigned { normal = 0, highlighted = 1, disabled = 2, selected = 4 };

enum class ControlEvent : unsigned {
  touchDown = 1u << 0,
  touchUpInside = 1u << 6,
  touchUpOutside = 1u << 7,
  valueChanged = 1u << 12,
  primaryActionTriggered = 1u << 13,
  editingDidBegin = 1u << 16,
  editingChanged = 1u << 17,
  editingDidEnd = 1u << 18,
  editingDidEndOnExit = 1u << 19,
};

enum class ModalPresentationStyle {
  automatic = -2,
  none = -1,
  fullScreen = 0,
  pageSheet = 1,
  formSheet = 2,
  currentContext = 3,
  custom = 4,
  overFullScreen = 5,
  overCurrentContext = 6,
  popover = 7,
};

enum class SemanticContentAttribute {
  unspecified = 0,
  playback = 1,
  spatial = 2,
  forceLeftToRight = 3,
  forceRightToLeft = 4,
};

enum class UserInterfaceLayoutDirection { leftToRight = 0, rightToLeft = 1 };

enum class KeyboardType {
  default_ = 0,
  asciiCapable = 1,
  numbersAndPunctuation = 2,
  URL = 3,
  numberPad = 4,
  phonePad = 5,
  namePhonePad = 6,
  emailAddress = 7,
  decimalPad = 8,
  asciiCapableNumberPad = 11,
};

enum class ReturnKeyType { default_ = 0, go = 1, next = 4, search = 6, done = 9 };

enum class StatusBarStyle { default_ = 0, lightContent = 1, darkContent = 3 };

// Orientation masks as the platform numbers them (portrait 2, all four 30).
enum class InterfaceOrientationMask : unsigned {
  portrait = 2,
  landscapeLeft = 16,
  landscapeRight = 8,
  portraitUpsideDown = 4,
  landscape = 24,
  all = 30,
  allButUpsideDown = 26,
};

enum class InterfaceOrientation {
  unknown = 0,
  portrait = 1,
  portraitUpsideDown = 2,
  landscapeLeft = 4,
  landscapeRight = 3,
};

enum class ContentMode {
  scaleToFill = 0,
  scaleAspectFit = 1,
  scaleAspectFill = 2,
  redraw = 3,
  center = 4,
  top = 5,
  bottom = 6,
  left = 7,
  right = 8,
};

// Autoresizing mask bits.
enum AutoresizingMask : unsigned {
  autoresizingNone = 0,
  flexibleLeftMargin = 1u << 0,
  flexibleWidth = 1u << 1,
  flexibleRightMargin = 1u << 2,
  flexibleTopMargin = 1u << 3,
  flexibleHeight = 1u << 4,
  flexibleBottomMargin = 1u << 5,
};

enum class UserInterfaceIdiom { unspecified = -1, phone = 0, pad = 1 };

// Size classes as the platform numbers them.
enum class UserInterfaceSizeClass { unspecified = 0, compact = 1, regular = 2 };

// The traits a screen lays out for: the idiom and the width and height classes. Unspecified
// fields of a container's override for a child are taken from the container's own traits.
struct TraitCollection {
  UserInterfaceIdiom userInterfaceIdiom = UserInterfaceIdiom::unspecified;
  UserInterfaceSizeClass horizontalSizeClass = UserInterfaceSizeClass::unspecified;
  UserInterfaceSizeClass verticalSizeClass = UserInterfaceSizeClass::unspecified;

  friend bool operator==(const TraitCollection&, const TraitCollection&) = default;
};

}  // namespace platform::ui
