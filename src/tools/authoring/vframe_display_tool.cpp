/*
 * Draws a corridor test picture from a data set's vector frames and redisplays it as the user
 * steps the depth with the arrow keys. Run reads the configuration and frames anew each time,
 * moves the depths by the shift, then has DrawPicture paint and show one picture per animation
 * frame. Every wall or test frame goes through DrawAtDistance, which turns a depth into a position
 * and scale. The renderer pointer is set only while Run draws, whereas the configuration and scale
 * stay afterwards so that Clear can black out the same area.
 */
#include "tools/authoring/vframe_display_tool.h"

#include <string>

#include "display/first_person/vframe_renderer.h"
#include "display/maps/screen_image.h"
#include "framework/app_shell.h"
#include "framework/containers/vpi_list.h"
#include "framework/files/image_array.h"
#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"
#include "platform/key_codes.h"
#include "tools/authoring/authoring_tools.h"
#include "tools/authoring/auto_pause_off.h"

namespace {

constexpr int kDefaultScale = 3;

// What Run makes, freed on every way out.
struct Picture {
  CBArray image;
  CVFRenderer renderer;
  CVPIList* frames = nullptr;
  // The destructor body runs before the members are destroyed, so the frame set goes while the
  // renderer that refers to it still exists.
  ~Picture() { FreeVFrameSet(frames); }
};

int AtLeastZero(int value) { return value < 0 ? 0 : value; }

}  // namespace

CVFDisplayTest::CVFDisplayTest() = default;
CVFDisplayTest::~CVFDisplayTest() = default;

int CVFDisplayTest::DrawAtDistance(VFrame* frame, int depth) {
  if (!renderer_ || !frame) return 0;
  int x = config_.originX, y = config_.originY;
  int stepX = stepX_, stepY = stepY_;
  float scale = 1.0f;
  // With the origin at 1, 1 and steps of 64 and 32, depth 2 gives x = 1 + 64 + 32 = 97, y = 1 + 32
  // + 16 = 49 and scale 0.25. The integer steps reach 0 after a few halvings, so the offsets never
  // pass 127 and 63. A depth of 0 or below draws at the origin in full size.
  for (int i = 0; i < depth; ++i) {
    scale /= 2.0f;
    x += stepX;
    y += stepY;
    stepX /= 2;
    stepY /= 2;
  }
  return renderer_->DrawVFrame(frame, x, y, scale, scale, 0);
}

// Needs renderer_ set, which Run sees to; a null frame from the lookup is refused by
// DrawAtDistance and fails the picture.
int CVFDisplayTest::DrawByID(uint16_t id, int depth) {
  return DrawAtDistance(FindVFrame(renderer_->GetFrameSet(), id), depth);
}

int CVFDisplayTest::DrawPicture(CBArray* image, int picture) {
  const CVFDisplayConfig& c = config_;
  image->Fill(0);
  if (c.border) {
    if (!renderer_->DrawVFrameByID(c.border, 0, 0, 1.0f, 1.0f)) return 0;
  } else {
    // Colour bytes as the picture stores them.
    static constexpr unsigned char kLeft[4] = {0, 191, 31, 0}, kRight[4] = {255, 0, 159, 0},
                                   kEdge[4] = {255, 255, 255, 0};
    // Coordinates count from 0, so a 258 by 128 image has its last column at 257 and its last row
    // at 127.
    const int right = c.width - 1, top = c.height - 1;
    if (!image->DrawLine(kLeft, 0, 0, 0, top) || !image->DrawLine(kRight, right, 0, right, top) ||
        !image->DrawLine(kEdge, 0, 0, right, 0) || !image->DrawLine(kEdge, 0, top, right, top))
      return 0;
  }
  const struct {
    uint8_t shown;
    uint16_t wall, last;
  } sides[] = {{c.showLeftWalls, c.leftWall, c.leftWallLast}, {c.showRightWalls, c.rightWall, c.rightWallLast}};
  for (const auto& side : sides) {
    if (!side.shown || !side.wall) continue;
    for (int depth = 0; depth < c.depth; ++depth)
      if (!DrawByID(side.wall, depth)) return 0;
    // With a depth of 4 the wall stands at 0 to 3 and the second ID is drawn once more at 3. The
    // test for a depth above 0 keeps -1 out.
    if (side.last && c.depth > 0 && !DrawByID(side.last, c.depth - 1)) return 0;
  }
  if (c.showCentreWall && c.centreWall && !DrawByID(c.centreWall, c.depth)) return 0;
  for (int depth = c.testFirst; depth <= c.testLast; ++depth) {
    if (c.testFrame && !DrawByID(c.testFrame, depth)) return 0;
    // Without animation frames Run still draws picture 0, so the size test keeps the index inside
    // the list.
    if (picture < static_cast<int>(c.animationFrames.size()) && !DrawByID(c.animationFrames[picture], depth))
      return 0;
  }
  return DisplayBArray(image, scale_ * c.windowX, scale_ * c.windowY, scale_);
}

