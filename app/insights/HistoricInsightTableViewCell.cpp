/*
 * Lays out and fills one insight card: a box with an icon, a title, a more button, the message
 * and, for some cards, a blood pressure average. The constructor builds the views once;
 * configure() then rewrites texts, colours and margins from the view model for each row. The
 * margins live in contentViewConstraints and the average's height in averageViewHeightConstant;
 * fittingHeight() and layoutSubviews() both read these and add up the same parts, so a change to
 * one sum needs the same change in the other. Call configure() before fittingHeight(), because the
 * height depends on the message and margins it sets.
 */
#include "insights/HistoricInsightTableViewCell.h"

#include <algorithm>
#include <string>

#include "insights/HistoricInsightViewModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/HtmlReader.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "region/AppIconsManager.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomTextView.h"
#include "ui/DateHelpers.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace historicinsightcard {

using platform::ui::LayoutAttribute;
using platform::ui::Rect;

constexpr double kIconSize = 24;
constexpr double kTitleHeight = 24;
constexpr double kGap = 8;
// Must equal the font size in the HTML that configure() builds, since messageHeight() measures the
// text with this one.
constexpr double kMessageFontSize = 17;

struct TypeLook {
  const char* icon;
  const char* colour;
};

// The icon and colour of a card by its insight type; none for any other type.
std::optional<TypeLook> look(std::optional<int64_t> type) {
  // A missing type becomes 0, which matches no case and so gets no look, like an unknown type.
  switch (type.value_or(0)) {
    case 132:
      return TypeLook{"InsightBPCardIcon", "#006FAD"};
    case 133:
      return TypeLook{"InsightActivityCardIcon", "#268000"};
    case 134:
      return TypeLook{"InsightSleepCardIcon", "#7164AF"};
    case 135:
      return TypeLook{"InsightCardWeightIcon", "#3A786E"};
    default:
      return std::nullopt;
  }
}

// The constraint has no second item, so its constant alone carries the margin. The identifier is
// the key by which applyStyle() and constant() find it again.
std::shared_ptr<platform::ui::LayoutConstraint> marginConstraint(
    const std::shared_ptr<platform::ui::View>& card,
    LayoutAttribute attribute,
    const char* identifier) {
  auto constraint = platform::ui::LayoutConstraint::create(
      card, attribute, platform::ui::LayoutRelation::equal, nullptr,
      LayoutAttribute::notAnAttribute, 1, HistoricInsightTableViewCell::margin);
  constraint->identifier = identifier;
  return constraint;
}

}  // namespace historicinsightcard

HistoricInsightTableViewCell::HistoricInsightTableViewCell()
    : titleImageView(std::make_shared<platform::ui::ImageView>()),
      titleLabel(std::make_shared<platform::ui::Label>()),
      averageView(std::make_shared<platform::ui::View>()),
      averageValueLabel(std::make_shared<platform::ui::Label>()),
      moreButton(std::make_shared<platform::ui::Button>()),
      backView(std::make_shared<platform::ui::View>()),
      messageTextView(std::make_shared<CustomTextView>()) {
  using namespace historicinsightcard;
  selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  titleLabel->setFont(fontNamed("Lato-Bold", 17));
  averageValueLabel->setFont(fontNamed("Lato-Bold", 17));
  averageValueLabel->setTextColor(colorFromHexString("#006FAD", 1));
  averageValueLabel->setNumberOfLines(0);
  // Keeps the label from being drawn outside averageView when its height shrinks to the hidden
  // value.
  averageView->setClipsToBounds(true);
  averageView->addSubview(averageValueLabel);
  messageTextView->isEditable = false;
  // Without scrolling the whole message has to fit the frame, which is why messageHeight()
  // measures it.
  messageTextView->isScrollEnabled = false;
  messageTextView->setBackgroundColor(platform::graphics::Color::clear());
  for (const auto& view : std::vector<std::shared_ptr<platform::ui::View>>{
           titleImageView, titleLabel, moreButton, messageTextView, averageView})
    backView->addSubview(view);
  contentView()->addSubview(backView);
  contentViewConstraints = {marginConstraint(backView, LayoutAttribute::top, "top"),
                            marginConstraint(backView, LayoutAttribute::leading, "leading"),
                            marginConstraint(backView, LayoutAttribute::trailing, "trailing"),
                            marginConstraint(backView, LayoutAttribute::bottom, "bottom")};
  // Also creates the height constraint, which fittingHeight() and layoutSubviews() dereference
  // without a check.
  showAverage(false);
}

