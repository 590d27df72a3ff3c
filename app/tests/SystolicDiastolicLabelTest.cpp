// The blood-pressure value text and its label: the number and unit runs, the text for no value,
// and the label drawing what it keeps again when the app posts "themeChange".
#include <gtest/gtest.h>

#include <memory>

#include "base/NotificationExtensions.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/testing/Fixtures.h"
#include "platform/testing/Reset.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/View.h"
#include "screen/ThemeUtility.h"
#include "shell/AppClasses.h"
#include "ui/ColorHelpers.h"
#include "vitals/bloodpressure/dashboard/SystolicDiastolicLabel.h"

namespace apptest {
namespace {

using vantaline::colorFromHexString;
using vantaline::SystolicDiastolicLabel;
using vantaline::valueAttributedText;

class SystolicDiastolicLabelTest : public ::testing::Test {
 protected:
  // The theme test registers classes and posts through the default notification centre, which
  // outlive a single test, so the reset runs after each one.
  void TearDown() override { platform::testing::resetAll(); }
};

TEST_F(SystolicDiastolicLabelTest, NumberThenUnit) {
  const auto red = colorFromHexString("#D0021B", 1);
  const auto dark = colorFromHexString("#0A1F44", 1);
  struct Case {
    int64_t value;
    const char* number;
  };
  // -1 stands for no value and gives "--", while 0 is a real number and must print as "0".
  for (const Case& c : {Case{120, "120"}, Case{-1, "--"}, Case{0, "0"}}) {
    SCOPED_TRACE(c.number);
    const auto text = valueAttributedText(c.value, red, "mmHg");
    // The lines below index runs 0 and 1, so a wrong count has to stop the test here.
    ASSERT_EQ(text.runs().size(), 2u);
    EXPECT_EQ(text.runs()[0].text, c.number);
    EXPECT_EQ(text.runs()[0].attributes.font->name(), "Lato-Regular");
    EXPECT_EQ(text.runs()[0].attributes.font->pointSize(), 28);
    EXPECT_EQ(text.runs()[0].attributes.foregroundColor, red);
    EXPECT_EQ(text.runs()[1].text, " mmHg") << "a blank keeps the unit off the number";
    EXPECT_EQ(text.runs()[1].attributes.font->pointSize(), 11);
    EXPECT_EQ(text.runs()[1].attributes.foregroundColor, dark);
    // The label must build the same characters as the free function; only the string is compared
    // here, not fonts or colours.
    SystolicDiastolicLabel label;
    EXPECT_EQ(label.setValue(c.value, red, "mmHg").string(), text.string());
  }
}

TEST_F(SystolicDiastolicLabelTest, ThemeChangeRedrawsWhatTheLabelKeeps) {
  vantaline::registerAppClasses();
  const auto red = colorFromHexString("#D0021B", 1);
  auto root = std::make_shared<platform::ui::View>();
  auto shown = std::make_shared<SystolicDiastolicLabel>();
  auto fresh = std::make_shared<SystolicDiastolicLabel>();
  root->addSubview(shown);
  root->addSubview(fresh);
  vantaline::ThemeUtility::addThemeObservers(root);
  // setValue returns the text, and the test puts it on the label itself. Blanking it next means
  // the "142 mmHg" found later can only come from the redraw.
  shown->setAttributedText(shown->setValue(142, red, "mmHg"));
  shown->setText("");
  // The texts are read straight after the post without running the run loop, so the redraw must be
  // finished when post returns.
  platform::NotificationCenter::defaultCenter().post(vantaline::notificationname::themeChange());
  const auto redrawn = shown->attributedText();
  ASSERT_EQ(redrawn.runs().size(), 2u);
  EXPECT_EQ(redrawn.string(), "142 mmHg");
  EXPECT_EQ(redrawn.runs()[0].attributes.foregroundColor, red);
  // A label never given a value draws 0 in the dark blue with no unit.
  const auto plain = fresh->attributedText();
  // Without a unit the separating blank is gone too: "0", not "0 ".
  EXPECT_EQ(plain.string(), "0");
  EXPECT_EQ(plain.runs()[0].attributes.foregroundColor, colorFromHexString("#0A1F44", 1));
  // A label gone stops observing; posting again is harmless.
  root.reset();
  // These pointers keep the labels alive even without the root, so both must be released before
  // the second post.
  shown.reset();
  fresh.reset();
  platform::NotificationCenter::defaultCenter().post(vantaline::notificationname::themeChange());
}

}  // namespace
}  // namespace apptest
