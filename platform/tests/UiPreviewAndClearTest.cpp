// The document preview (items as file URLs, its bar, links asked of the delegate, dismissal told
// once per presentation) and a text field's clear button.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ActivityViewController.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PreviewController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

using namespace platform::ui;

namespace {

// Runs a PreviewController through the harness against a fake source, then presses a TextField's
// clear button without any screen. Source plays both data source and delegate: it turns its list
// of URLs into Items on request and notes each link question and dismissal, which the tests read
// back. The order of steps in the preview tests matters, because the share sheet has to be gone
// before the preview's own buttons are tapped, and the dismissal count carries over from one
// presentation to the next.
class Item : public PreviewItem {
 public:
  explicit Item(std::string url) : url_(std::move(url)) {}
  std::string previewItemURL() const override { return url_; }
  std::string previewItemTitle() const override { return "Report"; }

 private:
  std::string url_;
};

class Source : public PreviewControllerDataSource, public PreviewControllerDelegate {
 public:
  int numberOfPreviewItems(PreviewController&) override { return int(urls.size()); }
  // Makes a new Item on each call, so two requests for one index give different objects with the
  // same URL. The index is not checked and must stay below numberOfPreviewItems.
  std::shared_ptr<PreviewItem> previewItemAt(PreviewController&, int index) override {
    return std::make_shared<Item>(urls[size_t(index)]);
  }
  // The URL is noted before the answer is given, so refused links are counted in asked as well.
  bool previewControllerShouldOpenURL(PreviewController&,
                                      const std::string& url,
                                      const PreviewItem&) override {
    asked.push_back(url);
    return allow;
  }
  void previewControllerDidDismiss(PreviewController&) override { ++dismissed; }

  // The order matters: index 0 is a file whose name holds an escaped space, index 1 is a web
  // address, and the share button test switches between them.
  std::vector<std::string> urls{"file:///tmp/r%20one.pdf", "https://example.org/x.pdf"};
  std::vector<std::string> asked;
  bool allow = true;
  int dismissed = 0;
};

TEST(UiPreviewAndClearTest, FileURLsRoundTrip) {
  // Escaping works on UTF-8 bytes: the space becomes %20, ü becomes its two bytes %C3%BC, and the
  // slashes stay as they are.
  EXPECT_EQ(fileURLForPath("/tmp/a b/ü.pdf"), "file:///tmp/a%20b/%C3%BC.pdf");
  EXPECT_EQ(filePathFromURL("file:///tmp/a%20b/%C3%BC.pdf"), "/tmp/a b/ü.pdf");
  // A localhost host is dropped, so the path starts at the slash after it.
  EXPECT_EQ(filePathFromURL("file://localhost/tmp/x"), "/tmp/x");
  EXPECT_FALSE(filePathFromURL("https://example.org/x"));
  EXPECT_FALSE(filePathFromURL("file://"));
}

TEST(UiPreviewAndClearTest, PreviewAsksBeforeLinksAndTellsOfDismissalOnce) {
  AppHarness harness;
  auto screen = std::make_shared<ViewController>();
  harness.show(screen);
  auto source = std::make_shared<Source>();
  auto preview = std::make_shared<PreviewController>();
  preview->setDataSource(source);
  preview->setDelegate(source);
  screen->present(preview, true);
  harness.settle();
  // The source offers two items, but only the file one is listed, as a decoded path: r%20one.pdf
  // becomes "r one.pdf".
  EXPECT_EQ(preview->previewItems(), std::vector<std::filesystem::path>{"/tmp/r one.pdf"});
  EXPECT_EQ(preview->navigationBar()->titleLabel()->text(), "Report");

  EXPECT_TRUE(preview->tapLink("https://example.org/a"));
  source->allow = false;
  EXPECT_FALSE(preview->tapLink("https://example.org/b"));
  // Both taps asked the delegate, but only the allowed link reached the application.
  EXPECT_EQ(source->asked.size(), 2u);
  EXPECT_EQ(Application::shared().openedURLs(), std::vector<std::string>{"https://example.org/a"});

  // The toolbar's share button offers the previewed file; an item that is no file has none.
  auto share = preview->toolbar()->shareButton();
  EXPECT_TRUE(share->isEnabled());
  ASSERT_TRUE(harness.tap(share));
  auto sheet =
      std::dynamic_pointer_cast<ActivityViewController>(preview->presentedViewController());
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->activityItems(),
            std::vector<ActivityItem>{ActivityItem::url("file:///tmp/r%20one.pdf")});
  // Ends the sheet with no activity chosen and not completed. It must be gone before the test goes
  // on to the preview's own bar.
  sheet->finish(std::nullopt, false);
  harness.settle();
  EXPECT_FALSE(preview->presentedViewController());
  // The index is set without any call that would refresh the toolbar, so viewWillAppear is run by
  // hand to have the share button judged again.
  preview->currentPreviewItemIndex = 1;
  preview->viewWillAppear(false);
  EXPECT_FALSE(share->isEnabled()) << "a web address is not a file to share";
  preview->currentPreviewItemIndex = 0;
  preview->viewWillAppear(false);

