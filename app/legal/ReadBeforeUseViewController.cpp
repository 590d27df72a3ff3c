/*
 * Builds the screen's views once in viewDidLoad, fills in the texts before each appearance and
 * places everything by frames. The height of the text box travels through
 * scrollViewHeightConstraint, a plain number: layoutContent measures the text and sets the content
 * size, updateScrollViewHeight derives the box height from that size and lays out again if it
 * changed. The measuring therefore has to come first.
 */
#include "legal/ReadBeforeUseViewController.h"

#include <algorithm>

#include "platform/ui/ClassRegistry.h"
#include "platform/ui/HtmlReader.h"
#include "platform/ui/Layer.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace readbeforeuse {

constexpr const char* kPrefix =
    "<html><head><style type=\"text/css\"> body { font-size: 15px; font-family: 'Lato', "
    "sans-serif; } #fontStyleBold { font-weight: 900; }</style></head><body>";
constexpr const char* kSuffix = "</body></html>";
constexpr double kMargin = 24;

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a replacement that contains the searched text
  // is not replaced again. An empty search text would match at every step and never end.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace readbeforeuse

std::string ReadBeforeUseViewController::consentDocument(const std::string& localizedText) {
  std::string body = localizedText;
  // The inserted tags hold neither brackets nor line feeds, so no pass disturbs another. "[A]", an
  // empty line and "B" become a bold A, two breaks and B; a single line feed stays as it is.
  readbeforeuse::replaceAll(body, "[", "<span id=\"fontStyleBold\">");
  readbeforeuse::replaceAll(body, "]", "</span>");
  readbeforeuse::replaceAll(body, "\n\n", "<br/><br/>");
  return readbeforeuse::kPrefix + body + readbeforeuse::kSuffix;
}

void ReadBeforeUseViewController::viewDidLoad() {
  // These sizes are provisional; layoutContent sets the frames again from the bounds of the
  // moment.
  const double width = view()->bounds().size.width - 2 * readbeforeuse::kMargin;
  titleLabel = std::make_shared<platform::ui::Label>(platform::ui::Rect(0, 0, width, 44));
  titleLabel->setNumberOfLines(0);
  detailLabel = std::make_shared<platform::ui::Label>(platform::ui::Rect(0, 0, width, 0));
  detailLabel->setNumberOfLines(0);
  stackView = std::make_shared<platform::ui::StackView>();
  stackView->addSubview(detailLabel);
  scrollView = std::make_shared<platform::ui::ScrollView>();
  scrollView->addSubview(stackView);
  closeButton = std::make_shared<platform::ui::Button>();
  closeButton->setTitle(localized("def_close"));
  crossButton = std::make_shared<platform::ui::Button>();
  // The same cross as the app's other pop-ups close with.
  crossButton->setTitle("\u2715");
  cardView = std::make_shared<platform::ui::View>();
  cardView->setBackgroundColor(platform::graphics::Color::whiteColor());
  cardView->layer()->cornerRadius = 12;
  titleLabel->setFont(fontNamed("Lato-Bold", 18));
  titleLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  for (const auto& button : {closeButton, crossButton})
    button->setTitleColor(colorFromHexString("#0168B5", 1));
  // The card goes in first so that it lies behind the other views.
  for (const auto& subview : std::initializer_list<std::shared_ptr<platform::ui::View>>{
           cardView, titleLabel, scrollView, closeButton, crossButton})
    view()->addSubview(subview);
  // The screen owns the buttons and they own their handlers, so a strong pointer here would keep
  // the screen alive in a cycle.
  std::weak_ptr<ReadBeforeUseViewController> weak =
      std::static_pointer_cast<ReadBeforeUseViewController>(shared_from_this());
  closeButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto screen = weak.lock())
          screen->closeButtonEvent();
      },
      "closeButtonEvent:");
  crossButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto screen = weak.lock())
          screen->crossButtonEvent();
      },
      "crossButtonEvent:");
}

void ReadBeforeUseViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  configureContent();
}

void ReadBeforeUseViewController::viewDidLayoutSubviews() {
  ViewController::viewDidLayoutSubviews();
  layoutContent();
  updateScrollViewHeight();
}

void ReadBeforeUseViewController::closeButtonEvent() {
  dismiss(true);
}

void ReadBeforeUseViewController::crossButtonEvent() {
  dismiss(true);
}

void ReadBeforeUseViewController::configureContent() {
  titleLabel->setText(localized("read_before_use_title"));
  auto text =
      platform::ui::attributedStringFromHTML(consentDocument(localized("read_before_use_consent")));
  // Without readable text the title is already renewed, but the body keeps what it showed.
  if (!text || text->string().empty())
    return;
  detailLabel->setAttributedText(*text);
  // The box still has its earlier height here; updateScrollViewHeight adapts it in
  // viewDidLayoutSubviews.
  layoutContent();
}

// The title on top, the text box in the middle at its height, the close button below; the cross
// in the top corner.
void ReadBeforeUseViewController::layoutContent() {
  // A layout pass may come before viewDidLoad has made the views.
  if (!scrollView || !detailLabel)
    return;
  const auto bounds = view()->bounds();
  const double margin = readbeforeuse::kMargin;
  const double width = bounds.size.width - 2 * margin;
  // The height limit is far beyond a real text, so the label is measured with all its lines.
  const double textHeight = detailLabel->sizeThatFits({width, 1e6}).height;
  detailLabel->setFrame(platform::ui::Rect(0, 0, width, textHeight));
  stackView->setFrame(platform::ui::Rect(0, 0, width, textHeight));
  scrollView->setContentSize({width, textHeight});
  // Centres the text box; the other parts hang on its top. With a height of 800 and a box of 400,
  // top is 200: the title takes 144 to 188, the close button 616 to 660, and the card 132 to 672.
  const double top = (bounds.size.height - scrollViewHeightConstraint) / 2;
  titleLabel->setFrame(platform::ui::Rect(margin, top - 56, width, 44));
  scrollView->setFrame(platform::ui::Rect(margin, top, width, scrollViewHeightConstraint));
  closeButton->setFrame(
      platform::ui::Rect(margin, top + scrollViewHeightConstraint + 16, width, 44));
  // The cross is a 44-pt target whose glyph keeps the corner.
  crossButton->setFrame(platform::ui::Rect(bounds.size.width - margin - 38, top - 62, 44, 44));
  cardView->setFrame(
      platform::ui::Rect(margin - 12, top - 68, width + 24, scrollViewHeightConstraint + 68 + 72));
}

void ReadBeforeUseViewController::updateScrollViewHeight() {
  if (!scrollView)
    return;
  // On a screen 800 high, a text of 250 gets a box of 250, while one of 900 gets 600 and scrolls.
  const double height =
      std::min(view()->bounds().size.height - reservedHeight, scrollView->contentSize().height);
  // An unchanged height needs no second layout. layoutContent does not call back here, so the two
  // cannot loop.
  if (height != scrollViewHeightConstraint) {
    scrollViewHeightConstraint = height;
    layoutContent();
  }
}

void registerReadBeforeUseClasses() {
  platform::ui::ClassRegistry::shared().registerClass<ReadBeforeUseViewController>(
      "ReadBeforeUseViewController");
}

}  // namespace vantaline
