#include "ui/ZQAlertView.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/FontRegistry.h"
#include "ui/ZQButton.h"
#include "ui/ZQColor.h"
#include "ui/ZQImage.h"
#include "ui/ZQLabel.h"

namespace ritmova {

using platform::graphics::AttributedString;
using platform::ui::View;

ZQAlertViewButtonSpec ZQAlertViewButtonSpec::specWithText(std::string text,
                                                          bool emphasis,
                                                          std::function<void()> block) {
  return {std::move(text), std::move(block), emphasis};
}

ZQAlertViewButtonSpec ZQAlertViewButtonSpec::specWithText(std::string text,
                                                          std::function<void()> block) {
  return specWithText(std::move(text), false, std::move(block));
}

ZQAlertView::ZQAlertView(Rect frame) : View(frame) {}

std::shared_ptr<ZQAlertView> ZQAlertView::create(Rect frame) {
  auto view = std::shared_ptr<ZQAlertView>(new ZQAlertView(frame));
  view->setUp();
  return view;
}

void ZQAlertView::setUp() {
  setBackgroundColor(Color::whiteColor());
  layer()->cornerRadius = 8;
  setClipsToBounds(true);
  headerView_ = std::make_shared<View>();
  headerView_->setHidden(true);
  headerImageView_ = std::make_shared<platform::ui::ImageView>();
  headerImageView_->setHidden(true);
  headerView_->addSubview(headerImageView_);
  addSubview(headerView_);
  scrollView_ = std::make_shared<platform::ui::ScrollView>();
  addSubview(scrollView_);
  titleLabel_ = ZQLabel::h2Dark();
  titleLabel_->setNumberOfLines(0);
  titleLabel_->setHidden(true);
  descriptionLabel_ = ZQLabel::bDark();
  descriptionLabel_->setNumberOfLines(0);
  descriptionLabel_->setHidden(true);
  scrollView_->addSubview(titleLabel_);
  scrollView_->addSubview(descriptionLabel_);
  std::weak_ptr<View> weak = weak_from_this();
  descriptionInfoButton_ = ZQButton::tertiaryButtonWithImage(std::nullopt, [weak](auto&) {
    if (auto self = weak.lock())
      static_cast<ZQAlertView*>(self.get())->infoButtonTapped();
  });
  descriptionInfoButton_->setHidden(true);
  scrollView_->addSubview(descriptionInfoButton_);
}

std::shared_ptr<ZQAlertView> ZQAlertView::alertViewWithTitle(
    const Text& title,
    const Text& description,
    const std::optional<AttributedString>& attributedDescription,
    const std::optional<Image>& customHeaderImage,
    long severity,
    const Specs& buttons) {
  auto view = create();
  view->setTitleString(title);
  if (description)
    view->setDescriptionString(description);
  else if (attributedDescription)
    view->setAttributedDescriptionString(attributedDescription);
  view->setButtonSpecs(buttons);
  std::optional<Color> color;
  const char* icon = nullptr;
  switch (severity) {
    case 1:
      color = ZQColor::red();
      icon = "error_exclamation_lg";
      break;
    case 2:
      color = ZQColor::yellow();
      icon = "error_exclamation_lg";
      break;
    case 3:
      color = ZQColor::green();
      icon = "success_lg";
      break;
    case 4:
      color = ZQColor::blue();
      icon = "information_lg";
      break;
    default:
      break;
  }
  if (color) {
    view->setShowHeader(true);
    view->setHeaderColor(color);
    view->setHeaderImage(customHeaderImage ? customHeaderImage : kvq_imageNamed(icon));
  }
  return view;
}

std::shared_ptr<ZQAlertView> ZQAlertView::alertViewWithTitle(const Text& title,
                                                             const Text& description,
                                                             long severity,
                                                             const Specs& buttons) {
  return alertViewWithTitle(title, description, std::nullopt, std::nullopt, severity, buttons);
}

std::shared_ptr<ZQAlertView> ZQAlertView::alertViewWithTitle(
    const Text& title,
    const AttributedString& attributedDescription,
    long severity,
    const Specs& buttons) {
  return alertViewWithTitle(title, std::nullopt, attributedDescription, std::nullopt, severity,
                            buttons);
}

std::shared_ptr<ZQAlertView> ZQAlertView::alertViewWithTitle(
    const Text& title,
    const Text& description,
    long severity,
    const std::optional<Image>& headerImage,
    const Specs& buttons) {
  return alertViewWithTitle(title, description, std::nullopt, headerImage, severity, buttons);
}

void ZQAlertView::setHeaderView(std::shared_ptr<View> view) {
  headerView_->removeFromSuperview();
  setHeaderImage(std::nullopt);
  headerView_ = std::move(view);
  if (headerView_)
    addSubview(headerView_);
  else
    headerView_ = std::make_shared<View>();
  setNeedsLayout();
}

void ZQAlertView::setHeaderImage(std::optional<Image> image) {
  headerImageView_->setHidden(!image);
  headerImageView_->setImage(std::move(image));
}

ZQAlertView::Text ZQAlertView::titleString() const {
  return hasTitle_ ? Text(titleLabel_->text()) : std::nullopt;
}

void ZQAlertView::setTitleString(const Text& title) {
  hasTitle_ = title.has_value();
  titleLabel_->setText(title.value_or(""));
  titleLabel_->setHidden(!title);
  setNeedsLayout();
}

ZQAlertView::Text ZQAlertView::descriptionString() const {
  return hasDescription_ ? Text(descriptionLabel_->text()) : std::nullopt;
}

void ZQAlertView::setDescriptionString(const Text& description) {
  hasDescription_ = description.has_value();
  descriptionLabel_->setAttributedText(std::nullopt);
  descriptionLabel_->setText(description.value_or(""));
  descriptionLabel_->setHidden(!description);
  setNeedsLayout();
}

std::optional<AttributedString> ZQAlertView::attributedDescriptionString() const {
  if (!hasDescription_)
    return std::nullopt;
  return descriptionLabel_->attributedText();
}

void ZQAlertView::setAttributedDescriptionString(
    const std::optional<AttributedString>& description) {
  hasDescription_ = description.has_value();
  descriptionLabel_->setAttributedText(description);
  descriptionLabel_->setHidden(!description);
  setNeedsLayout();
}

std::shared_ptr<SizeableButton> ZQAlertView::makeButton(const ZQAlertViewButtonSpec& spec,
                                                        int tag) {
  std::weak_ptr<View> weak = weak_from_this();
  auto button = ZQButton::tertiaryButtonWithImage(std::nullopt, [weak, tag](auto&) {
    if (auto self = weak.lock())
      static_cast<ZQAlertView*>(self.get())->buttonTapped(tag);
  });
  button->setTitle(spec.text, ControlState::normal);
  if (spec.hasEmphasis())
    button->titleLabel()->setFont(platform::graphics::FontRegistry::shared().systemFont(
        button->titleLabel()->font().pointSize(), platform::graphics::SystemFontWeight::bold));
  button->layer()->borderWidth = 1;
  button->setBorderColor(ZQColor::greyTwo(), ControlState::normal);
  button->setBorderColor(ZQColor::greyTwo(), ControlState::highlighted);
  button->setBackgroundImage(imageWithColor(ZQColor::greyTwo().withAlpha(0.4)),
                             ControlState::highlighted);
  button->setTag(tag);
  button->accessibilityLabel = spec.text;
  return button;
}

void ZQAlertView::setButtonSpecs(Specs specs) {
  for (auto& button : buttons_)
    button->removeFromSuperview();
  buttons_.clear();
  for (size_t i = 0; i < specs.size(); ++i) {
    auto button = makeButton(specs[i], static_cast<int>(i));
    buttons_.push_back(button);
    addSubview(button);
  }
  buttonSpecs_ = std::move(specs);
  setNeedsLayout();
}

void ZQAlertView::setInfoButtonSpec(std::optional<ZQAlertViewButtonSpec> spec) {
  infoButtonSpec_ = std::move(spec);
  if (infoButtonSpec_)
    descriptionInfoButton_->setTitle(infoButtonSpec_->text, ControlState::normal);
  descriptionInfoButton_->setHidden(!infoButtonSpec_);
  setNeedsLayout();
}

void ZQAlertView::buttonTapped(int tag) {
  if (tag < 0 || tag >= static_cast<int>(buttonSpecs_.size()))
    return;
  // The block may dismiss the alert and release this view: run a copy.
  auto block = buttonSpecs_[size_t(tag)].block;
  auto keep = shared_from_this();
  if (block)
    block();
}

void ZQAlertView::infoButtonTapped() {
  if (!infoButtonSpec_ || !infoButtonSpec_->block)
    return;
  auto block = infoButtonSpec_->block;
  auto keep = shared_from_this();
  block();
}

Size ZQAlertView::sizeThatFits(Size size) const {
  const double width = std::min(size.width - 64, 400.0);
  PRJMapping mapping;
  PRJRect bounds;
  bounds.setFrame(Rect(0, 0, width, 100000));
  mapping.setBounds(bounds);
  const double height = calculateHeightAndLayoutMapping(mapping);
  return {width, std::min(height, size.height - 96)};
}

void ZQAlertView::layoutSubviews() {
  View::layoutSubviews();
  auto mapping = PRJMapping::mappingWithBounds(bounds());
  if (!mapping)
    return;
  calculateHeightAndLayoutMapping(*mapping);
  mapping->apply();
}

double ZQAlertView::calculateHeightAndLayoutMapping(PRJMapping& mapping) const {
  if (!mapping.bounds())
    return 0;
  const PRJRect b = *mapping.bounds();
  double top = b.top(), bottom = b.bottom();
  const bool header = showHeader();
  if (header) {
    PRJRect& h = mapping[headerView_];
    h.setTopLeft(b.topLeft());
    h.setRight(b.right());
    double height = headerView_->sizeThatFits(b.size()).height;
    h.setHeight(height == 0 ? 60 : height);
    if (!headerImageView_->isHidden()) {
      PRJRect& i = mapping[headerImageView_];
      i.setCenter({h.width() / 2, h.height() / 2});
      i.setSize(headerImageView_->image() ? headerImageView_->image()->size() : Size());
    }
    top = h.bottom();
  }
  if (!buttons_.empty()) {
    double widest = 0;
    for (const auto& button : buttons_)
      widest = std::max(widest, button->sizeThatFits(b.size()).width);
    const auto count = static_cast<double>(buttons_.size());
    if ((widest + 16) * count < b.width()) {
      const double slot = std::floor(static_cast<float>(b.width() / count));
      for (size_t i = 0; i < buttons_.size(); ++i) {
        PRJRect& r = mapping[buttons_[i]];
        r.setLeft(i == 0 ? b.left() - 1 : b.left() + slot * double(i));
        r.setRight(i + 1 == buttons_.size() ? b.right() + 1 : b.left() + slot * double(i + 1) + 1);
        r.setBottom(bottom);
        r.setHeight(45);
      }
      bottom -= 44;
    } else {
      for (const auto& button : buttons_) {
        PRJRect& r = mapping[button];
        r.setLeft(b.left() - 1);
        r.setRight(b.right() + 1);
        r.setBottom(bottom);
        r.setHeight(45);
        bottom -= 44;
      }
    }
  }
  PRJRect& scroll = mapping[scrollView_];
  scroll.setTop(top);
  scroll.setBottom(bottom);
  scroll.setLeft(b.left());
  scroll.setRight(b.right());
  if (bottom - top < 75 && header) {
    headerView_->setHidden(true);
    top = b.top();
  }
  double y = 0;
  auto place = [&](const std::shared_ptr<View>& view, Size size) {
    PRJRect& r = mapping[view];
    r.setCenterX(b.centerX() - b.left());
    r.setTop(y + 16);
    r.setSize(size);
    y = r.bottom();
  };
  const double labelWidth = b.width() - 16;
  if (!titleLabel_->isHidden())
    place(titleLabel_, {labelWidth, ZQLabelMeasure::heightForWidth(*titleLabel_, labelWidth)});
  if (!descriptionLabel_->isHidden())
    place(descriptionLabel_,
          {labelWidth, ZQLabelMeasure::heightForWidth(*descriptionLabel_, labelWidth)});
  if (!descriptionInfoButton_->isHidden())
    place(descriptionInfoButton_, descriptionInfoButton_->sizeThatFits(b.size()));
  scrollView_->setContentSize({b.width(), y + 16});
  return (top - b.top()) + (b.bottom() - bottom) + y + 16;
}

}  // namespace ritmova
