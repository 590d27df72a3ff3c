// The views of the terms list: the option cell (description plain, with one bracketed link, or
// HTML from the consent platform; the tick; taps on the link open the linked page), the title
// cell, the section header, the blue button of the terms screens, and the page a link opens.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "legal/TermsGroup.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "ui/CustomCheckBox.h"
#include "ui/LabelTextHelpers.h"
#include "ui/ThemedLabels.h"

namespace vantaline {

// Shows the HTML in the label in the label's own font and text colour, with the link attribute
// taken off every link; answers the last link. HTML that does not read is shown as plain text.
std::optional<VelmoAttributedHtmlLink> setAttributedHTML(platform::ui::Label& label,
                                                         const std::string& html);

// Makes the page a description's link opens (flag false, the link, the link's text). The account
// layer installs the policy document screen as the library loads; before that no page opens.
using TermsLinkPageFactory = std::function<std::shared_ptr<platform::ui::ViewController>(
    bool isMigratedUserWithPendingTermsAgreement,
    const std::string& url,
    const std::string& title)>;
TermsLinkPageFactory& termsLinkPageFactory();

class TermsCellViewModel {
 public:
  std::shared_ptr<TermsInfo> termsDetails;
};

// The terms screen, told after every tick change; the linked page is shown on its navigation
// controller (when it is a view controller).
class TermsCheckboxDelegate {
 public:
  virtual ~TermsCheckboxDelegate() = default;
  virtual void checkboxDidChange(CustomCheckBox& checkBox) = 0;
};

class TermsTableViewCell : public platform::ui::TableViewCell {
 public:
  static std::shared_ptr<TermsTableViewCell> create();

  std::shared_ptr<LocalizedLabel> descriptionLabel;
  std::shared_ptr<CustomCheckBox> checkBox;
  std::shared_ptr<TermsCellViewModel> dataModel = std::make_shared<TermsCellViewModel>();
  std::weak_ptr<TermsCheckboxDelegate> delegate;
  std::optional<VelmoAttributedHtmlLink> attributedLink;

  void configure(const std::shared_ptr<TermsInfo>& option);
  // The height the cell takes at `width` for the text it shows: its description whole, at least
  // `minimum`.
  double heightFitting(double width, double minimum) const;
  void checkBoxAction(CustomCheckBox& box);
  void tapLabelForUnderLineWithGesture(const platform::ui::TapGestureRecognizer& tap);
  // From the leading edge (the right under right-to-left): the box inset 16, the description from
  // 52 to 16 short of the trailing edge; the box stands level with the description's middle, one
  // line or several.
  void layoutSubviews() override;
  // The tap handler of the description (one per cell).
  std::shared_ptr<platform::ui::TapGestureRecognizer> linkTap() const { return linkTap_; }

 private:
  void build();
  void updateAccessibility();
  void openPage(const std::string& url, const std::string& title);

  std::shared_ptr<platform::ui::TapGestureRecognizer> linkTap_;
};

class TermsTitleTableViewCell : public platform::ui::TableViewCell {
 public:
  std::shared_ptr<LocalizedLabel> descriptionLabel;
  std::shared_ptr<LocalizedLabel> titleLabel;
  std::shared_ptr<platform::ui::Label> acceptInstructionLabel;
  std::shared_ptr<TermsCellViewModel> dataModel = std::make_shared<TermsCellViewModel>();
};

class TermsTopTitleHeader : public platform::ui::View {
 public:
  static std::shared_ptr<TermsTopTitleHeader> create();
  std::shared_ptr<LocalizedLabel> titleLabel;
  void configure(const std::shared_ptr<TermsGroup>& group);
  // The title across the header's width, inset 16 at the sides and 8 from the top.
  void layoutSubviews() override;
  // The height the configured title needs in a header this wide: its lines, 8 above and 4 below,
  // at least 44.
  double heightFitting(double width) const;
};

class TermsAndConditionButton : public platform::ui::Button {
 public:
  static std::shared_ptr<TermsAndConditionButton> create();
  // Background "#00589A", clear border, height the title's plus 36.
  void applyStyle();
  // A button from a scene takes the same style.
  void awakeFromNib() override { applyStyle(); }
};

// The text between the last "[" and the "]" after it; empty without one.
std::string lastBracketedText(const std::string& text);

}  // namespace vantaline
