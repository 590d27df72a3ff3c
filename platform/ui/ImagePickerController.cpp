#include "platform/ui/ImagePickerController.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <string>

#include "platform/foundation/Locale.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/testing/Reset.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContainerView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace platform::ui {

namespace {
std::atomic<bool>& camera() {
  static auto* flag = [] {
    auto* f = new std::atomic<bool>(false);
    platform::testing::registerReset("ui.ImagePicker", [f] { *f = false; });
    return f;
  }();
  return *flag;
}

std::function<void(ImagePickerController&)>& pickerLayoutStep() {
  static auto* step = [] {
    auto* made = new std::function<void(ImagePickerController&)>();
    platform::testing::registerReset("ui.ImagePicker.layoutStep", [made] { *made = nullptr; });
    return made;
  }();
  return *step;
}
}  // namespace

void ImagePickerController::setWillLayoutSubviewsStep(
    std::function<void(ImagePickerController&)> step) {
  pickerLayoutStep() = std::move(step);
}

void ImagePickerController::viewWillLayoutSubviews() {
  ViewController::viewWillLayoutSubviews();
  if (pickerLayoutStep())
    pickerLayoutStep()(*this);
}

bool ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType type) {
  return type != ImagePickerSourceType::camera || camera();
}

void ImagePickerController::setCameraAvailable(bool available) {
  camera() = available;
}

void ImagePickerController::pick(const Image& image) {
  auto keep = shared_from_this();
  if (auto d = delegate_.lock())
    d->didFinishPickingImage(*this, image,
                             allowsEditing ? std::optional<Image>(image) : std::nullopt);
}

void ImagePickerController::cancel() {
  auto keep = shared_from_this();
  if (auto d = delegate_.lock())
    d->didCancel(*this);
}

namespace {

// The picker's two texts in the phone's language (English for a language it has not).
std::string photoPickerText(const std::string& english) {
  static const std::map<std::string, std::map<std::string, std::string>> texts{
      {"Cancel",
       {{"de", "Abbrechen"},
        {"ar", "\u0625\u0644\u063a\u0627\u0621"},
        {"ja", "\u30ad\u30e3\u30f3\u30bb\u30eb"}}},
      {"Photos",
       {{"de", "Fotos"}, {"ar", "\u0627\u0644\u0635\u0648\u0631"}, {"ja", "\u5199\u771f"}}}};
  const auto languages = Locale::preferredLanguages();
  if (languages.empty())
    return english;
  const std::string language = languages.front().substr(0, languages.front().find('-'));
  const auto& byLanguage = texts.at(english);
  auto found = byLanguage.find(language);
  return found == byLanguage.end() ? english : found->second;
}

constexpr double photoPickerColumns = 4;
constexpr double photoPickerGap = 2;

}  // namespace

const std::vector<Image>& PhotoPickerViewController::libraryPhotos() {
  static const auto* photos = [] {
    auto* made = new std::vector<Image>();
    // Sky, sun and two hills of each photo.
    const Color palettes[][4] = {{Color::rgba(0.53, 0.75, 0.92), Color::rgba(1.0, 0.85, 0.35),
                                  Color::rgba(0.35, 0.6, 0.3), Color::rgba(0.25, 0.48, 0.24)},
                                 {Color::rgba(0.98, 0.7, 0.5), Color::rgba(1.0, 0.95, 0.8),
                                  Color::rgba(0.55, 0.35, 0.45), Color::rgba(0.4, 0.25, 0.35)},
                                 {Color::rgba(0.6, 0.82, 0.9), Color::rgba(1.0, 1.0, 1.0),
                                  Color::rgba(0.2, 0.45, 0.65), Color::rgba(0.12, 0.32, 0.52)},
                                 {Color::rgba(0.82, 0.88, 0.95), Color::rgba(0.98, 0.8, 0.3),
                                  Color::rgba(0.7, 0.62, 0.4), Color::rgba(0.55, 0.46, 0.3)},
                                 {Color::rgba(0.25, 0.3, 0.5), Color::rgba(0.95, 0.95, 0.85),
                                  Color::rgba(0.2, 0.35, 0.3), Color::rgba(0.12, 0.22, 0.2)},
                                 {Color::rgba(0.9, 0.93, 0.96), Color::rgba(0.95, 0.6, 0.4),
                                  Color::rgba(0.45, 0.65, 0.5), Color::rgba(0.3, 0.5, 0.38)}};
    int n = 0;
    for (const auto& palette : palettes) {
      auto context = graphics::BitmapContext::create(Size{120, 120}, 2, true);
      if (!context)
        continue;
      auto& c = **context;
      const double shift = 12.0 * (n++ % 3);
      c.setFillColor(palette[0]);
      c.fillRect(Rect(0, 0, 120, 120));
      c.setFillColor(palette[1]);
      c.fillEllipse(Rect(70 - shift, 18 + shift / 2, 26, 26));
      c.setFillColor(palette[2]);
      c.fillEllipse(Rect(-40 + shift, 70, 130, 110));
      c.setFillColor(palette[3]);
      c.fillEllipse(Rect(40 - shift, 82, 140, 100));
      made->push_back(c.image());
    }
    return made;
  }();
  return *photos;
}

