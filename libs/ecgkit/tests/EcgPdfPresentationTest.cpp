// Presenting the ECG report: the controller's checks, the flow without a prompt, the password
// prompt (Skip, Cancel, Next and its enabling), protection by the delegate (a path, an error, no
// protection at all), the files left behind, and the preview (items, links, dismissal).
#include <gtest/gtest.h>

#include <fstream>

#include "EcgPdfTestSupport.h"
#include "interface/KVQError.h"
#include "pdf/KVQPDFInteractionController.h"
#include "pdf/KVQPDPPreviewController.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "ui/KVQNavigation.h"
#include "ui/ZQAlertController.h"
#include "ui/ZQAlertView.h"

using namespace ritmova;
using namespace ritmova::testing::pdf;

namespace {

// One entry per delegate callback, in the order the calls came. Only "did" fills path or
// errorCode, and only "encrypt" fills password, so an unexpected value in another field stands
// out.
struct Event {
  std::string kind;  // "will", "did", "encrypt"
  std::optional<std::string> path;
  std::optional<int64_t> errorCode;
  std::string password;
};

// Stands in for the app. It logs each call and plays one of three protection outcomes, chosen by
// protects and failWith: a protected copy, an error, or a refusal.
class RecordingDelegate : public KVQPDFInteractionControllerDelegate {
 public:
  void pdfInteractionControllerWillPresentPdf(KVQPDFInteractionController&,
                                              const KVQPDFConfig&) override {
    events.push_back({"will", std::nullopt, std::nullopt, ""});
  }
  void pdfInteractionControllerDidPresentPdf(KVQPDFInteractionController&,
                                             const std::optional<std::string>& path,
                                             const KVQPDFConfig&,
                                             const std::optional<platform::Error>& error) override {
    events.push_back(
        {"did", path, error ? std::optional<int64_t>(error->code()) : std::nullopt, ""});
  }
  // The completion runs before this method returns, so the controller has to cope with an answer
  // that arrives inside its own call. A refusal returns false, logs nothing and leaves the
  // completion uncalled.
  bool pdfInteractionControllerEncryptPDFWithPassword(KVQPDFInteractionController&,
                                                      const std::string& password,
                                                      const KVQPDFConfig& config,
                                                      EncryptionCompletion completion) override {
    if (!protects)
      return false;
    events.push_back({"encrypt", std::nullopt, std::nullopt, password});
    // The unprotected report must already be in the temporary folder when the delegate is asked,
    // since copy_file throws if its source is missing.
    const fs::path source = platform::Sandbox::tmp() / *config.fileName();
    if (failWith) {
      completion(*failWith, std::nullopt);
    } else {
      // A plain copy under another name is enough, because the tests only compare paths and check
      // which files exist. Overwriting lets a copy from an earlier run be replaced.
      const fs::path protectedCopy = platform::Sandbox::tmp() / "protected.pdf";
      fs::copy_file(source, protectedCopy, fs::copy_options::overwrite_existing);
      completion(std::nullopt, protectedCopy.string());
    }
    return true;
  }

  bool protects = true;
  std::optional<platform::Error> failWith;
  std::vector<Event> events;
};

// Puts a screen in the app harness and builds a controller around a 10 second recording. Tests set
// the delegate's switches first, then call present and look at the logged events, the presented
// controller and the files in the temporary folder.
class EcgPdfPresentationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = platform::files::makeTemporaryDirectory("ecg-pdf-present");
    screen = std::make_shared<platform::ui::ViewController>();
    harness.show(screen);
    config = KVQPDFConfig::create(record(dir, {.seconds = 10}));
    delegate = std::make_shared<RecordingDelegate>();
    controller = KVQPDFInteractionController::create(config);
    controller->setDelegate(delegate);
  }
  // Only the recording's folder is removed here; reports go to the sandbox's temporary folder. The
  // error_code overload keeps a failed removal from throwing out of the teardown.
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path reportPath() const { return platform::Sandbox::tmp() / *config->fileName(); }
  std::vector<std::string> kinds() const {
    std::vector<std::string> out;
    for (auto& e : delegate->events)
      out.push_back(e.kind);
    return out;
  }
  // Null both when nothing is presented and when something else is, such as the password prompt,
  // so a null result alone does not prove an empty screen.
  std::shared_ptr<KVQPDPPreviewController> preview() const {
    return std::dynamic_pointer_cast<KVQPDPPreviewController>(harness.presented());
  }
  void present(bool prompt, bool required) {
    controller->presentPdfPreviewForConfig(config, screen, true, prompt, required);
    harness.settle();
  }
  // The kit's alert is looked for among the window's subviews and not through harness.presented(),
  // because it is a view in the window and not a presented controller.
  std::shared_ptr<ZQAlertContainerView> kitAlert() const {
    for (const auto& v : harness.window()->subviews())
      if (auto c = std::dynamic_pointer_cast<ZQAlertContainerView>(v))
        return c;
    return nullptr;
  }

  platform::ui::AppHarness harness;
  fs::path dir;
  std::shared_ptr<platform::ui::ViewController> screen;
  std::shared_ptr<KVQPDFConfig> config;
  std::shared_ptr<RecordingDelegate> delegate;
  std::shared_ptr<KVQPDFInteractionController> controller;
};

