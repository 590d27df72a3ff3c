/*
 * Makes the rows, section headers and button of the terms list. A cell keeps a shared pointer to
 * its option, so a tick is written straight into the object the list holds before the delegate is
 * told. Row and header heights are measured with the same side insets as the layout uses, and have
 * to be asked for after configure. A tap on a link is matched against the range saved from HTML or
 * against the bracketed words; both ways end in openPage, which pushes the page on the delegate's
 * navigation controller.
 */
#include "legal/TermsCells.h"

#include "base/AppLanguage.h"
#include "platform/foundation/Regex.h"
#include "platform/ui/HtmlReader.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace {

using platform::graphics::AttributedString;
using platform::ui::TextRange;

constexpr double kLinkFontSize = 15;
// The option cell, from its leading edge: the box, then the description to the trailing inset.
constexpr double kBoxInset = 16;
constexpr double kBoxSide = 24;
// The box ends at 16 + 24 = 40, which leaves a gap of 12 before the text.
constexpr double kDescriptionInset = 52;
constexpr double kTrailingInset = 16;
constexpr double kDescriptionTop = 8;
// The section header: its title inset 16 at the sides and 8 from the top, at least 44 high.
constexpr double kHeaderInset = 16;
constexpr double kHeaderTop = 8;
constexpr double kHeaderBottom = 4;
constexpr double kHeaderMinimumHeight = 44;

// Sets the part's frame, given from the leading edge of `container`: mirrored under
// right-to-left.
void placeFromLeadingEdge(const platform::ui::View& container,
                          platform::ui::View& part,
                          platform::ui::Rect frame) {
  // The distance from the left becomes the same distance from the right: in a container 375 wide,
  // a box at 16 with width 24 ends at 40 and moves to 335.
  if (container.effectiveUserInterfaceLayoutDirection() ==
      platform::ui::UserInterfaceLayoutDirection::rightToLeft)
    frame.origin.x = container.bounds().size.width - frame.maxX();
  part.setFrame(frame);
}

}  // namespace

// The label's font and text colour are copied into each run, so both must be set before this call.
std::optional<VelmoAttributedHtmlLink> setAttributedHTML(platform::ui::Label& label,
                                                         const std::string& html) {
  auto read = platform::ui::attributedStringFromHTML(html);
  if (!read) {
    label.setAttributedText(std::nullopt);
    label.setText(html);
    return std::nullopt;
  }
  AttributedString shown;
  std::optional<VelmoAttributedHtmlLink> last;
  size_t offset = 0;
  for (const auto& run : read->runs()) {
    auto attributes = run.attributes;
    attributes.font = label.font();
    attributes.foregroundColor = label.textColor();
    // The range counts from the start of the joined text: after "Read ", a linked "here" gets
    // location 5 and length 4. A later link replaces an earlier one. With the attribute removed,
    // the caller has to handle taps through the returned range.
    if (attributes.link) {
      last =
          VelmoAttributedHtmlLink{run.text, *attributes.link, TextRange{offset, run.text.size()}};
      attributes.link.reset();
    }
    shown.append(run.text, attributes);
    offset += run.text.size();
  }
  label.setAttributedText(shown);
  return last;
}

// For "[a] and [b]" this gives "b". Only the last "[" counts, so "[a] and [b" gives the empty text
// although an earlier pair is complete.
std::string lastBracketedText(const std::string& text) {
  const size_t open = text.rfind('[');
  if (open == std::string::npos)
    return "";
  const size_t close = text.find(']', open + 1);
  if (close == std::string::npos)
    return "";
  return text.substr(open + 1, close - open - 1);
}

// --- The linked page

TermsLinkPageFactory& termsLinkPageFactory() {
  // Built at the first call, so it can be filled while other static objects are still being
  // initialised; until then it holds an empty function, which openPage checks for.
  static TermsLinkPageFactory factory;
  return factory;
}

// --- The option cell