// Creates the constraint on the first call and afterwards changes only its constant, so repeated
// calls add no second constraint.
void HistoricInsightTableViewCell::showAverage(bool shown) {
  if (!averageViewHeightConstant) {
    averageViewHeightConstant = platform::ui::LayoutConstraint::create(
        averageView, platform::ui::LayoutAttribute::height, platform::ui::LayoutRelation::equal,
        nullptr, platform::ui::LayoutAttribute::notAnAttribute, 1, averageViewHiddenHeight);
    averageView->addConstraint(averageViewHeightConstant);
  }
  averageViewHeightConstant->setConstant(shown ? averageViewShownHeight : averageViewHiddenHeight);
}

void HistoricInsightTableViewCell::applyStyle(bool raised, size_t index) {
  // Cards after the first get a top margin of 0, so neighbours are parted by one margin, the upper
  // card's bottom one, and not by two. All four constants are written each time because a reused
  // cell may come from another row.
  for (const auto& constraint : contentViewConstraints)
    constraint->setConstant(constraint->identifier == "top" && index != 0 ? 0 : margin);
  backView->setBackgroundColor(colorFromHexString("F2F2F7", 1));
  setCornerRadius(*backView, cornerRadius);
  setShadowColor(*backView, platform::graphics::Color::clear());
  // Each shadow value is set in both cases, so a cell reused from a raised card loses its offset
  // and radius.
  setShadowOpacity(*backView, raised ? 0.6 : 0);
  setShadowOffset(*backView, raised ? platform::ui::Size{1, -1} : platform::ui::Size{0, 0});
  setShadowRadius(*backView, raised ? 4 : 0);
  setNeedsLayout();
  layoutIfNeeded();
}

// An index past the end returns early and leaves the cell's present content untouched.
void HistoricInsightTableViewCell::configure(size_t index, HistoricInsightViewModel& viewModel) {
  using namespace historicinsightcard;
  if (index >= viewModel.cellModels.size())
    return;
  const InsightCellViewModel& card = viewModel.cellModels[index];
  const bool daily = viewModel.selectedFrequency == HistoricInsightsFrequency::daily;
  // Raised means the daily frequency inside a view whose own type is not daily; such cards show no
  // average.
  const bool raised = daily && viewModel.insightsViewType != HistoricInsightsViewType::daily;
  if (raised) {
    showAverage(false);
    setBackgroundColor(platform::graphics::Color::clear());
  } else {
    bool shown = false;
    if (card.type == 132 && daily) {
      const platform::Date day = viewModel.selectedDate();
      const platform::Date from = startOfDay(day);
      const auto [systolic, diastolic] =
          HistoricInsightViewModel::averageBloodPressure(from, endOfDay(day).addingTimeInterval(1));
      // Both averages must be at least 1: 120 and 80 show the line, 120 and 0 do not.
      shown = systolic >= 1 && diastolic >= 1;
      if (shown)
        averageValueLabel->setText(
            Utilities::formatted(localized("historical_insights_average_bp"),
                                 {std::to_string(systolic), std::to_string(diastolic)}));
    }
    // Runs for either outcome, so a reused cell also closes an average left open by its former
    // card.
    showAverage(shown);
    setBackgroundColor(index % 2 == 0 ? std::optional(colorFromHexString("#FFFFFF", 1))
                                      : std::optional(platform::graphics::Color::clear()));
  }
  applyStyle(raised, index);

  messageTextView->textColor = colorFromHexString("#000000", 1);
  const std::string html = "<span style=\"font-family: Lato-Regular; font-size: 17\">" +
                           card.message.value_or("") + "</span>";
  messageTextView->setAttributedText(htmlAttributedString(html, colorFromHexString("#000000", 1)));
  titleLabel->setText(card.title.value_or(""));

  auto more = platform::ui::imageNamed("DailyInsightsCardMoreButtonBP");
  // Template rendering makes the image take the view's tint colour, which is set below from the
  // card's look.
  moreButton->setImage(more ? std::optional(more->withRenderingMode(
                                  platform::graphics::ImageRenderingMode::alwaysTemplate))
                            : std::nullopt);
  if (const auto style = look(card.type)) {
    const auto colour = colorFromHexString(style->colour, 1);
    // Type 133 gets its icon from the icons manager's dashboard folder, the other known types by
    // name from the app's images.
    auto icon = card.type == 133
                    ? AppIconsManager::shared().image(style->icon, RegionImageFolder::dashboard)
                    : platform::ui::imageNamed(style->icon);
    titleImageView->setImage(icon ? std::optional(icon->withRenderingMode(
                                        platform::graphics::ImageRenderingMode::alwaysTemplate))
                                  : std::nullopt);
    titleImageView->setTintColor(colour);
    moreButton->setTintColor(colour);
    titleLabel->setTextColor(colour);
  } else {
    // Cards without a look use this image in its own rendering mode, with no tint set for it.
    titleImageView->setImage(platform::ui::imageNamed("InsightsIcon"));
    titleLabel->setTextColor(colorFromHexString("#06056A", 1));
  }
  // applyStyle() laid the cell out before the new message was set, so the frames that depend on
  // the message's height need another pass.
  setNeedsLayout();
}

