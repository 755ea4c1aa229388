// The vector renderer: what single entities draw, conditional parts, nested
// frames and their depth limit, failures and the debug trace.
#include "display/first_person/vframe_renderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "display/display_test_support.h"
#include "display/vector_test_support.h"

namespace {

using display_test::OutputCapture;
using display_test::ScopedWorkDir;
using display_test::WriteFile;
using vector_test::FrameOf;
using vector_test::FrameSetPtr;
using vector_test::LitPixels;
using vector_test::MakeImage;
using vector_test::Point;
using vector_test::Rect;
using vector_test::Union;

// A 2 x 2 picture: red, black (the colour key) / green, blue.
void WritePicture(const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  CBArray image;
  ASSERT_EQ(image.Create(2, 2, 4), 1);
  // A cell is stored as blue, green, red and a fourth byte, so 0 0 255 0 is the red cell and 255 0
  // 0 0 the blue one.
  const unsigned char cells[16] = {0, 0, 255, 0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 0};
  ASSERT_EQ(image.CopyFromBytes(cells), 1);
  ASSERT_EQ(image.Save(path.c_str()), 1);
}

// Shared set-up for the renderer tests: Draw turns a few entity lines into a loaded frame set and
// draws frame 1, leaving the set and the image in members so that a test can inspect them or draw
// again.
class RendererTest : public ::testing::Test {
 protected:
  // An ASSERT inside WritePicture returns from that helper alone; this wrapper makes its failure
  // stop the set-up too.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(WritePicture("DATA1/img.til")); }

  // The frames of a VFSET.dat text.
  FrameSetPtr Load(const std::string& text) {
    WriteFile("DATA1/VFSET.dat", text);
    return FrameSetPtr(LoadCreateVFrameSet("DATA1", "VFSET.dat"));
  }
  // Frame 1 holding the lines, drawn into a fresh image.
  int Draw(const std::string& lines, int x, int y, float scale, int width = 16, int height = 8) {
    // Frame 1 gets 16 slots, so a case can list at most 16 entities; one more would fail the load
    // rather than the draw.
    set_ = Load("FS: 4\nF: 1 16\n" + lines + "\n");
    // ASSERT macros need a function returning void, and Draw returns the renderer's result, so a
    // failed load is recorded here without leaving.
    EXPECT_NE(set_, nullptr);
    image_ = MakeImage(width, height);
    renderer_.SetTarget(image_.get());
    renderer_.SetFrameSet(set_.get());
    return renderer_.DrawVFrameByID(1, x, y, scale, scale);
  }