TEST_F(EcgPdfPresentationTest, ControllerChecksItsConfiguration) {
  platform::Error error;
  EXPECT_FALSE(KVQPDFInteractionController::create(nullptr, &error));
  EXPECT_EQ(error.code(), 2);
  EXPECT_EQ(KVQError::localizedMessage(error), "The config property was not found");
  // Each case spoils a copy, so the fixture's config stays valid for the last check. The recording
  // is copied as well before its config is cleared.
  auto noRecord = config->copy();
  noRecord->setEcgRecord(nullptr);
  EXPECT_FALSE(KVQPDFInteractionController::create(noRecord, &error));
  EXPECT_EQ(error.code(), 1);
  auto noConfig = config->copy();
  auto r = noConfig->ecgRecord()->copy();
  r->setConfig(nullptr);
  noConfig->setEcgRecord(r);
  EXPECT_FALSE(KVQPDFInteractionController::create(noConfig, &error));
  EXPECT_EQ(KVQError::localizedMessage(error), "The ecg.config property was not found");
  EXPECT_EQ(error.domain(), "KVQErrorDomainPDF");

  // The controller keeps its own copy.
  config->setXScale(50);
  // The scale set to 50 on the fixture's object must not reach the controller, which still answers
  // with the 100 it was created with.
  EXPECT_EQ(controller->pdfConfig()->xScale(), 100);
}

// Follows the shortest path: "will", drawing, "did" with the report's path, then the preview. The
// file has to live as long as the preview and go when it is closed.
TEST_F(EcgPdfPresentationTest, WithoutPromptTheReportIsPreviewedAndDismissalDeletesItOnce) {
  present(false, false);
  ASSERT_EQ(kinds(), (std::vector<std::string>{"will", "did"}));
  EXPECT_EQ(delegate->events[1].path, reportPath().string());
  EXPECT_FALSE(delegate->events[1].errorCode);
  EXPECT_FALSE(harness.presentedAlert());
  auto shown = preview();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->previewItems(), std::vector<fs::path>{reportPath()});
  EXPECT_EQ(shown->items()[0]->previewItemTitle(), "EKG Recording");
  EXPECT_EQ(shown->navigationBar()->titleLabel()->text(), "EKG Recording");
  EXPECT_TRUE(fs::exists(reportPath()));

  // Links in the report are not followed.
  EXPECT_FALSE(shown->tapLink("https://example.org/help"));
  EXPECT_TRUE(platform::ui::Application::shared().openedURLs().empty());

  ASSERT_TRUE(harness.tap(shown->navigationBar()->leftButtons().at(0)));
  EXPECT_FALSE(harness.presented());
  EXPECT_FALSE(fs::exists(reportPath()));
  // A file of that name made later is not touched by a second dismissal.
  std::ofstream(reportPath()) << "new";
  // Calls the dismissal callback by hand after the button has already closed the preview. The
  // preview has to remember that it deleted its file, or it would remove the new one of the same
  // name.
  shown->previewControllerDidDismiss(*shown);
  EXPECT_TRUE(fs::exists(reportPath()));
}

TEST_F(EcgPdfPresentationTest, ADrawingFailureIsReportedToTheDelegateOnly) {
  // The controller's own copy was made before this change and still has a gain of 100. The failure
  // therefore shows that the config passed to the call is the one drawn.
  config->setYScale(0);
  controller->presentPdfPreviewForConfig(config, screen, true, true, true);
  harness.settle();
  ASSERT_EQ(kinds(), (std::vector<std::string>{"will", "did"}));
  EXPECT_FALSE(delegate->events[1].path);
  // Compared as an optional, so a missing error would fail here: an empty optional does not equal
  // 0.
  EXPECT_EQ(delegate->events[1].errorCode, 0);
  EXPECT_FALSE(harness.presented());
  EXPECT_FALSE(kitAlert());
}

