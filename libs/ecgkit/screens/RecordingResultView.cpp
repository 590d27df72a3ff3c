#include "screens/RecordingResultView.h"

#include "interface/KVQEcgRecordingConfig.h"
#include "interface/KVQLocalizedString.h"
#include "platform/ui/Screen.h"
#include "screens/ZQAlgorithmResultTheme.h"
#include "ui/PRJMapping.h"
#include "ui/ZQButton.h"
#include "ui/ZQColor.h"
#include "ui/ZQFont.h"

namespace ritmova {

namespace {

// The determinations whose description offers the learn-more link.
bool hasLearnMore(const std::optional<std::string>& d) {
  if (!d)
    return false;
  for (const char* known :
       {"normal", "afib", "bradycardia", "tachycardia", "unclassified", "unreadable"})
    if (*d == known)
      return true;
  return false;
}

}  // namespace

std::shared_ptr<RecordingResultView> RecordingResultView::create(
    std::shared_ptr<KVQEcgRecord> ecg,
    bool supportsLandscape,
    std::weak_ptr<ZQEcgRecordingResultViewDelegate> delegate) {
  auto view = std::shared_ptr<RecordingResultView>(new RecordingResultView());
  view->delegate = std::move(delegate);
  view->ecg = std::move(ecg);
  view->setBackgroundColor(ZQColor::greyOne());
  view->largeLayout = platform::ui::Screen::main().bounds().size.height >= 666;
  view->bodyScrollView = std::make_shared<platform::ui::ScrollView>();
  view->addSubview(view->bodyScrollView);

  view->fileView = KVQEcgFileView::fileViewFromEcg(view->ecg, 3);
  view->traceView = KVQRecordingResultTraceView::create(
      view->ecg, view->fileView, view->largeLayout, supportsLandscape,
      std::static_pointer_cast<KVQRecordingResultTraceViewDelegate>(view));
  view->insertSubview(view->traceView, 0);
  view->descriptionBackgroundView = std::make_shared<platform::ui::View>();
  view->descriptionBackgroundView->setBackgroundColor(ZQColor::greyOne());
  view->insertSubviewAbove(view->descriptionBackgroundView, view->traceView.get());
  view->traceViewHorizontalSeparator = std::make_shared<platform::ui::View>();
  view->traceViewHorizontalSeparator->setBackgroundColor(ZQColor::greyTwo());
  view->traceViewHorizontalSeparator->setUserInteractionEnabled(false);
  view->addSubview(view->traceViewHorizontalSeparator);

  auto d = view->determination();
  view->descriptionLabel = std::make_shared<platform::ui::Label>();
  view->descriptionLabel->setFont(view->largeLayout ? ZQFont::b() : ZQFont::m());
  view->descriptionLabel->setNumberOfLines(0);
  view->descriptionLabel->setTextAlignment(platform::ui::TextAlignment::left);
  view->descriptionLabel->setText(
      ZQAlgorithmResultTheme::analysisDescriptionForAlgorithmDetermination(d, false));
  view->bodyScrollView->addSubview(view->descriptionLabel);
  if (hasLearnMore(d)) {
    std::weak_ptr<RecordingResultView> weak = view;
    view->learnDeterminationButton = ZQButton::tertiaryButtonWithImage(std::nullopt, [weak](auto&) {
      if (auto self = weak.lock())
        self->recordingResultDescriptionViewDidSelectLearnAboutDetermination(
            self->determination().value_or(""));
    });
    view->learnDeterminationButton->setTitle(KVQLocalizedString::learnMore() + " >");
    view->bodyScrollView->addSubview(view->learnDeterminationButton);
  }
  view->horizontalSeparator = std::make_shared<platform::ui::View>();
  view->horizontalSeparator->setBackgroundColor(ZQColor::blue());
  view->addSubview(view->horizontalSeparator);
  if (auto owner = view->delegate.lock()) {
    view->footerView = owner->footerForRecordingResultView(*view);
    if (view->footerView)
      view->addSubview(view->footerView);
  }
  return view;
}

std::optional<std::string> RecordingResultView::determination() const {
  auto evaluation = ecg ? ecg->evaluationResult() : nullptr;
  if (!evaluation)
    return std::nullopt;
  return evaluation->paiResult();
}

bool RecordingResultView::isSixLead() const {
  return ecg && ecg->config() && ecg->config()->leadsConfig == 2;
}

double RecordingResultView::recordingResultTraceViewHeightForLeadsConfig(int64_t leadsConfig) {
  if (leadsConfig == 2)
    return safeAreaInsetsFrame(*this).size.height - (collapsedHeight - expandButtonExtraHeight);
  return kNoCustomHeight;
}

void RecordingResultView::recordingResultTraceViewPressedInvertEcgButton() {
  if (auto d = delegate.lock())
    d->recordingResultViewDidPressInvertEcgButton();
}

void RecordingResultView::recordingResultTraceViewPressedAlgorithmInfoButton() {
  if (auto d = delegate.lock())
    d->recordingResultViewDidPressAlgorithmInfoButton();
}

void RecordingResultView::recordingResultDescriptionViewDidSelectLearnAboutDetermination(
    const std::string& determination) {
  if (auto d = delegate.lock())
    d->recordingResultViewDidPressLearnAboutDetermination(determination);
}

void RecordingResultView::layoutSubviews() {
  View::layoutSubviews();
  Rect b = safeAreaInsetsFrame(*this);
  if (b.size.width <= 0 || b.size.height <= 0)
    return;
  PRJMapping mapping;
  PRJRect& trace = mapping[traceView];
  trace.setTop(b.minY());
  trace.setLeft(b.minX());
  trace.setRight(b.maxX());
  trace.setHeight(traceView->sizeThatFits({b.size.width, b.size.height}).height);
  double padding = 32;
  PRJRect& separator = mapping[horizontalSeparator];
  if (footerView) {
    double f = footerView->sizeThatFits(b.size).height;
    PRJRect& footer = mapping[footerView];
    footer.setBottom(b.maxY() - 8);
    footer.setLeft(b.minX());
    footer.setRight(b.maxX());
    footer.setHeight(f);
    separator.setBottom(footer.top() - 8);
    padding = f + 32;
  } else {
    separator.setBottom(b.maxY() - 8);
  }
  separator.setLeft(b.minX() + 16);
  separator.setRight(b.maxX() - 16);
  separator.setHeight(1);
  const double step = collapsedHeight - expandButtonExtraHeight;
  PRJRect& body = mapping[bodyScrollView];
  body.setTop(trace.top() + double(traceView->standardHeightForSingleLead()) + step +
              (isSixLead() ? step : 0));
  body.setLeft(b.minX());
  body.setRight(b.maxX());
  body.setBottom(separator.top());
  PRJRect& line = mapping[traceViewHorizontalSeparator];
  line.setTop(body.top());
  line.setLeft(b.minX());
  line.setRight(b.maxX());
  line.setHeight(1);
  PRJRect& background = mapping[descriptionBackgroundView];
  background.setBottom(b.maxY() + (frame().size.height - b.size.height));
  background.setLeft(b.minX());
  background.setRight(b.maxX());
  background.setTop(line.top());
  mapping.apply();

  // Inside the scroll view: the description, then the learn-more link.
  double width = b.size.width - 32;
  double top = isSixLead() ? 0 : 16;
  double height = descriptionLabel->sizeThatFits({width - 30, b.size.height}).height;
  descriptionLabel->setFrame(Rect(16 + 15, top, width - 30, height));
  double bottom = top + height;
  if (learnDeterminationButton) {
    Size fit = learnDeterminationButton->sizeThatFits({160, b.size.height});
    double y = bottom + (largeLayout ? 24 : 12);
    learnDeterminationButton->setFrame(Rect(16 + width - 15 - 160, y, 160, fit.height));
    bottom = y + fit.height;
  }
  bodyScrollView->setContentSize({width, padding + bottom});
}

}  // namespace ritmova
