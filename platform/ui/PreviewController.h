// PreviewController: the document preview, shown full screen with a bar of its own (the current
// item's title and a "Done" button on the left, which a left button the app gives the preview
// replaces) and a toolbar. Inside a navigation controller the container's bar shows the item and
// the preview's own bar is hidden. It shows the current item of those its data source names
// between its bars: a PDF's first page, a CSV file or a workbook's first sheet as a table
// (DocumentPreviewView), a table larger than the page scrolling sideways and down as a finger
// drags it; tests read which items were previewed. The toolbar's share button
// offers the current item's file in the share sheet.
//
// A link inside the previewed document is followed only when the delegate allows it (then the
// application opens it). Dismissing the preview, by its "Done" button or by the presenter, tells
// the delegate once per presentation, after the preview has left the screen.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/DocumentPreviewView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {

class PreviewController;

// The file URL of a path ("file://" and the path, bytes outside letters, digits, "-._~/"
// percent-encoded); filePathFromURL reverses it, nullopt for an address that is not a file URL.
std::string fileURLForPath(const std::filesystem::path& path);
std::optional<std::filesystem::path> filePathFromURL(const std::string& url);

// One previewed document: its address ("file:///..." for a file) and the title shown above it.
class PreviewItem {
 public:
  virtual ~PreviewItem() = default;
  virtual std::string previewItemURL() const = 0;
  virtual std::string previewItemTitle() const { return {}; }
};

class PreviewControllerDataSource {
 public:
  virtual ~PreviewControllerDataSource() = default;
  virtual int numberOfPreviewItems(PreviewController&) = 0;
  virtual std::shared_ptr<PreviewItem> previewItemAt(PreviewController&, int index) = 0;
};

class PreviewControllerDelegate {
 public:
  virtual ~PreviewControllerDelegate() = default;
  // Whether a link tapped inside the item is followed.
  virtual bool previewControllerShouldOpenURL(PreviewController&,
                                              const std::string& /*url*/,
                                              const PreviewItem&) {
    return true;
  }
  virtual void previewControllerDidDismiss(PreviewController&) {}
};

// The toolbar's share button: a box with an arrow rising out of it, in the bar items' tint.
class PreviewShareButton : public Control {
 public:
  std::optional<Color> glyphColor;
  void draw(graphics::GraphicsContext& context, const Rect& rect) override;
};

// The preview's toolbar: how it looks (the bar items take the tint) and its share button.
class PreviewToolbar : public View {
 public:
  PreviewToolbar();
  bool isTranslucent = true;
  std::optional<Image> backgroundImage;
  std::optional<Image> shadowImage;
  std::optional<Color> itemTintColor;
  const std::shared_ptr<PreviewShareButton>& shareButton() const { return share_; }
  void layoutSubviews() override;
  void draw(graphics::GraphicsContext& context, const Rect& rect) override;

 private:
  std::shared_ptr<PreviewShareButton> share_;
};

class PreviewController : public ViewController {
 public:
  static constexpr double toolbarHeight = 44;

  PreviewController();
  void setDataSource(std::weak_ptr<PreviewControllerDataSource> d) { dataSource_ = std::move(d); }
  void setDelegate(std::weak_ptr<PreviewControllerDelegate> d) { delegate_ = std::move(d); }
  int currentPreviewItemIndex = 0;

  // The items the data source names now.
  std::vector<std::shared_ptr<PreviewItem>> items();
  // The files of those items (items that are not files are left out).
  std::vector<std::filesystem::path> previewItems();
  // The preview's own bars (made with its view).
  std::shared_ptr<NavigationBar> navigationBar();
  std::shared_ptr<PreviewToolbar> toolbar();
  // What shows the current item, and the page between the bars that scrolls it.
  std::shared_ptr<DocumentPreviewView> documentView();
  std::shared_ptr<ScrollView> documentScrollView();
  // A person's tap on a link in the current item: true when it was followed.
  bool tapLink(const std::string& url);
  // The "Done" button.
  void done();
  // The toolbar's share button: the share sheet with the current item's file (nothing without
  // one).
  void share();

  void loadView() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

 private:
  void layoutBars();
  void showCurrentItem();

  std::weak_ptr<PreviewControllerDataSource> dataSource_;
  std::weak_ptr<PreviewControllerDelegate> delegate_;
  std::shared_ptr<NavigationBar> bar_;
  std::shared_ptr<PreviewToolbar> toolbar_;
  std::shared_ptr<ScrollView> page_;
  std::shared_ptr<DocumentPreviewView> document_;
  // The preview's own "Done".
  std::shared_ptr<BarButtonItem> ownDone_;
  bool onScreen_ = false;
};

}  // namespace platform::ui