// Next must follow the text through typing, deleting and the clear button, and Skip must lead to
// the unprotected report.
TEST_F(EcgPdfPresentationTest, PromptOffersSkipAndEnablesNextOnlyWithText) {
  present(true, false);
  auto alert = harness.presentedAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Password Protect PDF");
  ASSERT_EQ(alert->actions().size(), 2u);
  EXPECT_EQ(alert->actions()[0]->title(), "Skip");
  EXPECT_EQ(alert->actions()[1]->title(), "Next");
  EXPECT_EQ(alert->preferredAction, alert->actions()[1]);
  auto field = controller->ecgPasswordTextField();
  ASSERT_TRUE(field);
  EXPECT_TRUE(field->isSecureTextEntry);
  EXPECT_EQ(field->placeholder(), "Password");
  auto next = controller->ecgPasswordEncryptAction();
  EXPECT_FALSE(next->isEnabled);
  // The tap has to be refused while the field is empty; otherwise the flow would go on with an
  // empty password.
  EXPECT_FALSE(harness.tapAlertButton("Next"));

  ASSERT_TRUE(harness.type(field, "s"));
  EXPECT_TRUE(next->isEnabled);
  ASSERT_TRUE(harness.deleteBackward());
  EXPECT_FALSE(next->isEnabled) << "emptied by editing";
  ASSERT_TRUE(harness.type("s3cret"));
  EXPECT_TRUE(next->isEnabled);
  // Clearing empties the field without a delete key press, so it needs its own check that Next is
  // switched off again.
  EXPECT_TRUE(field->pressClearButton());
  EXPECT_FALSE(next->isEnabled) << "emptied by the clear button";
  EXPECT_TRUE(field->text().empty());

  ASSERT_TRUE(harness.tapAlertButton("Skip"));
  harness.settle();
  ASSERT_TRUE(preview());
  EXPECT_EQ(preview()->pdfFilePath(), reportPath().string());
  EXPECT_EQ(kinds(), (std::vector<std::string>{"will", "did"}));
  EXPECT_FALSE(controller->currentAlertController());
  EXPECT_TRUE(fs::exists(reportPath()));
}

// Cancel ends the flow without a "did" event, so a delegate that only waits for that event hears
// nothing more. The report was written before the prompt appeared and has to be deleted here.
TEST_F(EcgPdfPresentationTest, RequiredProtectionOffersCancelWhichRemovesTheReport) {
  present(true, true);
  auto alert = harness.presentedAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->actions()[0]->title(), "Cancel");
  EXPECT_EQ(alert->actions()[0]->style(), platform::ui::AlertActionStyle::cancel);
  ASSERT_TRUE(harness.tapAlertButton("Cancel"));
  harness.settle();
  EXPECT_EQ(kinds(), (std::vector<std::string>{"will"}));
  EXPECT_FALSE(harness.presented());
  EXPECT_FALSE(fs::exists(reportPath()));
  EXPECT_FALSE(controller->ecgPasswordTextField());
}

TEST_F(EcgPdfPresentationTest, NextHasTheDelegateProtectTheReportAndPreviewsTheCopy) {
  present(true, true);
  ASSERT_TRUE(harness.type(controller->ecgPasswordTextField(), "s3cret"));
  // Held before the tap because the controller lets go of its field afterwards. Only this
  // reference can still show that the password text was wiped.
  auto field = controller->ecgPasswordTextField();
  ASSERT_TRUE(harness.tapAlertButton("Next"));
  harness.settle();
  ASSERT_EQ(kinds(), (std::vector<std::string>{"will", "encrypt", "did"}));
  EXPECT_EQ(delegate->events[1].password, "s3cret");
  const fs::path copy = platform::Sandbox::tmp() / "protected.pdf";
  EXPECT_EQ(delegate->events[2].path, copy.string());
  ASSERT_TRUE(preview());
  EXPECT_EQ(preview()->previewItems(), std::vector<fs::path>{copy});
  // Only the protected copy stays; the password is not kept.
  EXPECT_FALSE(fs::exists(reportPath()));
  EXPECT_TRUE(field->text().empty());
  EXPECT_FALSE(controller->ecgPasswordTextField());

  // The preview owns whichever file it shows, so closing it deletes the protected copy just as it
  // deletes a plain report.
  ASSERT_TRUE(harness.tap(preview()->navigationBar()->leftButtons().at(0)));
  EXPECT_FALSE(fs::exists(copy));
}

