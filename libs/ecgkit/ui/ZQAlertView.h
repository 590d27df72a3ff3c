// ZQAlertView: the kit's own alert card: white with rounded corners, an optional coloured header
// with an icon (severity 1 red, 2 yellow, 3 green, 4 blue; 0 and any other value none), a title
// and description that scroll when the card is too short for them, an optional information
// button, and a row of buttons (when they fit side by side) or a stack (the first at the
// bottom), drawn as a grid of hairlines. The card is at most 400 points wide and 64 points
// narrower than the space it is offered, and at most 96 points shorter; when the title and
// description are left under 75 points the header is dropped for good. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PRJMapping.h"
#include "SizeableButton.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace ritmova {

struct ZQAlertViewButtonSpec {
  std::string text;
  std::function<void()> block;
  bool emphasis = false;

  bool hasEmphasis() const { return emphasis; }
  static ZQAlertViewButtonSpec specWithText(std::string text,
                                            bool emphasis,
                                            std::function<void()> block);
  static ZQAlertViewButtonSpec specWithText(std::string text, std::function<void()> block);
};

class ZQAlertView : public platform::ui::View {
 public:
  using Text = std::optional<std::string>;
  using Specs = std::vector<ZQAlertViewButtonSpec>;

  // initWithFrame:.
  static std::shared_ptr<ZQAlertView> create(Rect frame = Rect());
  // The plain description wins over the attributed one; a custom image takes the icon's place.
  static std::shared_ptr<ZQAlertView> alertViewWithTitle(
      const Text& title,
      const Text& description,
      const std::optional<platform::graphics::AttributedString>& attributedDescription,
      const std::optional<Image>& customHeaderImage,
      long severity,
      const Specs& buttons);
  static std::shared_ptr<ZQAlertView> alertViewWithTitle(const Text& title,
                                                         const Text& description,
                                                         long severity,
                                                         const Specs& buttons);
  static std::shared_ptr<ZQAlertView> alertViewWithTitle(
      const Text& title,
      const platform::graphics::AttributedString& attributedDescription,
      long severity,
      const Specs& buttons);
  static std::shared_ptr<ZQAlertView> alertViewWithTitle(const Text& title,
                                                         const Text& description,
                                                         long severity,
                                                         const std::optional<Image>& headerImage,
                                                         const Specs& buttons);

  const std::shared_ptr<platform::ui::View>& headerView() const { return headerView_; }
  void setHeaderView(std::shared_ptr<platform::ui::View> view);
  const std::shared_ptr<platform::ui::ImageView>& headerImageView() const {
    return headerImageView_;
  }
  const std::shared_ptr<platform::ui::ScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<platform::ui::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<platform::ui::Label>& descriptionLabel() const { return descriptionLabel_; }
  const std::shared_ptr<SizeableButton>& descriptionInfoButton() const {
    return descriptionInfoButton_;
  }
  const std::vector<std::shared_ptr<SizeableButton>>& buttons() const { return buttons_; }
  const Specs& buttonSpecs() const { return buttonSpecs_; }
  void setButtonSpecs(Specs specs);
  const std::optional<ZQAlertViewButtonSpec>& infoButtonSpec() const { return infoButtonSpec_; }
  void setInfoButtonSpec(std::optional<ZQAlertViewButtonSpec> spec);

  bool showHeader() const { return !headerView_->isHidden(); }
  void setShowHeader(bool show) { headerView_->setHidden(!show); }
  std::optional<Color> headerColor() const { return headerView_->backgroundColor(); }
  void setHeaderColor(std::optional<Color> color) { headerView_->setBackgroundColor(color); }
  std::optional<Image> headerImage() const { return headerImageView_->image(); }
  void setHeaderImage(std::optional<Image> image);
  // The texts; nullopt hides the label.
  Text titleString() const;
  void setTitleString(const Text& title);
  Text descriptionString() const;
  void setDescriptionString(const Text& description);
  std::optional<platform::graphics::AttributedString> attributedDescriptionString() const;
  void setAttributedDescriptionString(
      const std::optional<platform::graphics::AttributedString>& description);

  // The spec of the button with that tag runs its block; other tags do nothing.
  void buttonTapped(int tag);
  void infoButtonTapped();

  Size sizeThatFits(Size size) const override;
  void layoutSubviews() override;
  // Lays the card out for the mapping's bounds; answers the height it needs.
  double calculateHeightAndLayoutMapping(PRJMapping& mapping) const;

 private:
  explicit ZQAlertView(Rect frame);
  void setUp();
  std::shared_ptr<SizeableButton> makeButton(const ZQAlertViewButtonSpec& spec, int tag);

  std::shared_ptr<platform::ui::View> headerView_;
  std::shared_ptr<platform::ui::ImageView> headerImageView_;
  std::shared_ptr<platform::ui::ScrollView> scrollView_;
  std::shared_ptr<platform::ui::Label> titleLabel_;
  std::shared_ptr<platform::ui::Label> descriptionLabel_;
  std::shared_ptr<SizeableButton> descriptionInfoButton_;
  std::vector<std::shared_ptr<SizeableButton>> buttons_;
  Specs buttonSpecs_;
  std::optional<ZQAlertViewButtonSpec> infoButtonSpec_;
  bool hasTitle_ = false;
  bool hasDescription_ = false;
};

}  // namespace ritmova