std::shared_ptr<TermsTableViewCell> TermsTableViewCell::create() {
  auto cell = std::make_shared<TermsTableViewCell>();
  // A separate step after construction, because build calls shared_from_this, which needs a shared
  // pointer that already owns the cell.
  cell->build();
  return cell;
}

void TermsTableViewCell::build() {
  checkBox =
      std::make_shared<CustomCheckBox>(platform::ui::Rect{kBoxInset, 12, kBoxSide, kBoxSide});
  descriptionLabel = std::make_shared<LocalizedLabel>(
      platform::ui::Rect{kDescriptionInset, kDescriptionTop, 307, 48});
  descriptionLabel->setNumberOfLines(0);
  descriptionLabel->setFont(fontNamed("Lato-Regular", kLinkFontSize));
  contentView()->addSubview(checkBox);
  contentView()->addSubview(descriptionLabel);
  // The box's look.
  checkBox->setBackgroundColor(colorFromHexString("#ffffff", 1));
  checkBox->setUncheckedColor(colorFromHexString("#ffffff", 1));
  checkBox->updateView();
  checkBox->layer()->borderWidth = 1;
  checkBox->applyDefaultBorderColor();
  checkBox->accessibilityHint = localized("def_checkbox");
  // Both handlers hold the cell weakly, since the cell owns the box and the recogniser that store
  // them.
  std::weak_ptr<TermsTableViewCell> weak =
      std::static_pointer_cast<TermsTableViewCell>(shared_from_this());
  checkBox->addTarget(
      platform::ui::ControlEvent::valueChanged,
      [weak](platform::ui::Control& sender) {
        if (auto self = weak.lock())
          self->checkBoxAction(static_cast<CustomCheckBox&>(sender));
      },
      "checkBoxAction:");
  // Only created here; configure attaches it to the description when there is a link.
  linkTap_ = std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak](platform::ui::GestureRecognizer& tap) {
        if (auto self = weak.lock())
          self->tapLabelForUnderLineWithGesture(
              static_cast<const platform::ui::TapGestureRecognizer&>(tap));
      });
}

void TermsTableViewCell::layoutSubviews() {
  platform::ui::TableViewCell::layoutSubviews();
  const auto& content = *contentView();
  const auto size = content.bounds().size;
  // The description is placed first because the box is centred on its frame. Mirroring changes
  // only the horizontal position, so the middle read afterwards holds for both directions.
  placeFromLeadingEdge(content, *descriptionLabel,
                       {kDescriptionInset, kDescriptionTop,
                        std::max(0.0, size.width - kDescriptionInset - kTrailingInset),
                        std::max(0.0, size.height - 2 * kDescriptionTop)});
  const double middle = descriptionLabel->frame().midY();
  placeFromLeadingEdge(content, *checkBox, {kBoxInset, middle - kBoxSide / 2, kBoxSide, kBoxSide});
}

double TermsTableViewCell::heightFitting(double width, double minimum) const {
  // Before the table has its width there is no line length to measure at.
  const double textWidth = width - kDescriptionInset - kTrailingInset;
  if (textWidth <= 0)
    return minimum;
  // At a width of 375 the text is measured at 375 - 52 - 16 = 307, the width layoutSubviews gives
  // it.
  const double text = descriptionLabel->sizeThatFits({textWidth, 0}).height;
  // Rounded up so that a fraction of a point does not cut the last line: a text of 53.4 gives 54 +
  // 16 = 70.
  return std::max(minimum, std::ceil(text) + 2 * kDescriptionTop);
}