TEST_F(EcgPdfPresentationTest, AProtectionErrorShowsTheKitAlertAndReachesTheDelegate) {
  delegate->failWith = platform::Error::withDescription("Server", 7, "The server refused.");
  present(true, false);
  ASSERT_TRUE(harness.type(controller->ecgPasswordTextField(), "pw"));
  ASSERT_TRUE(harness.tapAlertButton("Next"));
  // The clock moves half a second here instead of running until settled, and the kit alert has to
  // be in the window by then.
  harness.advance(0.5);
  ASSERT_EQ(kinds(), (std::vector<std::string>{"will", "encrypt", "did"}));
  EXPECT_FALSE(delegate->events[2].path);
  // The delegate's own code comes back unchanged. The alert keeps its general title and takes only
  // its description from that error.
  EXPECT_EQ(delegate->events[2].errorCode, 7);
  auto container = kitAlert();
  ASSERT_TRUE(container);
  auto card = std::dynamic_pointer_cast<ZQAlertView>(container->view);
  EXPECT_EQ(card->titleString(), "Something went wrong.");
  EXPECT_EQ(card->descriptionString(), "The server refused.");
  EXPECT_FALSE(preview());
  EXPECT_FALSE(fs::exists(reportPath()));
}

// A refusal is quieter than an error: neither "encrypt" nor "did" is logged and no preview opens,
// yet the unprotected report still has to be removed.
TEST_F(EcgPdfPresentationTest, ADelegateThatDoesNotProtectEndsTheFlow) {
  delegate->protects = false;
  present(true, true);
  ASSERT_TRUE(harness.type(controller->ecgPasswordTextField(), "pw"));
  ASSERT_TRUE(harness.tapAlertButton("Next"));
  harness.settle();
  EXPECT_EQ(kinds(), (std::vector<std::string>{"will"}));
  EXPECT_FALSE(controller->currentAlertController());
  EXPECT_FALSE(harness.presented());
  EXPECT_FALSE(fs::exists(reportPath()));
}

// The prompt's actions keep the controller only while the prompt is around: a prompt that
// cannot be shown ends the flow at once, and one taken away without a tap frees the controller.
TEST_F(EcgPdfPresentationTest, APromptNotShownOrTakenAwayLeavesNothingBehind) {
  // This controller is never given to the harness, so it is in no window and cannot present the
  // prompt.
  auto offScreen = std::make_shared<platform::ui::ViewController>();
  controller->presentPdfPreviewForConfig(config, offScreen, true, true, true);
  harness.settle();
  EXPECT_FALSE(harness.presentedAlert());
  EXPECT_FALSE(controller->currentAlertController());
  EXPECT_FALSE(controller->ecgPasswordTextField());
  EXPECT_FALSE(fs::exists(reportPath()));

  // The same controller is used again, which also shows that the flow that ended early left it
  // ready for another.
  present(true, false);
  auto alert = harness.presentedAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(controller->currentAlertController(), alert);
  EXPECT_EQ(controller->ecgPasswordEncryptAction(), alert->actions()[1]);
  std::weak_ptr<KVQPDFInteractionController> weak = controller;
  // Drops the fixture's reference. From here only the prompt's actions keep the controller alive,
  // which is what lets a running prompt finish its work.
  controller.reset();
  EXPECT_FALSE(weak.expired()) << "the prompt's actions hold the controller";
  screen->dismiss(false);
  harness.settle();
  // The local reference must go too, because it holds the alert, whose actions hold the
  // controller. With it in place the next check would fail without any cycle.
  alert.reset();
  EXPECT_TRUE(weak.expired()) << "the controller and its prompt keep each other";
}

TEST_F(EcgPdfPresentationTest, PreviewItemTakesAPathAsAFileURL) {
  auto plain = KVQPDPPreviewController::viewControllerWithPdfFilePath("/tmp/a b.pdf", "T");
  // The space becomes %20 in the URL, while previewItems gives back the plain path that file
  // operations need.
  EXPECT_EQ(plain->previewItemAt(*plain, 0)->previewItemURL(), "file:///tmp/a%20b.pdf");
  EXPECT_EQ(plain->previewItems(), std::vector<fs::path>{"/tmp/a b.pdf"});
  // A string that is already a file URL must not be prefixed or escaped a second time.
  auto url = KVQPDPPreviewController::viewControllerWithPdfFilePath("file:///tmp/x.pdf", "T");
  EXPECT_EQ(url->previewItemAt(*url, 0)->previewItemURL(), "file:///tmp/x.pdf");
  auto none = KVQPDPPreviewController::viewControllerWithPdfFilePath(std::nullopt, "T");
  EXPECT_EQ(none->numberOfPreviewItems(*none), 0);
  // With no path there is nothing to delete, and dismissal has to accept that.
  none->previewControllerDidDismiss(*none);
  EXPECT_EQ(plain->supportedInterfaceOrientations(),
            kvq_supportedInterfaceOrientationsIncludingLandscape(true));
}

}  // namespace
