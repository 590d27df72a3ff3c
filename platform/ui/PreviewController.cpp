#include "platform/ui/PreviewController.h"

#include <algorithm>
#include <cctype>

#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/ActivityViewController.h"
#include "platform/ui/Application.h"
#include "platform/ui/ContainerView.h"
#include "platform/ui/Screen.h"

namespace platform::ui {

std::string fileURLForPath(const std::filesystem::path& path) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out = "file://";
  for (unsigned char c : path.string()) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::optional<std::filesystem::path> filePathFromURL(const std::string& url) {
  static constexpr std::string_view scheme = "file://";
  if (url.size() <= scheme.size() || url.compare(0, scheme.size(), scheme) != 0)
    return std::nullopt;
  std::string path;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9')
      return c - '0';
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
  };
  for (size_t i = scheme.size(); i < url.size(); ++i) {
    if (url[i] == '%' && i + 2 < url.size() && digit(url[i + 1]) >= 0 && digit(url[i + 2]) >= 0) {
      path += static_cast<char>(digit(url[i + 1]) * 16 + digit(url[i + 2]));
      i += 2;
    } else {
      path += url[i];
    }
  }
  // "file://localhost/..." names the same file as "file:///...".
  if (path.rfind("localhost/", 0) == 0)
    path.erase(0, 9);
  if (path.empty() || path.front() != '/')
    return std::nullopt;
  return std::filesystem::path(path);
}

void PreviewShareButton::draw(graphics::GraphicsContext& context, const Rect& rect) {
  Control::draw(context, rect);
  // An open-topped box 18 x 16 points under an arrow 20 points tall, centred in the button.
  const Rect b = bounds();
  const double cx = b.midX(), top = b.midY() - 13, boxTop = b.midY() - 4, bottom = b.midY() + 12;
  graphics::Path box;
  box.moveTo(Point(cx - 4, boxTop));
  box.lineTo(Point(cx - 9, boxTop));
  box.lineTo(Point(cx - 9, bottom));
  box.lineTo(Point(cx + 9, bottom));
  box.lineTo(Point(cx + 9, boxTop));
  box.lineTo(Point(cx + 4, boxTop));
  graphics::Path arrow;
  arrow.moveTo(Point(cx, top + 7));
  arrow.lineTo(Point(cx, b.midY() + 5));
  arrow.moveTo(Point(cx - 4.5, top + 4.5));
  arrow.lineTo(Point(cx, top));
  arrow.lineTo(Point(cx + 4.5, top + 4.5));
  context.saveGState();
  Color colour = glyphColor.value_or(tintColor());
  if (!isEnabled())
    colour = colour.withAlpha(0.35);
  context.setStrokeColor(colour);
  context.setLineWidth(1.7);
  context.setLineCap(graphics::LineCap::round);
  context.setLineJoin(graphics::LineJoin::round);
  context.stroke(box);
  context.stroke(arrow);
  context.restoreGState();
}

PreviewToolbar::PreviewToolbar() : share_(std::make_shared<PreviewShareButton>()) {
  share_->accessibilityLabel = "Share";
  addSubview(share_);
}

void PreviewToolbar::layoutSubviews() {
  View::layoutSubviews();
  // The bar's leading item, 44 points square, at the top of the bar (under it the home
  // indicator's inset).
  share_->setFrame(Rect(8, 0, 44, 44));
  share_->glyphColor = itemTintColor;
}

void PreviewToolbar::draw(graphics::GraphicsContext& context, const Rect& rect) {
  View::draw(context, rect);
  const Rect b = bounds();
  if (backgroundImage)
    context.drawImage(*backgroundImage, b);
  // The bar's top edge: the shadow image given, else the bars' hairline.
  if (shadowImage) {
    context.drawImage(*shadowImage, Rect(0, 0, b.size.width, 1));
  } else {
    context.setFillColor(Color::white(0, 0.3));
    context.fillRect(Rect(0, 0, b.size.width, 0.5));
  }
}

PreviewController::PreviewController() {
  modalPresentationStyle = ModalPresentationStyle::fullScreen;
}

std::vector<std::shared_ptr<PreviewItem>> PreviewController::items() {
  std::vector<std::shared_ptr<PreviewItem>> out;
  if (auto d = dataSource_.lock())
    for (int i = 0, n = d->numberOfPreviewItems(*this); i < n; ++i)
      if (auto item = d->previewItemAt(*this, i))
        out.push_back(std::move(item));
  return out;
}

std::vector<std::filesystem::path> PreviewController::previewItems() {
  std::vector<std::filesystem::path> out;
  for (const auto& item : items())
    if (auto path = filePathFromURL(item->previewItemURL()))
      out.push_back(std::move(*path));
  return out;
}

std::shared_ptr<NavigationBar> PreviewController::navigationBar() {
  loadViewIfNeeded();
  return bar_;
}

std::shared_ptr<PreviewToolbar> PreviewController::toolbar() {
  loadViewIfNeeded();
  return toolbar_;
}

std::shared_ptr<DocumentPreviewView> PreviewController::documentView() {
  loadViewIfNeeded();
  return document_;
}

