// Fonts a scenario's FONT line may ask for: a height of 0 (or one lost to a
// missing quote) and Courier New bold keep their face, without a fallback.
#include <gtest/gtest.h>

#include "framework/text/text_display.h"
#include "framework/text_test_fixture.h"

namespace {

TEST(TextDisplayFontChoice, AskedFacesAreKeptWithoutFallback) {
  struct Case {
    const char* name;
    const char* face;
    unsigned char height;
    uint16_t weight;
    unsigned char flags;
    int sizeFactor;
    int charHeight;
  } cases[] = {
      {"FONT: \"Courier New\" 0 0", "Courier New", 0, 0, 0, 1, 16},
      {"height lost to a missing quote", "Courier New 15 700", 0, 0, 0, 1, 16},
      {"Courier New bold, blank width", "Courier New", 15, 700, kFontFlagBlankWidth, 1, 15},
      {"Courier New bold at twice the size", "Courier New", 15, 700, kFontFlagBlankWidth, 2, 30},
  };
  RunText("", [&](CTextDisplay& display, CTextInput&) {
    for (const Case& c : cases) {
      CFontDesc description;
      description.faceName = c.face;
      description.height = c.height;
      description.weight = c.weight;
      description.flags = c.flags;
      int fallbacks = -1;
      ASSERT_EQ(display.SetFontFromDesc(&description, c.sizeFactor, &fallbacks), 1) << c.name;
      EXPECT_EQ(fallbacks, 0) << c.name;
      int width = 0, height = 0;
      display.GetCharSize(&width, &height);
      EXPECT_EQ(height, c.charHeight) << c.name;
      EXPECT_GT(width, 0) << c.name;
    }
  });
}

}  // namespace
