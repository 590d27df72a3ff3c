// The result screens' option row in the app as `vantaline` starts it for a user of the combined
// monitor: the uuid handed to the delegate (empty without a view model), and the notes option:
// the two-note pop-up for a recording with a blood-pressure reading, the recording's note editor
// otherwise, with the landscape lock taken first.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ecg/reading/EKGMenuOptionView.h"
#include "ecg/recording/EKGRecordingViewModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/MessagePresenter.h"
#include "shell/AppDelegate.h"
#include "tests/EcgRecordingTestSupport.h"
#include "ui/DashboardAddNotesView.h"
#include "ui/NotesPopUpView.h"

namespace apptest::ecgmenuoptionviewtest {
namespace {

using vantaline::EKGMenuOptionView;
using Kind = vantaline::EKGRecordingAssociatesTypes;

// Taps the option row's buttons in a running app and checks what reaches the delegate or the
// screen. The listener keeps each option and uuid in the order heard, the fixture adds a fresh row
// to the opener's view, and modelFor supplies a stored recording for it. Set-up order matters: the
// app is signed in before the row is created, and the app settles before the first tap.
class Listener : public vantaline::EKGMenuOptionViewDelegate {
 public:
  std::vector<std::pair<Kind, std::string>> heard;
  void didSelectMenuOption(Kind option, const std::string& uuid) override {
    heard.emplace_back(option, uuid);
  }
};

class EcgMenuOptionViewTest : public EcgRecordingAppTest {
 protected:
  void SetUp() override {
    EcgRecordingAppTest::SetUp();
    startSignedIn("KVQDeviceTypeTessaroOne");
    listener_ = std::make_shared<Listener>();
    menu_ = EKGMenuOptionView::create(platform::ui::Rect(0, 0, 375, 120));
    menu_->delegate = listener_;
    opener_->view()->addSubview(menu_);
    app().settle();
  }
  // The same record is stored and set on the model, so a lookup by uuid and a read through the
  // model both find the note "ecg note".
  std::shared_ptr<vantaline::EKGRecordingViewModel> modelFor(const std::string& uuid) {
    auto model = std::make_shared<vantaline::EKGRecordingViewModel>();
    EKGRecord record;
    record.setUuid(uuid);
    record.setNotes("ecg note");
    storeRecord(record);
    model->ekgRecord = record;
    return model;
  }
  // The cast is dereferenced at once, so this may be called only after SetUp has started the app.
  static vantaline::AppDelegate& delegate() {
    return *std::dynamic_pointer_cast<vantaline::AppDelegate>(
        platform::ui::Application::shared().delegate());
  }

  std::shared_ptr<Listener> listener_;
  std::shared_ptr<EKGMenuOptionView> menu_;
};

TEST_F(EcgMenuOptionViewTest, OptionsCarryTheRecordingsUuid) {
  // Tapped before a view model is set, which gives the empty uuid in the first expected pair.
  ASSERT_TRUE(app().tap(menu_->symptomsContainerButton));
  menu_->viewModel = modelFor("rec-menu");
  ASSERT_TRUE(app().tap(menu_->dietContainerButton));
  ASSERT_TRUE(app().tap(menu_->othersContainerButton));
  const std::vector<std::pair<Kind, std::string>> expected{
      {Kind::Symptoms, ""}, {Kind::Diet, "rec-menu"}, {Kind::Other, "rec-menu"}};
  // Comparing whole vectors also fixes the order and the count, so one tap heard twice would fail.
  EXPECT_EQ(listener_->heard, expected);
}

TEST_F(EcgMenuOptionViewTest, NotesOpenTwoNotesWithAReadingElseTheRecordingsEditor) {
  for (bool hasBpData : {true, false}) {
    // Set again on each pass; otherwise the landscape lock left by the first pass would satisfy
    // the second pass's check.
    delegate().setOrientationLock(platform::ui::InterfaceOrientationMask::portrait);
    menu_->viewModel = modelFor("rec-notes");
    menu_->hasBpData = hasBpData;
    ASSERT_TRUE(app().tap(menu_->notesContainerButton));
    app().advance(0.5);
    EXPECT_EQ(delegate().orientationLock(), platform::ui::InterfaceOrientationMask::landscape);
    auto shown = platform::ui::MessagePresenter::shared().current();
    if (hasBpData) {
      EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::NotesPopUpView>(shown));
    } else {
      auto editor = std::dynamic_pointer_cast<vantaline::DashboardAddNotesView>(shown);
      ASSERT_TRUE(editor);
      EXPECT_EQ(editor->noteText, "ecg note");
    }
    // Clears the first pass's pop-up so that current() cannot return it on the second.
    platform::ui::MessagePresenter::shared().hideAll();
    app().settle();
  }
}

}  // namespace
}  // namespace apptest::ecgmenuoptionviewtest