PhotoPickerViewController::PhotoPickerViewController() {
  modalPresentationStyle = ModalPresentationStyle::fullScreen;
}

void PhotoPickerViewController::loadView() {
  std::weak_ptr<ViewController> weak = weak_from_this();
  auto root = std::make_shared<ContainerView>(Screen::main().bounds(), [weak] {
    if (auto self = weak.lock())
      static_cast<PhotoPickerViewController*>(self.get())->layoutGrid();
  });
  root->setBackgroundColor(Color::whiteColor());
  setView(root);
  bar_ = std::make_shared<NavigationBar>();
  root->addSubview(bar_);
  auto cancelItem =
      std::make_shared<BarButtonItem>(photoPickerText("Cancel"), [weak](BarButtonItem&) {
        if (auto self = weak.lock())
          static_cast<PhotoPickerViewController*>(self.get())->cancel();
      });
  navigationItem().setLeftBarButtonItem(cancelItem);
  navigationItem().title = photoPickerText("Photos");
  for (const auto& photo : libraryPhotos()) {
    auto button = std::make_shared<Button>();
    button->setBackgroundImage(photo);
    button->accessibilityLabel = photoPickerText("Photos");
    button->addTarget(ControlEvent::touchUpInside, [weak, photo](Control&) {
      if (auto self = weak.lock())
        static_cast<PhotoPickerViewController*>(self.get())->pick({photo});
    });
    root->addSubview(button);
    photos_.push_back(button);
  }
}

void PhotoPickerViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  bar_->show(navigationItem(), std::nullopt, nullptr);
  view()->setNeedsLayout();
}

std::shared_ptr<NavigationBar> PhotoPickerViewController::navigationBar() {
  loadViewIfNeeded();
  return bar_;
}

const std::vector<std::shared_ptr<Button>>& PhotoPickerViewController::photoButtons() {
  loadViewIfNeeded();
  return photos_;
}

void PhotoPickerViewController::layoutGrid() {
  const Rect b = view()->bounds();
  const EdgeInsets insets = view()->safeAreaInsets();
  const double top = std::max(insets.top, Screen::main().safeAreaInsets().top);
  bar_->setFrame(Rect(0, top, b.size.width, NavigationBar::height));
  const double side =
      (b.size.width - photoPickerGap * (photoPickerColumns - 1)) / photoPickerColumns;
  for (size_t i = 0; i < photos_.size(); ++i) {
    const double column = static_cast<double>(i % static_cast<size_t>(photoPickerColumns));
    const double row = static_cast<double>(i / static_cast<size_t>(photoPickerColumns));
    photos_[i]->setFrame(Rect(
        column * (side + photoPickerGap),
        top + NavigationBar::height + photoPickerGap + row * (side + photoPickerGap), side, side));
  }
}

void PhotoPickerViewController::pick(std::vector<Image> images) {
  if (selectionLimit > 0 && images.size() > static_cast<size_t>(selectionLimit))
    images.resize(static_cast<size_t>(selectionLimit));
  auto keep = shared_from_this();
  if (auto d = delegate_.lock())
    d->didFinishPicking(*this, images);
}

}  // namespace platform::ui