void TermsTableViewCell::configure(const std::shared_ptr<TermsInfo>& option) {
  if (!option)
    return;
  // The option is shared, not copied, so checkBoxAction changes the list's own entry.
  dataModel->termsDetails = option;
  // A reused cell would otherwise answer taps at the link range of its earlier option.
  attributedLink.reset();
  // The tag carries the option's id to the delegate, which receives just the box.
  if (option->id)
    checkBox->setTag(static_cast<int>(*option->id));
  if (!option->description) {
    // A reused cell shows nothing of the option it showed before.
    descriptionLabel->setAttributedText(std::nullopt);
    descriptionLabel->setText("");
  } else if (option->key == "oneTrust") {
    attributedLink = setAttributedHTML(*descriptionLabel, *option->description);
  } else {
    descriptionLabel->setAttributedText(
        linkAttributedString(*option->description, "[", "]", std::nullopt, kLinkFontSize));
  }
  // An option without a selection is shown ticked, but its own value stays absent until the box
  // changes.
  checkBox->setChecked(option->selected.value_or(true));
  checkBox->updateView();
  if (checkBox->didChecked)
    checkBox->didChecked(checkBox->status());
  updateAccessibility();

  // One tap handler per cell, attached while there is a link to open.
  descriptionLabel->removeGestureRecognizer(linkTap_.get());
  // An HTML description brings its link in attributedLink, a bracketed one takes it from the
  // option. A link alone does not make a tap work: the bracketed words must also be found in the
  // text.
  const bool linked = option->description && (option->link || attributedLink);
  descriptionLabel->setUserInteractionEnabled(linked);
  // The recogniser was removed above, so configuring a cell repeatedly leaves it attached once at
  // most.
  if (linked)
    descriptionLabel->addGestureRecognizer(linkTap_);
}

void TermsTableViewCell::updateAccessibility() {
  checkBox->accessibilityLabel =
      localized(checkBox->checked() ? "def_checked_checkbox" : "def_unchecked_checkbox");
}

void TermsTableViewCell::checkBoxAction(CustomCheckBox& box) {
  // Written before the delegate is called, so a delegate that reads the option sees the new tick.
  if (dataModel->termsDetails)
    dataModel->termsDetails->selected = box.checked();
  if (auto target = delegate.lock())
    target->checkboxDidChange(box);
  updateAccessibility();
}

void TermsTableViewCell::tapLabelForUnderLineWithGesture(
    const platform::ui::TapGestureRecognizer& tap) {
  const bool arabic = appLocalizedLanguage() == "ar";
  // The HTML link is tried first; a tap outside its range goes on to the bracket search.
  if (attributedLink && tapInLabelTextRange(tap, *descriptionLabel, attributedLink->linkRange)) {
    openPage(attributedLink->linkUrl, attributedLink->linkText);
    return;
  }
  const auto& option = dataModel->termsDetails;
  if (!option || !option->description)
    return;
  const std::string& text = *option->description;
  const std::string url = option->link.value_or("");
  if (!arabic) {
    const TextRange span = markedTextRange(text, "[", "]");
    // Missing or empty brackets give no place to hit, so the tap does nothing.
    if (span.location != textNotFound && span.length > 0 &&
        tapInLabelTextRange(tap, *descriptionLabel, span))
      openPage(url, lastBracketedText(text));
    return;
  }
  // Compiled once and kept for later taps. The match is the shortest one, so "[a] or [b]" yields
  // "[a]" and not the whole text.
  static const auto bracketed = platform::Regex::create("\\[(.*?)\\]");
  if (!bracketed)
    return;
  auto match = bracketed->firstMatch(text);
  if (!match)
    return;
  const std::string found = text.substr(match->range().location, match->range().length);
  // The pattern guarantees both brackets, so the match has at least two characters and the length
  // cannot wrap below zero.
  const std::string inner = found.substr(1, found.size() - 2);
  std::string clean = text;
  std::erase_if(clean, [](char c) { return c == '[' || c == ']'; });
  // The range is taken in the text without brackets: "Read [the terms] now" gives "the terms" at
  // location 5 with length 9.
  const size_t at = clean.find(inner);
  if (at != std::string::npos &&
      tapInLabelTextRange(tap, *descriptionLabel, TextRange{at, inner.size()}))
    openPage(url, inner);
}

void TermsTableViewCell::openPage(const std::string& url, const std::string& title) {
  auto target = delegate.lock();
  // The delegate type is no view controller itself, hence the cast. A delegate that is gone or of
  // another kind, a missing navigation controller or an empty factory all end the tap without a
  // page.
  auto screen = std::dynamic_pointer_cast<platform::ui::ViewController>(target);
  auto& factory = termsLinkPageFactory();
  if (!screen || !screen->navigationController() || !factory)
    return;
  // The factory may also answer null, and then nothing is pushed.
  if (auto page = factory(false, url, title))
    screen->navigationController()->pushViewController(page, true);
}

