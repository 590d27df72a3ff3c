/*
 * Builds and lays out two small status views, each a caption at the bottom with a graphic above
 * it. Setters turn a reading into a picture name or a level from 0 to 3 and update the subviews.
 * The mappingInBounds methods then compute the frames, always placing the caption first because
 * the graphic is positioned from its top. Both create functions finish by calling a setter, which
 * needs the subviews to exist already.
 */
#include "screens/ZQBatteryLevelView.h"

#include "interface/KVQLocalizedString.h"
#include "platform/graphics/FontRegistry.h"
#include "ui/ZQColor.h"
#include "ui/ZQImage.h"
#include "ui/ZQLabel.h"

namespace ritmova {

using platform::graphics::FontRegistry;
using platform::graphics::SystemFontWeight;

namespace {

// The caption along the bottom of the bounds, at its fitting height.
PRJRect& placeCaption(PRJMapping& mapping,
                      const platform::ui::Label& label,
                      const Rect& bounds,
                      const std::shared_ptr<platform::ui::View>& key) {
  // The key is the same view as the label, passed again as the shared pointer under which the
  // mapping stores its rectangle.
  PRJRect& caption = mapping[key];
  caption.setBottom(bounds.maxY());
  caption.setLeft(bounds.minX());
  caption.setRight(bounds.maxX());
  caption.setHeight(label.sizeThatFits(bounds.size).height);
  return caption;
}

}  // namespace

std::shared_ptr<ZQBatteryLevelView> ZQBatteryLevelView::create() {
  auto view = std::shared_ptr<ZQBatteryLevelView>(new ZQBatteryLevelView());
  view->batteryImageView = std::make_shared<platform::ui::ImageView>();
  view->batteryImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  view->addSubview(view->batteryImageView);
  view->batteryLevelLabel = std::make_shared<platform::ui::Label>();
  view->batteryLevelLabel->setText(KVQLocalizedString::battery());
  view->batteryLevelLabel->setFont(FontRegistry::shared().systemFont(12, SystemFontWeight::bold));
  view->batteryLevelLabel->setTextAlignment(platform::ui::TextAlignment::center);
  view->batteryLevelLabel->setTextColor(platform::graphics::Color::black());
  view->addSubview(view->batteryLevelLabel);
  // Starts in the "unknown" state. This must follow the creation of the image view, which the
  // setter dereferences.
  view->setBatteryLevelPercentage(-1);
  return view;
}

// The bands have no gaps from 1 to 100, and a picture's number is roughly the top of its band: 65
// gives battery_indicator_66, while 66 already gives battery_indicator_100. 0 matches no band and
// falls through to the empty name.
std::string ZQBatteryLevelView::imageNameForBatteryLevelPercentage(int64_t p) {
  if (p >= 66 && p <= 100)
    return "battery_indicator_100";
  if (p >= 33 && p <= 65)
    return "battery_indicator_66";
  if (p >= 5 && p <= 32)
    return "battery_indicator_33";
  if (p >= 1 && p <= 4)
    return "battery_indicator_5";
  if (p == -1)
    return "battery_indicator_unknown";
  return "";
}

void ZQBatteryLevelView::setBatteryLevelPercentage(int64_t percentage) {
  imageName_ = imageNameForBatteryLevelPercentage(percentage);
  batteryImageView->setImage(imageName_.empty() ? std::nullopt : kvq_imageNamed(imageName_));
  // The picture's frame takes its size from the image, so a new image needs a new layout.
  setNeedsLayout();
}

std::shared_ptr<PRJMapping> ZQBatteryLevelView::mappingInBounds(const Rect& bounds) const {
  auto mapping = PRJMapping::mappingWithBounds(bounds);
  if (!mapping)
    return nullptr;
  // This reference is still read after the next lookup in the mapping, so adding an entry must not
  // move the existing ones.
  PRJRect& caption = placeCaption(*mapping, *batteryLevelLabel, bounds, batteryLevelLabel);
  PRJRect& picture = (*mapping)[batteryImageView];
  auto image = batteryImageView->image();
  // With no image the picture shrinks to zero size but keeps its place in the mapping.
  picture.setSize(image ? image->size() : platform::graphics::Size{0, 0});
  picture.setBottom(caption.top() - 4);
  picture.setCenterX(caption.centerX());
  return mapping;
}

std::shared_ptr<SignalStrengthView> SignalStrengthView::create(const Rect& frame) {
  auto view = std::shared_ptr<SignalStrengthView>(new SignalStrengthView(frame));
  // -1 is no valid level, so the first real level set below differs from it and is not skipped as
  // unchanged.
  view->signalStrengthLevel_ = -1;
  for (int i = 0; i < 3; ++i) {
    auto bar = std::make_shared<platform::ui::View>();
    bar->setClipsToBounds(true);
    view->addSubview(bar);
    view->levels.push_back(bar);
  }
  // Indexed by level, best first; the order must match setStrengthPercentage.
  view->signalStrengthStrings = {KVQLocalizedString::greatSignal(),
                                 KVQLocalizedString::goodSignal(), KVQLocalizedString::weakSignal(),
                                 KVQLocalizedString::noSignal()};
  view->signalStrengthLabel = ZQLabel::bDark();
  view->signalStrengthLabel->setFont(FontRegistry::shared().systemFont(12, SystemFontWeight::bold));
  view->addSubview(view->signalStrengthLabel);
  // Bars, captions and label must all exist by now, as the setter uses each of them.
  view->setSignalStrengthLevel(3);
  return view;
}

void SignalStrengthView::setStrengthPercentage(int64_t percentage) {
  // 51 and above is level 0, 21 to 50 level 1, 1 to 20 level 2, and 0 or less level 3.
  int64_t level = percentage > 50 ? 0 : percentage > 20 ? 1 : percentage > 0 ? 2 : 3;
  setSignalStrengthLevel(level);
}

void SignalStrengthView::setSignalStrengthLevel(int64_t level) {
  // Only the four levels have a caption: anything else leaves the view as it is.
  if (level < 0 || level > 3 || level == signalStrengthLevel_)
    return;
  signalStrengthLevel_ = level;
  signalStrengthLabel->setText(signalStrengthStrings[size_t(level)]);
  // Read after the level is stored, because the colour depends on the stored level.
  platform::graphics::Color lit = colorForCurrentSignalStrength();
  // The level is the number of bars greyed from the left. At level 2 bars 0 and 1 are grey and bar
  // 2 is yellow; at level 3 none is left to light.
  for (size_t i = 0; i < levels.size(); ++i)
    levels[i]->setBackgroundColor(int64_t(i) < level ? ZQColor::greyTwo() : lit);
  layoutIfNeeded();
}

platform::graphics::Color SignalStrengthView::colorForCurrentSignalStrength() const {
  switch (signalStrengthLevel_) {
    case 0:
    case 1:
      return ZQColor::green();
    case 2:
      return ZQColor::yellow();
    default:
      return ZQColor::greyTwo();
  }
}

std::shared_ptr<PRJMapping> SignalStrengthView::mappingInBounds(const Rect& bounds) const {
  auto mapping = PRJMapping::mappingWithBounds(bounds);
  if (!mapping)
    return nullptr;
  PRJRect& caption = placeCaption(*mapping, *signalStrengthLabel, bounds, signalStrengthLabel);
  const double n = double(levels.size());
  for (size_t i = 0; i < levels.size(); ++i) {
    PRJRect& bar = (*mapping)[levels[i]];
    // Bars get shorter to the right: 30, 23 and 16 points. The tallest is thus the first to go
    // grey as the signal weakens.
    bar.setHeight(37 - 7 * double(i + 1));
    bar.setWidth(6);
    // Centres the row: three 6-point bars with 3-point gaps take 24 points, so the first starts 12
    // left of the middle, and each next one 9 further. With midX at 50 the left edges are 38, 47
    // and 56.
    bar.setLeft(bounds.midX() - (n * 6 + (n - 1) * 3) / 2 + 9 * double(i));
    bar.setBottom(caption.top() - 8);
    // Half the bar's width, which rounds its ends fully.
    levels[i]->layer()->cornerRadius = 3;
  }
  return mapping;
}

}  // namespace ritmova