// An identifier that matches no constraint gives the default margin.
double HistoricInsightTableViewCell::constant(const char* identifier) const {
  for (const auto& constraint : contentViewConstraints)
    if (constraint->identifier == identifier)
      return constraint->constant();
  return margin;
}

double HistoricInsightTableViewCell::messageHeight(double width) const {
  const std::string text = messageTextView->attributedText().string();
  // An empty message takes no room at all, not even the 8 added below.
  if (text.empty())
    return 0;
  return height(text, width, fontNamed("Lato-Regular", historicinsightcard::kMessageFontSize)) + 8;
}

// The inner width must match the one layoutSubviews() uses, or the message would wrap differently
// from its measurement. For a first card whose text measures 40, the message takes 48, and with
// title and gap that makes 24 + 8 + 48 = 80, plus four margins and the average's height; later
// cards have three margins.
double HistoricInsightTableViewCell::fittingHeight(double width) const {
  using namespace historicinsightcard;
  const double inner = width - constant("leading") - constant("trailing") - 2 * margin;
  return constant("top") + margin + kTitleHeight + kGap + messageHeight(inner) +
         averageViewHeightConstant->constant() + margin + constant("bottom");
}

void HistoricInsightTableViewCell::layoutSubviews() {
  using namespace historicinsightcard;
  // Runs before contentView()'s size is read, so the frames follow the size the base class leaves.
  TableViewCell::layoutSubviews();
  const auto size = contentView()->bounds().size;
  const double top = constant("top");
  const double leading = constant("leading");
  // Clamped at 0, so a cell narrower than its margins gives no negative width.
  const double cardWidth = std::max(0.0, size.width - leading - constant("trailing"));
  backView->setFrame(
      Rect(leading, top, cardWidth, std::max(0.0, size.height - top - constant("bottom"))));
  const double inner = std::max(0.0, cardWidth - 2 * margin);
  // Frames from the card's left edge, mirrored in the card under right to left: the icon leads at
  // the right there and "⋮" stands at the left.
  auto place = [cardWidth](platform::ui::View& view, const Rect& frame) {
    view.setFrame(mirroredForLayoutDirection(frame, cardWidth));
  };
  place(*titleImageView, Rect(margin, margin, kIconSize, kIconSize));
  place(*moreButton, Rect(cardWidth - margin - kIconSize, margin, kIconSize, kIconSize));
  // The icon's width and gap are taken off twice, once for the icon and once for the more button:
  // an inner width of 311 leaves 311 - 64 = 247 for the title.
  place(*titleLabel, Rect(margin + kIconSize + kGap, margin,
                          std::max(0.0, inner - 2 * (kIconSize + kGap)), kTitleHeight));
  const double messageTop = margin + kTitleHeight + kGap;
  const double message = messageHeight(inner);
  place(*messageTextView, Rect(margin, messageTop, inner, message));
  const double average = averageViewHeightConstant->constant();
  place(*averageView, Rect(margin, messageTop + message, inner, average));
  // The frame is relative to averageView and spans its full width, so it needs no mirroring. Its
  // height is capped at 30 and shrinks with averageView.
  averageValueLabel->setFrame(Rect(0, 0, inner, std::min(average, 30.0)));
  accessibilityElements = {titleLabel, messageTextView};
}

}  // namespace vantaline
