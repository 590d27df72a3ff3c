#include <gtest/gtest.h>

#include "platform/graphics/FontRegistry.h"
#include "platform/graphics/GraphicsError.h"
#include "platform/testing/Reset.h"

using namespace platform::graphics;

class GraphicsFontTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::testing::resetAll(); }
  FontRegistry& registry = FontRegistry::shared();
};

TEST_F(GraphicsFontTest, FindsInstalledFacesByPostScriptName) {
  struct Case {
    const char* asked;
    const char* face;
    const char* family;
  };
  const Case cases[] = {
      {"Lato-Regular", "Lato-Regular", "Lato"},
      {"Lato-Light", "Lato-Light", "Lato"},
      {"Lato-Bold", "Lato-Bold", "Lato"},
      {"Lato-Black", "Lato-Black", "Lato"},
      {"Lato-Italic", "Lato-Italic", "Lato"},
      {"Lato-Medium", "Lato-Medium", "Lato"},
      {"LiberationSans", "LiberationSans", "Liberation Sans"},
      // Liberation Sans stands in for Arial.
      {"Arial", "LiberationSans", "Liberation Sans"},
      {"ArialMT", "LiberationSans", "Liberation Sans"},
      {"Arial-BoldMT", "LiberationSans-Bold", "Liberation Sans"},
      {"Arial-ItalicMT", "LiberationSans-Italic", "Liberation Sans"},
      // Lato stands in for Helvetica Neue.
      {"HelveticaNeue", "Lato-Regular", "Lato"},
      {"HelveticaNeue-Medium", "Lato-Medium", "Lato"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    auto font = registry.font(c.asked, 20);
    ASSERT_TRUE(font.has_value()) << font.error();
    EXPECT_EQ(font->name(), c.asked);
    EXPECT_EQ(font->postScriptName(), c.face);
    EXPECT_EQ(font->familyName(), c.family);
    EXPECT_EQ(font->pointSize(), 20);
  }
}

TEST_F(GraphicsFontTest, MissingFontAnswersNoSuchFontInsteadOfASubstitute) {
  for (const char* name : {"Lato-Regularr", "lato-regular", "Helvetica", "Arial-Black", "Lato", "",
                           "DejaVuSans-Nope"}) {
    SCOPED_TRACE(name);
    auto font = registry.font(name, 12);
    ASSERT_FALSE(font.has_value());
    EXPECT_EQ(font.error().domain(), GraphicsErrorDomain);
    EXPECT_EQ(font.error().code(), int(GraphicsErrorCode::noSuchFont));
    EXPECT_EQ(font.error().localizedDescription(), std::string("no such font: ") + name);
  }
}
