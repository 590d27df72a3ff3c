/*
 * Builds and runs the preview around a copied record: create takes the copy, viewDidLoad puts the
 * header and the result view into a root view that lays them out, and each viewWillAppear builds
 * the navigation bar anew. Orientation and the result view both depend on supportsLandscape, which
 * is asked of the delegate at load, so the delegate has to be set before the view loads. Callbacks
 * from the result view return to this screen, which flips the record's inversion or presents a
 * page. Without a delegate there is no header, footer, Done or Cancel.
 */
#include "screens/KVQEcgPreviewViewController.h"

#include "interface/KVQDevice.h"
#include "interface/KVQEcgEvaluation.h"
#include "interface/KVQLocalizedString.h"
#include "interface/KVQWebLinks.h"
#include "interface/ZQAssert.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "screens/KVQAlgorithmDeterminationsViewController.h"
#include "ui/KVQPresentation.h"
#include "ui/ZQImage.h"

namespace ritmova {

using platform::ui::InterfaceOrientationMask;

namespace {

// Places the header under the top of the safe area and the result view below it.
class PreviewRootView : public platform::ui::View {
 public:
  // Held weakly because the view tree and the screen already own these views; layout skips one
  // that is gone.
  std::weak_ptr<platform::ui::View> header;
  std::weak_ptr<platform::ui::View> body;
  bool headerIsEmpty = true;
  void layoutSubviews() override {
    View::layoutSubviews();
    Rect b = bounds();
    double top = safeAreaInsets().top;
    double bottom = b.size.height - safeAreaInsets().bottom;
    double h = 0;
    if (auto v = header.lock()) {
      // An empty header is not measured and takes no height, so the body starts at the top of the
      // safe area. With bounds of 390 by 800, insets of 50 and 30 and a header of 60, the header
      // covers y 50 to 110 and the body 110 to 770, a height of 660. A header taller than the room
      // would make that height negative, so it is clamped to 0.
      h = headerIsEmpty ? 0 : v->sizeThatFits({b.size.width, b.size.height}).height;
      v->setFrame(Rect(0, top, b.size.width, h));
    }
    if (auto v = body.lock())
      v->setFrame(Rect(0, top + h, b.size.width, std::max(0.0, bottom - top - h)));
  }
};

}  // namespace

std::shared_ptr<KVQEcgPreviewViewController> KVQEcgPreviewViewController::create(
    const std::shared_ptr<KVQEcgRecord>& record) {
  if (!record) {
    ZQAssert::assertForFalseCondition(false, __PRETTY_FUNCTION__, __LINE__, "Record object is nil");
    return nullptr;
  }
  auto screen = std::shared_ptr<KVQEcgPreviewViewController>(new KVQEcgPreviewViewController());
  screen->initialViewDidAppear = true;
  // The copy comes first, since the device and the evaluation below are read from record_. Either
  // may be absent; recordingSource then stays empty and algorithmDetermination unset.
  screen->setRecord(record);
  if (auto device = screen->record_->device())
    screen->recordingSource = device->deviceType;
  if (auto evaluation = screen->record_->evaluationResult())
    screen->algorithmDetermination = evaluation->paiResult();
  screen->saveRecordingEnabled = true;
  return screen;
}

void KVQEcgPreviewViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  auto d = delegate.lock();
  if (d)
    supportsLandscape = d->supportLandscapeModeForEcgPreviewViewController(*this).value_or(false);
  auto root = std::make_shared<PreviewRootView>();
  view()->addSubview(root);
  root->setFrame(view()->bounds());
  root->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  view()->setBackgroundColor(platform::graphics::Color::whiteColor());
  // supportsLandscape has to be settled by now, because setupEcgView hands it to the result view.
  setupHeaderView();
  setupEcgView();
  // setupHeaderView puts a plain view where the delegate gives none, so headerView can be added
  // without a null check; this flag keeps that plain view at zero height.
  root->headerIsEmpty = !getHeaderView();
  root->addSubview(headerView);
  root->addSubview(recordingResultView);
  root->header = headerView;
  root->body = recordingResultView;
  // Comes last, so a delegate that reaches into the screen from this call finds both subviews in
  // place.
  auto evaluation = record_->evaluationResult();
  if (evaluation && evaluation->isInverted() && d)
    d->ecgPreviewViewControllerDidInvertRecord(*this, record_);
}

void KVQEcgPreviewViewController::setupHeaderView() {
  headerView = getHeaderView();
  if (!headerView)
    headerView = std::make_shared<platform::ui::View>();
}

void KVQEcgPreviewViewController::setupEcgView() {
  // The screen is the result view's delegate, so a shared_ptr must already own it, as create
  // ensures; shared_from_this throws otherwise. The cast goes down to this class first because its
  // two bases are unrelated.
  recordingResultView = RecordingResultView::create(
      record_, supportsLandscape,
      std::static_pointer_cast<ZQEcgRecordingResultViewDelegate>(
          std::static_pointer_cast<KVQEcgPreviewViewController>(shared_from_this())));
}

void KVQEcgPreviewViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  auto logo = std::make_shared<platform::ui::ImageView>(kvq_imageNamed("Logo_Pulsor_sm"));
  std::optional<KVQBarButtonSpec> right, left;
  // The button handlers capture this weak pointer, so a handler kept by the bar does not keep the
  // screen alive.
  std::weak_ptr<KVQEcgPreviewViewController> weak =
      std::static_pointer_cast<KVQEcgPreviewViewController>(shared_from_this());
  auto d = delegate.lock();
  // A custom item from the delegate wins: Done is considered only while this side is still empty.
  // The left side treats Cancel the same way.
  if (d)
    if (auto item = d->rightItemViewForEcgPreviewViewController(*this))
      right = kvq_barButtonSpecFromItem(*item);
  if (!right && showDoneButton())
    right = KVQBarButtonSpec::barButtonSpecWithCustomButtonText(KVQLocalizedString::done(), [weak] {
      if (auto self = weak.lock())
        self->doneButtonPressed();
    });
  if (d)
    if (auto item = d->leftItemViewForEcgPreviewViewController(*this))
      left = kvq_barButtonSpecFromItem(*item);
  if (!left && showCancelButton())
    left =
        KVQBarButtonSpec::barButtonSpecWithCustomButtonText(KVQLocalizedString::cancel(), [weak] {
          if (auto self = weak.lock())
            self->cancelButtonPressed();
        });
  KVQTitleSpec title = KVQTitleSpec::titleSpecWithView(logo);
  kvq_setNavigationBar(*this, left ? &*left : nullptr, right ? &*right : nullptr, &title, 5);
  if (auto* nav = navigationController()) {
    nav->navigationBar()->shadowImage = platform::graphics::Image();
    nav->navigationBar()->backgroundImage = platform::graphics::Image();
  }
}

void KVQEcgPreviewViewController::viewDidAppear(bool animated) {
  ViewController::viewDidAppear(animated);
  // True therefore means that the screen has not yet appeared.
  initialViewDidAppear = false;
}

platform::ui::InterfaceOrientation
KVQEcgPreviewViewController::preferredInterfaceOrientationForPresentation() {
  return kvq_preferredInterfaceOrientationForPresentationIncludingLandscape(supportsLandscape);
}

InterfaceOrientationMask KVQEcgPreviewViewController::supportedInterfaceOrientations() {
  // Landscape replaces portrait here instead of adding to it. Otherwise a tablet may also stand
  // upside down, while other devices stay upright.
  if (supportsLandscape)
    return InterfaceOrientationMask::landscape;
  if (platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad)
    return InterfaceOrientationMask(unsigned(InterfaceOrientationMask::portrait) |
                                    unsigned(InterfaceOrientationMask::portraitUpsideDown));
  return InterfaceOrientationMask::portrait;
}

bool KVQEcgPreviewViewController::showDoneButton() {
  auto d = delegate.lock();
  // No delegate and an unanswered question both count as no.
  return d && d->showDoneButtonInEcgPreviewViewController(*this).value_or(false);
}

bool KVQEcgPreviewViewController::showCancelButton() {
  auto d = delegate.lock();
  return d && d->showCancelButtonInEcgPreviewViewController(*this).value_or(false);
}

void KVQEcgPreviewViewController::doneButtonPressed() {
  // The delegate is asked again at the press, so an answer that has turned to no since the bar was
  // built stops the call. The screen does not dismiss itself; that is left to the delegate, which
  // receives the screen's copy with any inversion made here.
  if (!showDoneButton())
    return;
  if (auto d = delegate.lock())
    d->ecgPreviewViewControllerDidFinishWithRecord(*this, record_);
}

void KVQEcgPreviewViewController::cancelButtonPressed() {
  if (!showCancelButton())
    return;
  if (auto d = delegate.lock())
    d->ecgPreviewViewControllerDidCancelWithRecord(*this, record_);
}

std::shared_ptr<platform::ui::View> KVQEcgPreviewViewController::getHeaderView() {
  auto d = delegate.lock();
  return d ? d->headerViewForEcgPreviewViewController(*this) : nullptr;
}

std::shared_ptr<platform::ui::View> KVQEcgPreviewViewController::getFooterView() {
  auto d = delegate.lock();
  return d ? d->footerViewForEcgPreviewViewController(*this) : nullptr;
}

std::shared_ptr<platform::ui::View> KVQEcgPreviewViewController::footerForRecordingResultView(
    RecordingResultView&) {
  return getFooterView();
}

void KVQEcgPreviewViewController::recordingResultViewDidPressInvertEcgButton() {
  // The flag is flipped before the delegate hears of it, so a trace that was upright is reported
  // with isInverted already true.
  if (auto evaluation = record_->evaluationResult())
    evaluation->setIsInverted(!evaluation->isInverted());
  if (auto d = delegate.lock())
    d->ecgPreviewViewControllerDidInvertRecord(*this, record_);
}

void KVQEcgPreviewViewController::recordingResultViewDidPressAlgorithmInfoButton() {
  kvq_presentViewControllerInNewModalNavigationController(
      *this, std::make_shared<KVQAlgorithmDeterminationsViewController>(supportsLandscape), true);
}

void KVQEcgPreviewViewController::recordingResultViewDidPressLearnAboutDetermination(
    const std::string& determination) {
  if (auto url = learnMoreURLForDetermination(determination))
    ZQSafariViewController::showViewControllerForURLString(*url, true);
}

// Names are matched exactly, including case: "afib" finds its page, while "AFib" is reported as an
// assertion and gives nullopt, on which the caller opens nothing.
std::optional<std::string> KVQEcgPreviewViewController::learnMoreURLForDetermination(
    const std::string& d) {
  if (d == "normal")
    return VXQURLLearnMoreNormal();
  if (d == "bradycardia")
    return VXQURLLearnMoreBradycardia();
  if (d == "tachycardia")
    return VXQURLLearnMoreTachycardia();
  if (d == "afib")
    return VXQURLLearnMorePossibleAtrialFibrillation();
  if (d == "unclassified")
    return VXQURLLearnMoreUnclassified();
  if (d == "unreadable")
    return VXQURLLearnMoreUnreadable();
  ZQAssert::assertForFalseCondition(false, __PRETTY_FUNCTION__, __LINE__,
                                    "Invalid determination for the learn more button.");
  return std::nullopt;
}

}  // namespace ritmova