std::shared_ptr<ScrollView> PreviewController::documentScrollView() {
  loadViewIfNeeded();
  return page_;
}

bool PreviewController::tapLink(const std::string& url) {
  const auto all = items();
  if (currentPreviewItemIndex < 0 || currentPreviewItemIndex >= static_cast<int>(all.size()))
    return false;
  auto keep = shared_from_this();
  if (auto d = delegate_.lock();
      d && !d->previewControllerShouldOpenURL(*this, url, *all[currentPreviewItemIndex]))
    return false;
  Application::shared().openURL(url);
  return true;
}

void PreviewController::done() {
  dismiss(true);
}

void PreviewController::share() {
  const auto all = items();
  if (currentPreviewItemIndex < 0 || currentPreviewItemIndex >= static_cast<int>(all.size()))
    return;
  const std::string url = all[currentPreviewItemIndex]->previewItemURL();
  if (!filePathFromURL(url))
    return;
  auto sheet = std::make_shared<ActivityViewController>(std::vector{ActivityItem::url(url)});
  auto button = toolbar_->shareButton();
  sheet->popoverAnchor = ActivityViewController::PopoverAnchor{button, button->bounds()};
  present(sheet, true);
}

void PreviewController::loadView() {
  std::weak_ptr<ViewController> weak = weak_from_this();
  auto root = std::make_shared<ContainerView>(Screen::main().bounds(), [weak] {
    if (auto self = weak.lock())
      static_cast<PreviewController*>(self.get())->layoutBars();
  });
  root->setBackgroundColor(Color::white(0.95));
  setView(root);
  bar_ = std::make_shared<NavigationBar>();
  toolbar_ = std::make_shared<PreviewToolbar>();
  toolbar_->setBackgroundColor(Color::white(0.97));
  toolbar_->shareButton()->addTarget(ControlEvent::touchUpInside, [weak](Control&) {
    if (auto self = weak.lock())
      static_cast<PreviewController*>(self.get())->share();
  });
  page_ = std::make_shared<ScrollView>();
  page_->setClipsToBounds(true);
  document_ = std::make_shared<DocumentPreviewView>();
  document_->setClipsToBounds(true);
  page_->addSubview(document_);
  root->addSubview(page_);
  root->addSubview(bar_);
  root->addSubview(toolbar_);
  ownDone_ = std::make_shared<BarButtonItem>("Done", [weak](BarButtonItem&) {
    if (auto self = weak.lock())
      static_cast<PreviewController*>(self.get())->done();
  });
  ownDone_->style = BarButtonItemStyle::done;
}

void PreviewController::showCurrentItem() {
  const auto all = items();
  std::optional<std::filesystem::path> file;
  if (currentPreviewItemIndex >= 0 && currentPreviewItemIndex < static_cast<int>(all.size())) {
    navigationItem().title = all[currentPreviewItemIndex]->previewItemTitle();
    file = filePathFromURL(all[currentPreviewItemIndex]->previewItemURL());
  }
  document_->setDocument(file);
  page_->setContentOffset({0, 0});
  toolbar_->shareButton()->setEnabled(file.has_value());
  // The preview's own "Done" stands on the left unless the app put a button of its own there.
  if (!navigationItem().leftBarButtonItem())
    navigationItem().setLeftBarButtonItem(ownDone_);
  bar_->show(navigationItem(), std::nullopt, nullptr);
  // Inside a navigation controller the container's bar shows the item: one bar, not two.
  auto* container = navigationController();
  bar_->setHidden(container != nullptr);
  if (container)
    container->updateNavigationBar();
  view()->setNeedsLayout();
}

void PreviewController::layoutBars() {
  const Rect b = view()->bounds();
  const EdgeInsets insets = view()->safeAreaInsets();
  bar_->setFrame(Rect(0, insets.top, b.size.width, bar_->isHidden() ? 0.0 : NavigationBar::height));
  toolbar_->setFrame(Rect(0, b.size.height - insets.bottom - toolbarHeight, b.size.width,
                          toolbarHeight + insets.bottom));
  const double top = bar_->frame().maxY();
  const Size page(b.size.width, std::max(0.0, toolbar_->frame().minY() - top));
  page_->setFrame(Rect(0, top, page.width, page.height));
  // A table is drawn whole at its size, at least the page's; the page scrolls over it.
  Size content = page;
  if (document_->kind() == DocumentPreviewView::Kind::table) {
    const Size table = document_->tableSize();
    content = Size(std::max(page.width, table.width), std::max(page.height, table.height));
  }
  document_->setFrame(Rect(0, 0, content.width, content.height));
  page_->setContentSize(content);
}

void PreviewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  showCurrentItem();
}

void PreviewController::viewDidAppear(bool animated) {
  ViewController::viewDidAppear(animated);
  onScreen_ = true;
}

void PreviewController::viewDidDisappear(bool animated) {
  ViewController::viewDidDisappear(animated);
  // Gone from the screen and no longer presented: the preview was dismissed.
  if (!onScreen_ || presentingViewController())
    return;
  onScreen_ = false;
  auto keep = shared_from_this();
  if (auto d = delegate_.lock())
    d->previewControllerDidDismiss(*this);
}

}  // namespace platform::ui
