// The plain text fields: the translated placeholder and fixed look of DefaultTextField, where
// SuffixTextField draws its unit, CustomTextView letting touches off its links through, and the
// keyboard toolbar's buttons.
#include <gtest/gtest.h>

#include "platform/graphics/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/AnalyticsTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomTextView.h"
#include "ui/DefaultTextField.h"

namespace apptest::textfieldstest {
namespace {

using platform::graphics::Color;

class TextFieldsTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    selectCountry("US");
    screen_ = std::make_shared<platform::ui::ViewController>();
    app().show(screen_);
  }
  std::shared_ptr<platform::ui::ViewController> screen_;
};

TEST_F(TextFieldsTest, DefaultFieldTranslatesItsPlaceholderOnceAndKeepsItsLook) {
  vantaline::DefaultTextField field(platform::ui::Rect(0, 0, 200, 40));
  field.setPlaceholder("country_name_de");
  const Color blue = vantaline::colorFromHexString("#0168B5", 1);
  EXPECT_TRUE(field.setInspectableValue("borderColorDay", platform::Value("#0168B5")));
  field.awakeFromNib();
  EXPECT_EQ(field.placeholder(), "Germany");
  field.applyStyle();
  EXPECT_EQ(field.placeholder(), "Germany");
  EXPECT_EQ(field.textColor, vantaline::colorFromHexString("#0A1F44", 1));
  EXPECT_EQ(field.layer()->borderColor, blue);
  EXPECT_EQ(field.autocorrectionType, platform::ui::TextAutocorrectionType::no);
  EXPECT_EQ(field.textContentType, "one-time-code");

  EXPECT_TRUE(field.setInspectableValue("borderColorNight", platform::Value("#FF0000")));
  EXPECT_TRUE(field.setInspectableValue("stringColor", platform::Value("#00FF00")));
  field.themeChangeAction();
  EXPECT_EQ(field.layer()->borderColor, blue);
  EXPECT_EQ(field.textColor, vantaline::colorFromHexString("#0A1F44", 1));
  EXPECT_EQ(field.stringColor(), vantaline::colorFromHexString("#00FF00", 1));

  vantaline::DefaultTextField plain;
  plain.layer()->borderColor = Color::black();
  plain.applyStyle();
  EXPECT_EQ(plain.layer()->borderColor, Color::black());
}

TEST_F(TextFieldsTest, TheSuffixFollowsTheTextOnTheSideOfItsAlignment) {
  vantaline::SuffixTextField field;
  field.setFrame(platform::ui::Rect(10, 10, 200, 40));
  field.setText("72");
  field.suffix = "kg";
  // Framed as the personal details' number fields are.
  field.layer()->borderWidth = 1;
  EXPECT_FALSE(field.clipsToBounds());
  const platform::graphics::TextAttributes attributes(field.font(), field.textColor);
  const double t = platform::graphics::AttributedString("72", attributes).size().width;
  const double u = platform::graphics::AttributedString("kg", attributes).size().width;
  // A blank between two words: where the "k" starts in "72 kg".
  const double blank = platform::graphics::AttributedString("72 kg", attributes)
                           .characterRect(3, {1000, 100})
                           ->minX() -
                       t;
  const double inset = platform::ui::TextField::framedTextInset;
  ASSERT_GT(blank, 1);
  // The unit stands one blank from where the text is drawn ("72 kg", never "72kg").
  struct Case {
    platform::ui::TextAlignment alignment;
    double x;
  };
  for (auto c : {Case{platform::ui::TextAlignment::left, inset + t + blank},
                 Case{platform::ui::TextAlignment::natural, inset + t + blank},
                 Case{platform::ui::TextAlignment::right, 200 - inset - t - blank - u},
                 Case{platform::ui::TextAlignment::center, 100 + t * 0.5 + blank}}) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    field.textAlignment = c.alignment;
    auto where = field.suffixRect();
    ASSERT_TRUE(where);
    EXPECT_NEAR(where->origin.x, c.x, 1e-9);
    EXPECT_NEAR(where->size.width, u, 1e-9);
    EXPECT_NEAR(where->midY(), 20, 1);
  }
  field.setText("");
  EXPECT_FALSE(field.suffixRect());
  field.setText("72");
  field.suffix = "";
  EXPECT_FALSE(field.suffixRect());
}

TEST_F(TextFieldsTest, TouchesOffTheLinksGoToTheViewBehind) {
  auto view = screen_->view();
  auto behind = std::make_shared<platform::ui::Button>(platform::ui::Rect(0, 100, 375, 100));
  auto text = std::make_shared<vantaline::CustomTextView>(platform::ui::Rect(0, 100, 375, 100));
  text->isEditable = false;
  platform::graphics::AttributedString shown("Read the ");
  platform::graphics::TextAttributes link;
  link.link = "https://example.com/terms";
  shown.append("terms", link);
  shown.append(" first.");
  text->setAttributedText(shown);
  view->addSubview(behind);
  view->addSubview(text);
  app().settle();
  auto hitAt = [&](size_t character) {
    auto point = text->pointOfCharacter(character);
    EXPECT_TRUE(point);
    return app().window()->hitTest(text->convertPointTo(*point, nullptr));
  };
  EXPECT_EQ(hitAt(1), behind);   // "e" of "Read"
  EXPECT_EQ(hitAt(10), text);    // "e" of "terms"
  EXPECT_EQ(hitAt(16), behind);  // "f" of "first"
  EXPECT_FALSE(text->pointInside({370, 95}));
}

TEST_F(TextFieldsTest, DoneAndCancelEndEditing) {
  for (auto action : {&vantaline::doneButtonTapped, &vantaline::cancelButtonTapped}) {
    auto field = std::make_shared<vantaline::DefaultTextField>(platform::ui::Rect(0, 100, 200, 40));
    screen_->view()->addSubview(field);
    ASSERT_TRUE(app().tap(field));
    ASSERT_TRUE(field->isFirstResponder());
    action(*field);
    EXPECT_FALSE(field->isFirstResponder());
    field->removeFromSuperview();
  }
}

}  // namespace
}  // namespace apptest::textfieldstest
