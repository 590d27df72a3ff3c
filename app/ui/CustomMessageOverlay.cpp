#include "ui/CustomMessageOverlay.h"

#include "platform/dispatch/DispatchQueue.h"
#include "platform/testing/Reset.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "ui/Localization.h"
#include "ui/TopViewController.h"

namespace vantaline {

CustomMessageOverlay& CustomMessageOverlay::shared() {
  static CustomMessageOverlay* instance = [] {
    auto* made = new CustomMessageOverlay();
    platform::testing::registerReset("vantaline.CustomMessageOverlay", [made] { made->reset(); });
    return made;
  }();
  return *instance;
}

void CustomMessageOverlay::reset() {
  viewController.reset();
}

void CustomMessageOverlay::show(const std::shared_ptr<platform::ui::View>& view,
                                WillDismissHandler willDismissHandler) {
  show(view, std::nullopt, std::move(willDismissHandler));
}

void CustomMessageOverlay::show(const std::shared_ptr<platform::ui::View>& view,
                                std::optional<double> height,
                                WillDismissHandler willDismissHandler) {
  auto controller = shared().prepareController();
  controller->willDismissHandler = std::move(willDismissHandler);
  controller->childView = view;
  controller->height = height;
  controller->modalPresentationStyle = platform::ui::ModalPresentationStyle::overFullScreen;
  auto top = topViewController(keyWindowRootViewController());
  if (!top)
    return;
  top->present(controller, false);
}

std::shared_ptr<CustomMessageOverlayViewController> CustomMessageOverlay::prepareController() {
  if (auto previous = viewController)
    previous->dismissMessage();
  viewController = std::make_shared<CustomMessageOverlayViewController>();
  return viewController;
}

const platform::graphics::Color& CustomMessageOverlayViewController::overlayBackgroundColor() {
  static const auto color = platform::graphics::Color::rgba(0.04, 0.12, 0.27, 0.3);
  return color;
}

const platform::graphics::Color& CustomMessageOverlayViewController::overlayShownBackgroundColor() {
  static const auto color = platform::graphics::Color::rgba(0.04, 0.12, 0.27, 0.7);
  return color;
}

const platform::graphics::Color& CustomMessageOverlayViewController::overlayTintColor() {
  static const auto color = platform::graphics::Color::rgba(0.0, 0.48, 1.0, 1.0);
  return color;
}

void CustomMessageOverlayViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  buildViews();
}

void CustomMessageOverlayViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  animateInOnFirstAppearance();
}

void CustomMessageOverlayViewController::buildViews() {
  using platform::ui::LayoutAttribute;
  using platform::ui::LayoutConstraint;
  using platform::ui::LayoutRelation;
  auto root = view();
  root->setBackgroundColor(overlayBackgroundColor());

  backButton = std::make_shared<platform::ui::Button>();
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
  backButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto self = std::static_pointer_cast<CustomMessageOverlayViewController>(weak.lock()))
          self->buttonTap();
      },
      "buttonTap:");
  backButton->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(backButton);
  std::vector<std::shared_ptr<LayoutConstraint>> pins;
  for (LayoutAttribute edge : {LayoutAttribute::leading, LayoutAttribute::trailing,
                               LayoutAttribute::top, LayoutAttribute::bottom})
    pins.push_back(LayoutConstraint::create(backButton, edge, LayoutRelation::equal, root, edge));
  backButton->accessibilityLabel = localized("def_dismiss") + localized("def_button");
  backButton->accessibilityTraits = 0;

  if (childView) {
    childView->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(childView);
    for (LayoutAttribute edge :
         {LayoutAttribute::leading, LayoutAttribute::trailing, LayoutAttribute::centerY})
      pins.push_back(LayoutConstraint::create(childView, edge, LayoutRelation::equal, root, edge));
    if (height)
      pins.push_back(LayoutConstraint::constant(childView, LayoutAttribute::height, *height));
  }
  LayoutConstraint::activate(pins);

  tapRecognizer_ = std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak](platform::ui::GestureRecognizer&) {
        if (auto self = std::static_pointer_cast<CustomMessageOverlayViewController>(weak.lock()))
          self->gestureTap();
      });
  tapRecognizer_->numberOfTapsRequired = 1;
  auto self = std::static_pointer_cast<CustomMessageOverlayViewController>(shared_from_this());
  tapRecognizer_->setDelegate(std::shared_ptr<platform::ui::GestureRecognizerDelegate>(self, this));
  root->addGestureRecognizer(tapRecognizer_);
}

void CustomMessageOverlayViewController::animateInOnFirstAppearance() {
  if (!isFirstLoad)
    return;
  isFirstLoad = false;
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
  platform::DispatchQueue::main()->asyncAfter(appearDelay, [weak] {
    if (auto self = std::static_pointer_cast<CustomMessageOverlayViewController>(weak.lock()))
      self->runAppearAnimation();
  });
}

void CustomMessageOverlayViewController::runAppearAnimation() {
  auto root = view();
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
  platform::ui::View::animate(
      appearStepDuration,
      [this, root] {
        if (childView)
          childView->setTransform(
              platform::graphics::AffineTransform::scale(appearScale, appearScale));
        root->setBackgroundColor(overlayShownBackgroundColor());
        root->setTintColor(overlayTintColor());
        root->layoutIfNeeded();
      },
      [weak](bool) {
        auto self = std::static_pointer_cast<CustomMessageOverlayViewController>(weak.lock());
        if (!self)
          return;
        platform::ui::View::animate(appearStepDuration, [self] {
          if (self->childView)
            self->childView->setTransform(platform::graphics::AffineTransform::identity());
          self->view()->layoutIfNeeded();
        });
      });
}

void CustomMessageOverlayViewController::buttonTap() {
  dismissCurrent();
}

void CustomMessageOverlayViewController::gestureTap() {
  dismissCurrent();
}

bool CustomMessageOverlayViewController::gestureRecognizerShouldReceiveTouch(
    platform::ui::GestureRecognizer& recognizer,
    platform::ui::Point inView) {
  auto host = recognizer.view();
  if (!host)
    return true;
  auto touched = host->hitTest(inView);
  if (!touched)
    return true;
  return !(touched != host && touched->isDescendantOf(host.get()));
}

void CustomMessageOverlayViewController::dismissMessage() {
  if (dismissed_)
    return;
  dismissed_ = true;
  auto keep = std::static_pointer_cast<CustomMessageOverlayViewController>(shared_from_this());
  auto& holder = CustomMessageOverlay::shared();
  if (holder.viewController.get() == this)
    holder.viewController.reset();
  if (willDismissHandler)
    willDismissHandler(childView);
  dismiss(false);
  // A message view shown here ends its presentation as it would under the presenter.
  if (auto message = std::dynamic_pointer_cast<platform::ui::MessageView>(childView))
    message->didEndPresentation();
}

void CustomMessageOverlayViewController::dismissCurrent() {
  auto& holder = CustomMessageOverlay::shared();
  if (auto current = holder.viewController) {
    current->dismissMessage();
    holder.viewController.reset();
  }
}

}  // namespace vantaline