  // Members are destroyed in reverse order: the renderer goes first, then the image and the set it
  // was pointed at, and the working directory last.
  ScopedWorkDir dir_;
  FrameSetPtr set_;
  std::unique_ptr<CBArray> image_;
  CVFRenderer renderer_;
};

// One drawing: the entity lines, where and how large frame 1 is drawn, and the exact pixels that
// must be lit afterwards.
struct EntityCase {
  const char* name;
  const char* lines;
  // The frame's base point. A coordinate lands at base + coordinate * scale * SCALE: with base 5,
  // scale 0.5 and SCALE 2, x = 10 gives 5 + 10 * 1 = 15.
  int x, y;
  float scale;
  // Compared as a whole set, so a stray extra pixel fails the case just as a missing one does.
  std::set<Point> lit;
  // REV measures from the far edge, so its results depend on this size: in 16 columns x = 3
  // becomes 15 - 3 = 12, and in 256 columns 15 becomes 255 - 15 = 240.
  int width = 16, height = 8;
};
// GoogleTest calls this to describe a parameter in its messages; without it a failing case would
// be shown as raw bytes.
void PrintTo(const EntityCase& c, std::ostream* out) { *out << c.name; }

class EntityDrawTest : public RendererTest, public ::testing::WithParamInterface<EntityCase> {};

TEST_P(EntityDrawTest, SetsThesePixels) {
  const EntityCase& c = GetParam();
  ASSERT_EQ(Draw(c.lines, c.x, c.y, c.scale, c.width, c.height), 1);
  EXPECT_EQ(LitPixels(*image_), c.lit);
}

// RA and RA2 add whole pixels, and only once the scale is not 1: with RA 3 4 at half scale, corner
// 2 2 becomes 1 + 3 and 1 + 4. CSCALE keeps its first part at or above its limit and takes the
// CELSE part below it. For PIXELS at scale 2 and base x 1, point 7 3 covers columns 15 and 16, of
// which 15 survives, and point -1 0 covers columns -1 and 0, of which 0 survives.
const EntityCase kEntityCases[] = {
    {"LineAtBase", "LINE 0 0 3 0", 1, 2, 1.0f, Rect(1, 2, 4, 2)},
    {"LineReversedX", "REV 1 0 1 0\nLINE 0 0 3 0", 0, 0, 1.0f, Rect(12, 0, 15, 0)},
    {"LineReversedY", "REV 0 1 0 1\nLINE 0 0 0 2", 0, 0, 1.0f, Rect(0, 5, 0, 7)},
    {"LineHalfScaleTimesScaleTwo", "SCALE 2 2\nLINE 0 0 10 0", 5, 5, 0.5f, Rect(5, 5, 15, 5), 256, 16},
    {"LineEndReversedIn256Wide", "SCALE 2 2\nREV 0 0 1 0\nLINE 0 0 10 0", 5, 5, 0.5f, Rect(5, 5, 240, 5), 256, 16},
    {"LineRoundsMinor", "LINE 0 0 4 2", 0, 0, 1.0f, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
    {"LineType1TruncatesMinor", "TYPE 1\nLINE 0 0 4 2", 0, 0, 1.0f, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
    {"Box", "BOX 1 1 3 2", 0, 0, 1.0f, Rect(1, 1, 3, 2)},
    {"BoxHalfScale", "BOX 0 0 4 2", 2, 2, 0.5f, Rect(2, 2, 4, 3)},
    {"OffsetMovesPoints", "OFFSET 3 1\nBOX 0 0 1 1", 0, 0, 1.0f, Rect(3, 1, 4, 2)},
    {"RAAtScaleOneChangesNothing", "RA 3 4\nBOX 0 0 1 1", 0, 0, 1.0f, Rect(0, 0, 1, 1)},
    {"RAAtHalfScaleMovesAll", "RA 3 4\nBOX 0 0 2 2", 0, 0, 0.5f, Rect(3, 4, 4, 5)},
    {"RA2MovesSecondCorner", "RA2 3 1\nBOX 0 0 2 2", 0, 0, 0.5f, Rect(0, 0, 4, 2)},
    {"PixelsHalfScaleSinglePixels", "PIXELS 2 0 0 4 2", 2, 2, 0.5f, {{2, 2}, {4, 3}}},
    {"PixelsDoubleScaleBlock", "PIXELS 1 1 1", 0, 0, 2.0f, Rect(2, 2, 3, 3)},
    {"PixelsClippedAtEdges", "PIXELS 3 7 3 8 0 -1 0", 1, 0, 2.0f, {{15, 6}, {15, 7}, {0, 0}, {0, 1}}},
    {"CScaleFullScaleFirstPart", "CSCALE 0.5 0.5\nBOX 0 0 8 4\nCELSE\nLINE 0 4 12 4\nCEND", 0, 0, 1.0f,
     Rect(0, 0, 8, 4)},
    {"CScaleAtLimitFirstPart", "CSCALE 0.5 0.5\nBOX 0 0 8 4\nCELSE\nLINE 0 4 12 4\nCEND", 0, 0, 0.5f,
     Rect(0, 0, 4, 2)},
    {"CScaleBelowLimitElsePart", "CSCALE 0.5 0.5\nBOX 0 0 8 4\nCELSE\nLINE 0 4 12 4\nCEND", 0, 0, 0.25f,
     Rect(0, 1, 3, 1)},
    {"CScaleDrawingGoesOnAfterCEnd", "CSCALE 2 2\nBOX 0 0 0 0\nCEND\nBOX 2 2 2 2", 0, 0, 1.0f, {{2, 2}}},
    {"CElseWhileDrawingSkipsToCEnd", "BOX 0 0 0 0\nCELSE\nBOX 1 1 1 1\nCEND\nBOX 2 2 2 2", 0, 0, 1.0f,
     {{0, 0}, {2, 2}}},
    {"VFillDownToStopColour", "LINE 0 5 3 5\nVFILL 0 1 3 1", 0, 0, 1.0f, Rect(0, 1, 3, 5)},
    {"VFillType1Upward", "TYPE 1\nVFILL 0 2 1 2", 0, 0, 1.0f, Rect(0, 0, 1, 2)},
    {"HFillRightToEdge", "HFILL 1 0 1 1", 0, 0, 1.0f, Rect(1, 0, 15, 1)},
    {"HFillFVLBothSides", "LINE 5 0 5 1\nLINE 10 0 10 1\nHFILLFVL 7 0 1 2", 0, 0, 1.0f, Rect(5, 0, 10, 1)},
    {"HFillFVLModeOneLeft", "LINE 5 0 5 0\nHFILLFVL 7 0 0 1", 0, 0, 1.0f, Rect(5, 0, 7, 0)},
    {"PatBoxFast", "PPATBOX 4 2 1 0 -FAST", 1, 1, 1.0f, {{1, 1}, {3, 1}, {1, 2}, {3, 2}}},
    {"PatBoxScaledWithSkip", "PPATBOX 4 1 1 0 -OFFSET 1 0", 0, 0, 2.0f, Union(Rect(2, 0, 3, 1), Rect(6, 0, 7, 1))},
    {"CLineShiftedAndTruncated", "CLINE 0 0 4 2 -RT 1 -RAM 2", 0, 0, 1.0f,
     {{0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 3}}},
    {"ImageDoubleScaleKeyTransparent", "IMAGE img.til", 1, 1, 2.0f, Union(Rect(1, 1, 2, 2), Rect(1, 3, 4, 4))},
    {"ImageType1Mirrored", "TYPE 1\nIMAGE img.til", 0, 0, 1.0f, {{1, 0}, {0, 1}, {1, 1}}},
    {"ImageClippedAtCorner", "OFFSET 15 7\nIMAGE img.til", 0, 0, 1.0f, {{15, 7}}},
    {"ImageClippedBeforeOrigin", "OFFSET -1 -1\nIMAGE img.til", 0, 0, 1.0f, {{0, 0}}},
    {"ImageRefOfThisFrame", "IMAGE img.til\nOFFSET 4 0\nIMAGEREF 0 1", 0, 0, 1.0f,
     {{0, 0}, {0, 1}, {1, 1}, {4, 0}, {4, 1}, {5, 1}}},
    {"StateEntitiesDrawNothing", "COLOR 1 2 3\nREV 0 0 0 0\nTYPE 0\nDBGON\nTEST", 0, 0, 1.0f, {}},
};

// The case name becomes part of the test name, so it must be unique within the table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Entities, EntityDrawTest, ::testing::ValuesIn(kEntityCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A frame starts in white, and COLOR changes the state for what follows without touching pixels
// already set.
TEST_F(RendererTest, ColourAppliesToLaterEntitiesOnly) {
  ASSERT_EQ(Draw("BOX 0 0 0 0\nCOLOR 10 20 30\nBOX 1 0 1 0", 0, 0, 1.0f), 1);
  EXPECT_EQ(vector_test::Rgb(*image_, 0, 0), (std::vector<int>{255, 255, 255}));
  EXPECT_EQ(vector_test::Rgb(*image_, 1, 0), (std::vector<int>{10, 20, 30}));
}

struct FailureCase {
  const char* name;
  const char* lines;
  std::set<Point> lit;  // what was drawn before the failing entity
};
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class EntityFailureTest : public RendererTest, public ::testing::WithParamInterface<FailureCase> {};

// A failing entity makes the draw return 0 and ends the frame there. The BOX 3 3 3 3 that closes
// several cases would light a pixel if drawing went on.
TEST_P(EntityFailureTest, EndsTheFrameKeepingWhatWasDrawn) {
  ASSERT_EQ(Draw(GetParam().lines, 0, 0, 1.0f), 0);
  EXPECT_EQ(LitPixels(*image_), GetParam().lit);
}

// In the 16 x 8 image the last column is 15 and the last row 7, so x = 20 or y = 8 fails a box or
// line outright, whereas PIXELS and IMAGE are clipped at the edges. IMAGEREF 0 means the frame
// being drawn: position 1 there is a BOX, not an image, and position 30 lies beyond the 16 slots.
const FailureCase kFailureCases[] = {
    {"BoxCornerOutside", "BOX 0 0 1 1\nBOX 0 0 20 1\nBOX 3 3 3 3", Rect(0, 0, 1, 1)},
    {"LineEndOutside", "BOX 0 0 0 0\nLINE 0 0 0 8\nBOX 3 3 3 3", {{0, 0}}},
    {"LineStartOutside", "LINE -1 0 3 0", {}},
    {"ImageRefToAnotherType", "BOX 0 0 0 0\nIMAGEREF 0 1", {{0, 0}}},
    {"ImageRefPastTheFrame", "IMAGEREF 0 30", {}},
    {"FrameNotInSet", "BOX 0 0 0 0\nFRAME 99\nBOX 3 3 3 3", {{0, 0}}},
    {"PatBoxLargerThanImage", "PPATBOX 17 1 0 0 -FAST", {}},
};

INSTANTIATE_TEST_SUITE_P(Failures, EntityFailureTest, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Frames 1..n, each drawing the next through FRAME; the last draws a box.
std::string FrameChain(int n) {
  // The set has exactly as many slots as there are frames; with fewer, later frames would replace
  // the first ones.
  std::string text = "FS: " + std::to_string(n) + "\n";
  for (int id = 1; id <= n; ++id) {
    text += "F: " + std::to_string(id) + " 1\n";
    text += id < n ? "FRAME " + std::to_string(id + 1) + "\n" : "BOX 0 0 0 0\n";
  }
  return text;
}

TEST_F(RendererTest, NestedFramesReachDepth31AndFailAt32) {
  auto image = MakeImage(4, 4);
  renderer_.SetTarget(image.get());

  // Frame 1 is drawn at depth 0, so in a chain of n frames the last one is at depth n - 1.
  FrameSetPtr deepest = Load(FrameChain(kVFMaxDepth));  // the box at depth 31
  renderer_.SetFrameSet(deepest.get());
  EXPECT_EQ(renderer_.DrawVFrameByID(1, 0, 0, 1.0f, 1.0f), 1);
  EXPECT_EQ(LitPixels(*image), (std::set<Point>{{0, 0}}));

  // Cleared so that the pixel from the first chain can't be taken for one drawn by the second.
  image->Fill(0);
  // One frame more puts the box at depth 32. That frame is refused before it draws, and the
  // failure travels back up through the callers to the outermost result.
  FrameSetPtr tooDeep = Load(FrameChain(kVFMaxDepth + 1));
  renderer_.SetFrameSet(tooDeep.get());
  EXPECT_EQ(renderer_.DrawVFrameByID(1, 0, 0, 1.0f, 1.0f), 0);
  EXPECT_TRUE(LitPixels(*image).empty());

  // A frame naming itself has no natural end. Its box comes before the FRAME line, so it is drawn
  // at the permitted depths, over the same pixel, until the depth limit fails the draw.
  FrameSetPtr self = Load("FS: 1\nF: 1 2\nBOX 1 1 1 1\nFRAME 1\n");
  renderer_.SetFrameSet(self.get());
  EXPECT_EQ(renderer_.DrawVFrameByID(1, 0, 0, 1.0f, 1.0f), 0);
  EXPECT_EQ(LitPixels(*image), (std::set<Point>{{1, 1}}));
  // The last argument is the starting depth; a call that starts at the limit is refused directly.
  EXPECT_EQ(renderer_.DrawVFrame(FrameOf(self.get(), 1), 0, 0, 1.0f, 1.0f, kVFMaxDepth), 0);
}

// A chain of 30 frames, each naming the next twice, asks for 2^30 leaf
// draws: the picture stops at its budget, says so once for the set, and a
// small frame drawn after it in a picture of its own still draws.
TEST_F(RendererTest, FrameReferencesStopAtThePicturesWork) {
  std::string text = "FS: 40\n";
  // Frame 31 is reached at depth 30, inside the depth limit, so it is the work budget and not the
  // nesting that ends this draw.
  for (int id = 1; id <= 30; ++id) {
    const std::string next = std::to_string(id + 1);
    text += "F: " + std::to_string(id) + " 2\nFRAME " + next + "\nFRAME " + next + "\n";
  }
  text += "F: 31 1\nBOX 0 0 0 0\nF: 40 1\nBOX 1 1 1 1\n";
  set_ = Load(text);
  ASSERT_NE(set_, nullptr);
  auto image = MakeImage(4, 4);
  renderer_.SetTarget(image.get());
  renderer_.SetFrameSet(set_.get());
  // Capture spans both failing draws, so the exact comparison below also shows that the second one
  // added no message.
  OutputCapture capture;
  EXPECT_EQ(renderer_.DrawVFrameByID(1, 0, 0, 1.0f, 1.0f), 0);
  EXPECT_TRUE(renderer_.WorkSpent());
  // Outside BeginPicture and EndPicture a call counts as a picture of its own: it starts with a
  // full budget and runs out again.
  EXPECT_EQ(renderer_.DrawVFrameByID(1, 0, 0, 1.0f, 1.0f), 0);
  EXPECT_EQ(capture.Take(),
            "ERROR (DrawVFrame): The frames of VFSET.dat ask for more than one picture's work; the rest is not "
            "drawn\n");
  EXPECT_EQ(LitPixels(*image), (std::set<Point>{{0, 0}}));  // what was drawn before stays
  EXPECT_EQ(renderer_.DrawVFrameByID(40, 0, 0, 1.0f, 1.0f), 1);
  // Inside one picture the frames share the budget: once spent, nothing more draws.
  renderer_.BeginPicture();
  EXPECT_EQ(renderer_.DrawVFrameByID(1, 0, 0, 1.0f, 1.0f), 0);
  EXPECT_EQ(renderer_.DrawVFrameByID(40, 0, 0, 1.0f, 1.0f), 0);
  renderer_.EndPicture();
  EXPECT_EQ(renderer_.DrawVFrameByID(40, 0, 0, 1.0f, 1.0f), 1);
}

// A frame drawn again at a placement is drawn as it now stands: after a
// recolour, an entity put into its empty slot, a record changed in place,
// and at another placement; and a frame drawn before still stops where the
// picture's work runs out.
TEST_F(RendererTest, AFrameDrawnAgainShowsWhatItNowHolds) {
  // Three entities in four slots: the free fourth slot is filled later in the test.
  std::string text = "FS: 20\nF: 1 4\nCOLOR 255 0 0\nLINE 1 0 1 3\nLINE 2 0 2 3\n";
  // Frame 10 takes all the picture's work but 4 steps: 4 + 4 * 49998.
  text += "F: 10 4\nFRAME 11\nFRAME 11\nFRAME 11\nFRAME 11\nF: 11 49998\n";
  // TEST lights nothing yet costs a step, as does a FRAME line. Frame 10 therefore uses 4 + 199992
  // = 199996 steps, which with the 4 left over makes a budget of 200000.
  for (int i = 0; i < 49998; ++i) text += "TEST\n";
  text += "F: 12 6\nCOLOR 0 255 0\nBOX 0 0 0 0\nBOX 1 0 1 0\nBOX 2 0 2 0\nBOX 3 0 3 0\nBOX 4 0 4 0\n";
  set_ = Load(text);
  ASSERT_NE(set_, nullptr);
  auto image = MakeImage(8, 4);
  renderer_.SetTarget(image.get());
  renderer_.SetFrameSet(set_.get());
  // Clears the image and opens a new picture, so the pixels seen afterwards come from this draw
  // alone and with a full budget.
  auto draw = [&](uint16_t id, int x) {
    image->Fill(0);
    renderer_.BeginPicture();
    const int drawn = renderer_.DrawVFrameByID(id, x, 0, 1.0f, 1.0f);
    renderer_.EndPicture();
    return drawn;
  };
  VFrame* frame = FrameOf(set_.get(), 1);
  // The second round repeats the same placement before anything changes; its result must match the
  // first.
  for (int time = 0; time < 2; ++time) {
    ASSERT_EQ(draw(1, 0), 1);
    EXPECT_EQ(LitPixels(*image), Rect(1, 0, 2, 3));
    EXPECT_EQ(vector_test::Rgb(*image, 1, 0), (std::vector<int>{255, 0, 0}));
  }
  CVFColor red, blue;
  red.Set(255, 0, 0);
  blue.Set(0, 0, 255);
  ASSERT_EQ(ReplaceVFColor(frame, &red, &blue), 1);
  ASSERT_EQ(draw(1, 0), 1);
  EXPECT_EQ(vector_test::Rgb(*image, 1, 0), (std::vector<int>{0, 0, 255}));

  auto* box = new CVFBox;
  box->Set(5, 0, 5, 0);
  // Add puts the box into the empty slot 4. From here on it belongs to the frame, and the test
  // doesn't delete it.
  ASSERT_EQ(frame->Add(nullptr, box, kVFBox), 1);
  ASSERT_EQ(draw(1, 0), 1);
  EXPECT_EQ(LitPixels(*image), Union(Rect(1, 0, 2, 3), std::set<Point>{{5, 0}}));

  // Positions count from 1, so 3 is the second LINE. Lines are kept in the same record type as
  // boxes, hence the cast. The line moves from column 2 to column 3 with no call telling the
  // renderer.
  static_cast<CVFBox*>(frame->GetAt(3))->Set(3, 0, 3, 3);
  ASSERT_EQ(draw(1, 0), 1);
  EXPECT_EQ(LitPixels(*image), Union(Union(Rect(1, 0, 1, 3), Rect(3, 0, 3, 3)), std::set<Point>{{5, 0}}));
  // Moving the base to x = 2 shifts columns 1, 3 and 5 to 3, 5 and 7, the last column of the
  // image.
  ASSERT_EQ(draw(1, 2), 1);
  EXPECT_EQ(LitPixels(*image), Union(Union(Rect(3, 0, 3, 3), Rect(5, 0, 5, 3)), std::set<Point>{{7, 0}}));

  // With a full budget the six entities of frame 12 fit, which proves that the later failure comes
  // from the budget and not from the frame.
  ASSERT_EQ(draw(12, 0), 1);  // kept
  EXPECT_EQ(LitPixels(*image), Rect(0, 0, 4, 0));
  OutputCapture capture;
  image->Fill(0);
  renderer_.BeginPicture();
  EXPECT_EQ(renderer_.DrawVFrameByID(10, 0, 0, 1.0f, 1.0f), 1);
  EXPECT_EQ(renderer_.DrawVFrameByID(12, 0, 0, 1.0f, 1.0f), 0);  // COLOR and three boxes: four steps
  renderer_.EndPicture();
  EXPECT_EQ(LitPixels(*image), Rect(0, 0, 2, 0));
  EXPECT_NE(capture.Take().find("ask for more than one picture's work"), std::string::npos);
}

TEST_F(RendererTest, NestedFrameStartsFreshAndResetsTheCaller) {
  // Frame 2 stands before frame 1 in the text; FRAME looks its target up by ID, so the order of
  // definition is free.
  set_ = Load(
      "FS: 2\n"
      "F: 2 3\nCOLOR 255 0 0\nBOX 0 0 2 2\nOFFSET 5 0\n"
      "F: 1 4\nCOLOR 0 255 0\nOFFSET 4 4\nFRAME 2\nBOX 7 0 7 0\n");
  auto image = MakeImage(8, 4);
  renderer_.SetTarget(image.get());
  renderer_.SetFrameSet(set_.get());
  // With base 1 and scale 0.5 the inner box runs from 1 to 2 * 0.5 + 1 = 2. The caller's last box
  // is at 7 * 0.5 = 3.5, cut to 3, plus 1 = 4; a left-over OFFSET from either frame would move it.
  ASSERT_EQ(renderer_.DrawVFrameByID(1, 1, 1, 0.5f, 0.5f), 1);
  // The inner frame ignores the caller's OFFSET and keeps its base and scale;
  // after it the caller is back to white, no offset.
  EXPECT_EQ(LitPixels(*image), Union(Rect(1, 1, 2, 2), std::set<Point>{{4, 1}}));
  EXPECT_EQ(vector_test::Rgb(*image, 1, 1), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(vector_test::Rgb(*image, 4, 1), (std::vector<int>{255, 255, 255}));
}

// A missing ID, ID 0, a null set and a null frame each give 0 rather than a crash.
TEST_F(RendererTest, DrawByIDNeedsTheFrameInTheSet) {
  ASSERT_EQ(Draw("BOX 0 0 0 0", 0, 0, 1.0f), 1);
  EXPECT_EQ(renderer_.DrawVFrameByID(2, 0, 0, 1.0f, 1.0f), 0);
  EXPECT_EQ(renderer_.DrawVFrameByID(0, 0, 0, 1.0f, 1.0f), 0);
  renderer_.SetFrameSet(nullptr);
  EXPECT_EQ(renderer_.DrawVFrameByID(1, 0, 0, 1.0f, 1.0f), 0);
  EXPECT_EQ(renderer_.DrawVFrame(nullptr, 0, 0, 1.0f, 1.0f, 0), 0);
}

// An array never created and one with two-byte cells are both refused, since pixels are written as
// four-byte cells.
TEST_F(RendererTest, TargetMustHaveFourBytePixels) {
  CBArray empty, narrow;
  ASSERT_EQ(narrow.Create(4, 4, 2), 1);
  EXPECT_EQ(renderer_.SetTarget(&empty), 0);
  EXPECT_EQ(renderer_.SetTarget(&narrow), 0);
  auto image = MakeImage(4, 4);
  EXPECT_EQ(renderer_.SetTarget(image.get()), 1);
}

TEST_F(RendererTest, DebugTraceOfTheNextLineOnly) {
  OutputCapture output;
  // The OFFSET adds to the base: x1 = 0 + 1 + 2 = 3 and x2 = 3 + 1 + 2 = 6, with y = 2. E#3 is the
  // entity's position, counting DBGON and OFFSET; the second line, E#4, must leave no trace.
  ASSERT_EQ(Draw("DBGON\nOFFSET 2 0\nLINE 0 0 3 0\nLINE 0 1 3 1", 1, 2, 1.0f), 1);
  std::string text = output.Take();
  EXPECT_NE(text.find("*** LINE:  E#3  TP: 3 2 6 2\n"), std::string::npos) << text;
  EXPECT_NE(text.find("x1: 0 * 1 (0) + 3  OS: 1 + 2 + 0  R: 0\n"), std::string::npos) << text;
  EXPECT_NE(text.find("y2: 0 * 1 (0) + 2  OS: 2 + 0 + 0  R: 0\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("E#4"), std::string::npos) << text;
}

TEST_F(RendererTest, DbgPrintsTheState) {
  OutputCapture output;
  // The state combines frame and entity values: X scale 0.5 * 2 = 1 and offset 10 + 3 = 13, Y
  // scale 0.5 * 1 = 0.5 and offset 20 + 0. REV 1 0 0 0 sets the flag of X1 alone.
  ASSERT_EQ(Draw("SCALE 2 1\nOFFSET 3 0\nREV 1 0 0 0\nDBG", 10, 20, 0.5f), 1);
  EXPECT_EQ(output.Take(),
            "*** DBG: E#4\n"
            "X: ST 10  SC 0.5  ESC 2  OS 10  EOS 3\n"
            "X1: TSC 1  TOS 13  RA 0  RV 1\n"
            "X2: TSC 1  TOS 13  RA 0  RV 0\n"
            "Y: ST 20  SC 0.5  ESC 1  OS 20  EOS 0\n"
            "Y1: TSC 0.5  TOS 20  RA 0  RV 0\n"
            "Y2: TSC 0.5  TOS 20  RA 0  RV 0\n");
}

}  // namespace