  EXPECT_FALSE(preview->navigationBar()->isHidden()) << "presented alone: its own bar";
  ASSERT_EQ(preview->navigationBar()->leftButtons().size(), 1u);
  EXPECT_TRUE(preview->navigationBar()->rightButtons().empty());
  ASSERT_TRUE(harness.tap(preview->navigationBar()->leftButtons().at(0)));
  EXPECT_FALSE(harness.presented());
  EXPECT_EQ(source->dismissed, 1);
  // Nothing is presented any more, so this second dismissal must leave the count at 1.
  screen->dismiss(false);
  EXPECT_EQ(source->dismissed, 1);

  // Dismissed by the presenter, presented again: told again.
  screen->present(preview, false);
  harness.settle();
  screen->dismiss(false);
  EXPECT_EQ(source->dismissed, 2);
}

// Wrapped in a navigation controller, as the app presents it: one bar, the container's, with the
// item's title and the app's own left button in place of the preview's "Done".
TEST(UiPreviewAndClearTest, AWrappedPreviewShowsOneBarWithTheAppsLeftButton) {
  AppHarness harness;
  auto screen = std::make_shared<ViewController>();
  harness.show(screen);
  auto source = std::make_shared<Source>();
  auto preview = std::make_shared<PreviewController>();
  preview->setDataSource(source);
  int closed = 0;
  // The handler only counts and dismisses nothing, so the bar can still be examined after the tap.
  preview->navigationItem().setLeftBarButtonItem(
      std::make_shared<BarButtonItem>("Close", [&closed](BarButtonItem&) { ++closed; }));
  auto navigation = NavigationController::create(preview);
  screen->present(navigation, false);
  harness.settle();
  EXPECT_TRUE(preview->navigationBar()->isHidden());
  // Being hidden is not enough: the preview's own bar must also take no height, or a gap would
  // remain under the container's bar.
  EXPECT_DOUBLE_EQ(preview->navigationBar()->frame().height(), 0);
  auto bar = navigation->navigationBar();
  EXPECT_EQ(bar->titleLabel()->text(), "Report");
  ASSERT_EQ(bar->leftButtons().size(), 1u);
  EXPECT_EQ(bar->leftButtons()[0]->currentTitle(), "Close");
  EXPECT_TRUE(bar->rightButtons().empty()) << "no second Done";
  ASSERT_TRUE(harness.tap(bar->leftButtons()[0]));
  EXPECT_EQ(closed, 1);
}

// pressClearButton returns false both when the mode hides the button and when the delegate
// refuses, so the test changes one condition at a time.
TEST(UiPreviewAndClearTest, ClearButtonShowsByModeAndAsksTheDelegate) {
  struct Refuser : TextFieldDelegate {
    bool textFieldShouldClear(TextField&) override { return allow; }
    bool allow = false;
  };
  auto field = std::make_shared<TextField>();
  auto delegate = std::make_shared<Refuser>();
  field->setDelegate(delegate);
  int changes = 0;
  field->addTarget(ControlEvent::editingChanged, [&](Control&) { ++changes; });
  field->setText("abc");
  EXPECT_FALSE(field->pressClearButton()) << "never shown by default";
  field->clearButtonMode = TextFieldViewMode::always;
  EXPECT_FALSE(field->pressClearButton()) << "refused";
  EXPECT_EQ(field->text(), "abc");
  delegate->allow = true;
  EXPECT_TRUE(field->pressClearButton());
  EXPECT_EQ(field->text(), "");
  // Only the successful clear sent editingChanged; setting the text in code and the refused press
  // sent nothing.
  EXPECT_EQ(changes, 1);
  field->setText("x");
  field->clearButtonMode = TextFieldViewMode::whileEditing;
  EXPECT_FALSE(field->pressClearButton()) << "not editing";
}

}  // namespace