// --- The section header

std::shared_ptr<TermsTopTitleHeader> TermsTopTitleHeader::create() {
  auto header = std::make_shared<TermsTopTitleHeader>();
  header->titleLabel =
      std::make_shared<LocalizedLabel>(platform::ui::Rect{kHeaderInset, kHeaderTop, 343, 40});
  header->addSubview(header->titleLabel);
  return header;
}

void TermsTopTitleHeader::layoutSubviews() {
  platform::ui::View::layoutSubviews();
  const auto size = bounds().size;
  titleLabel->setFrame({kHeaderInset, kHeaderTop, std::max(0.0, size.width - 2 * kHeaderInset),
                        std::max(0.0, size.height - kHeaderTop)});
}

// Depends on the text, font and line count set by configure. A title of 22 needs 34 and is raised
// to 44; one of 43.2 gives 44 + 8 + 4 = 56.
double TermsTopTitleHeader::heightFitting(double width) const {
  // A group without a title is set apart by the header's insets alone, with no empty band.
  if (titleLabel->text().empty())
    return kHeaderTop + kHeaderBottom;
  // The lower limit of 1 keeps the measuring width positive while the header has no width yet.
  const double text = titleLabel->sizeThatFits({std::max(1.0, width - 2 * kHeaderInset), 0}).height;
  return std::max(kHeaderMinimumHeight, std::ceil(text) + kHeaderTop + kHeaderBottom);
}

void TermsTopTitleHeader::configure(const std::shared_ptr<TermsGroup>& group) {
  if (!group)
    return;
  using Type = TermsGroup::TermsGroupType;
  auto style = [&](const char* font, double size, platform::ui::TextAlignment alignment,
                   int lines) {
    titleLabel->setText(group->title.value_or(""));
    titleLabel->setFont(fontNamed(font, size));
    // Left is the leading edge (the right under a right-to-left appearance); centred stays.
    if (alignment == platform::ui::TextAlignment::left)
      setLocalizedTextAlignment(*titleLabel, alignment);
    else
      titleLabel->setTextAlignment(alignment);
    titleLabel->setNumberOfLines(lines);
  };
  // Zero lines lets a title wrap freely. Groups not named here, such as mandatory and cloudOpt,
  // get a bold title on a single line.
  switch (group->type) {
    case Type::none:
      // Font and alignment keep their earlier values; heightFitting returns 12 for the empty title
      // without measuring it.
      titleLabel->setText("");
      break;
    case Type::titleForMigratedUser:
    case Type::hintMessageForAllUser:
      style("Lato-Regular", 15, platform::ui::TextAlignment::left, 0);
      break;
    case Type::termsBoldMessage:
      style("Lato-Bold", 18, platform::ui::TextAlignment::center, 0);
      break;
    default:
      style("Lato-Bold", 18, platform::ui::TextAlignment::left, 1);
      break;
  }
}

// --- The button

std::shared_ptr<TermsAndConditionButton> TermsAndConditionButton::create() {
  auto button = std::make_shared<TermsAndConditionButton>();
  // Called after construction because the style needs shared_from_this.
  button->applyStyle();
  return button;
}

void TermsAndConditionButton::applyStyle() {
  setBackgroundColor(colorFromHexString("#00589A", 1));
  layer()->borderColor = platform::graphics::Color::clear();
  auto self = shared_from_this();
  // The height follows the title: a title of 20 makes a button of 56. Each call adds another
  // constraint, so a button is styled once, by create or by awakeFromNib.
  addConstraint(platform::ui::LayoutConstraint::create(
      self, platform::ui::LayoutAttribute::height, platform::ui::LayoutRelation::equal,
      titleLabel(), platform::ui::LayoutAttribute::height, 1, 36));
}

}  // namespace vantaline