int CVFDisplayTest::Run(int dataSet, int depthShift) {
  // Starts from the defaults each time, so a key deleted from the file since the last display
  // loses its old value.
  config_ = CVFDisplayConfig();
  scale_ = kDefaultScale;
  const std::string directory = "DATA" + std::to_string(dataSet);
  const std::string configPath = directory + "\\VFDisplay.cfg";
  // A missing file means the defaults; one that exists but cannot be read stops the display.
  if (FileExists(configPath.c_str()) && !LoadVFDisplayConfig(configPath.c_str(), &config_)) return 0;
  CVFDisplayConfig& c = config_;
  if (c.originX < 0 || c.originX >= c.width) {
    TDPrintLine("ERROR: Invalid X offset of %d, resetting to 0", c.originX);
    c.originX = 0;
  }
  if (c.originY < 0 || c.originY >= c.height) {
    TDPrintLine("ERROR: Invalid Y offset of %d, resetting to 0", c.originY);
    c.originY = 0;
  }
  Picture picture;
  if (!picture.image.Create(c.width, c.height, kPictureBytesPerPixel) || !picture.image.Fill(0) ||
      !picture.renderer.SetTarget(&picture.image))
    return 0;
  picture.frames = LoadCreateVFrameSet(directory.c_str(), "VFSET.dat");
  if (!picture.frames) return 0;
  picture.renderer.SetFrameSet(picture.frames);

  c.depth = AtLeastZero(c.depth + depthShift);
  // A single test depth moves with the corridor: DIST: 4 puts it at 3, and a shift of 1 makes that
  // 5 and 4. A range with two different ends stays where the file put it.
  if (c.testFirst == c.testLast) {
    c.testFirst = AtLeastZero(c.testFirst + depthShift);
    c.testLast = AtLeastZero(c.testLast + depthShift);
  }
  // Points at a local object, so it must be null again before Run returns; the loop below
  // therefore ends through done and not by a return.
  renderer_ = &picture.renderer;
  const int pictures = c.animationFrames.empty() ? 1 : static_cast<int>(c.animationFrames.size());
  int done = 1;
  for (int k = 0; k < pictures && done; ++k) {
    // The wait comes between pictures, not before the first. A negative delay would become a huge
    // unsigned one, hence the floor of 0.
    if (k > 0) ASleep(static_cast<unsigned>(AtLeastZero(c.animationDelay)));
    done = DrawPicture(&picture.image, k);
  }
  renderer_ = nullptr;
  return done;
}

void CVFDisplayTest::Clear() {
  CBArray black;
  if (!black.Create(config_.width, config_.height, kPictureBytesPerPixel) || !black.Fill(0)) return;
  DisplayBArray(&black, scale_ * config_.windowX, scale_ * config_.windowY, scale_);
}

// The shift adds up over the arrow keys and is kept when RETURN redraws or another data set is
// chosen. 'D' only stores the number; the next display uses it.
void UIVectorFrameDisplay(int dataSet) {
  CAutoPauseOff pauseOff;
  TDPrintLine("*** Vector Frame Display ***");
  TDPrintLine("RETURN: Display");
  TDPrintLine("ESCAPE: Exit");
  CVFDisplayTest test;
  int shift = 0;
  while (!IsQuitPosted()) {
    const int key = TDGetKey();
    if (IsQuitPosted()) return;
    if (key == VK_ESCAPE) {
      test.Clear();
      return;
    }
    if (key == 'D') {
      TDNewLine();
      TDPrint("Data ID? ");
      TDNewLine();
      TDInputInt(&dataSet);
      continue;
    }
    if (key != VK_RETURN && key != VK_UP && key != VK_DOWN) continue;
    TDNewLine();
    if (key == VK_RETURN) {
      TDPrintLine("Displaying");
    } else {
      shift += key == VK_UP ? 1 : -1;
      TDPrintLine("POS: +%d", shift);
    }
    if (!test.Run(dataSet, shift)) TDPrintLine("ERROR in display");
  }
}
