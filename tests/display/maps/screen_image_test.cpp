#include "display/maps/screen_image.h"

#include <gtest/gtest.h>

#include "display/display_fixture.h"

namespace {

class ScreenImageTest : public HeadlessTest {};

TEST_F(ScreenImageTest, ScaledPositionAndScale) {
  CBArray image;
  ASSERT_EQ(image.Create(2, 2, 4), 1);
  display_test::FillFrame(&image, 200, 100, 50);
  CScreenImage screen;
  ASSERT_EQ(screen.SetPos(0, 0, 3), 1);
  ASSERT_EQ(screen.SetScaledPos(10, 4), 1);
  ASSERT_EQ(screen.Attach(&image), 1);
  ClearWindow();
  ASSERT_EQ(screen.Display(), 1);
  EXPECT_EQ(WindowPixel(30, 12), (Rgb{200, 100, 50}));
  EXPECT_EQ(WindowPixel(35, 17), (Rgb{200, 100, 50}));
  EXPECT_EQ(WindowPixel(29, 12), (Rgb{0, 0, 0}));
  EXPECT_EQ(WindowPixel(36, 12), (Rgb{0, 0, 0}));

  CBArray empty;
  empty.SetSize(5, 5, 4);
  EXPECT_EQ(screen.Attach(&empty), 0);
  EXPECT_EQ(screen.Display(), 0);

  ClearWindow();
  ASSERT_EQ(DisplayBArray(&image, 1, 1, 2), 1);
  EXPECT_EQ(WindowPixel(4, 4), (Rgb{200, 100, 50}));
  EXPECT_EQ(WindowPixel(5, 5), (Rgb{0, 0, 0}));
  EXPECT_EQ(DisplayBArray(&empty, 0, 0, 1), 0);
}

}  // namespace
