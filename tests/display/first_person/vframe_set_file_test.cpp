// VFSET.dat: every entity keyword, PIXELS over several lines, the IC image
// edits, the errors that fail a load, and loading into a caller's set and
// frame, which a failure must give back untouched.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "display/first_person/vframe.h"
#include "display/display_test_support.h"
#include "framework/files/image_array.h"
#include "framework/containers/vpi_list.h"
#include "display/vector_test_support.h"

namespace {

using display_test::OutputCapture;
using display_test::ScopedWorkDir;
using display_test::WriteFile;
using vector_test::FrameOf;
using vector_test::FrameSetPtr;
using vector_test::Rgb;

// A 2 x 2 picture whose four cells are (i, i, i) for i = 1..4.
void WritePicture(const std::string& path, int base = 0) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  CBArray image;
  ASSERT_EQ(image.Create(2, 2, 4), 1);
  // Cells are numbered row by row, so (1, 0) holds base + 2 and (1, 1) holds base + 4. With base
  // 100 the values are 101 to 104, which can't be confused with those of the other picture.
  for (int i = 0; i < 4; ++i) {
    unsigned char value = static_cast<unsigned char>(base + i + 1);
    unsigned char cell[4] = {value, value, value, 0};
    image.SetCell(cell, i % 2, i / 2);
  }
  ASSERT_EQ(image.Save(path.c_str()), 1);
}

// Gives the tests two small pictures on disk and a Load that writes the text to a file and parses
// it.
class VFrameSetFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(WritePicture("DATA1/img.til"));
    ASSERT_NO_FATAL_FAILURE(WritePicture("DATA1/other.til", 100));
  }
  // The result is a bare pointer because its ownership varies: a newly made set must be freed by
  // the test, whereas a caller's set comes back as the same pointer and already has an owner.
  CVPIList* Load(const std::string& text, CVPIList* set = nullptr, VFrame* frame = nullptr) {
    WriteFile("DATA1/VFSET.dat", text);
    return LoadCreateVFrameSet("DATA1", "VFSET.dat", set, frame);
  }

  ScopedWorkDir dir_;
};

// The cast is unchecked and positions count from 1. The caller must name the record type that
// belongs to the entity there, and the slot must not be empty.
template <typename T>
const T& Record(const VFrame* frame, int position) {
  return *static_cast<const T*>(frame->GetAt(position));
}

TEST_F(VFrameSetFileTest, EveryEntityKeywordMakesItsRecord) {
  // The keywords stand in the order of their type numbers, so position and type must agree from 1
  // to 24. The frame is full after TEST, and UNKNOWN still doesn't fail the load: an unknown
  // keyword is passed over and takes no slot.
  FrameSetPtr set(Load(
      "KESTRELVAN1987 DATA V1\n"
      "# a comment line\n"
      "FS: 2\n"
      "F: 9 24\n"
      "LINE 1 -2 3 4\n"
      "IMAGE img.til\n"
      "IMAGEREF 9 2\n"
      "VFILL 5 6 7 8\n"
      "HFILL 9 10 11 12\n"
      "HFILLFVL 3 4 5\n"
      "BOX -1 -2 -3 -4\n"
      "FRAME 65535\n"
      "COLOR 10 20 300\n"
      "REV 1 0 2 -1\n"
      "SCALE 0.5 2.25\n"
      "OFFSET -7 8\n"
      "RA 1.5 -2\n"
      "RA2 3 4\n"
      "TYPE 257\n"
      "CSCALE 0.25 0.125\n"
      "CEND\n"
      "CELSE\n"
      "PIXELS 1 4 5\n"
      "CLINE 1 2 3 4 -RAM 1.5 -RT 258\n"
      "PPATBOX 10 20 3 4 -FAST -OFFSET 1 2\n"
      "DBGON\n"
      "DBG\n"
      "TEST\n"
      "UNKNOWN 1 2 3\n"));
  ASSERT_NE(set, nullptr);
  VFrame* frame = FrameOf(set.get(), 9);
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->GetSize(), 24);
  for (int position = 1; position <= 24; ++position) {
    EXPECT_EQ(frame->GetTypeAt(position), position) << position;
    EXPECT_NE(frame->GetAt(position), nullptr) << position;
  }
  const auto& line = Record<CVFBox>(frame, 1);
  EXPECT_EQ((std::vector<int>{line.x1, line.y1, line.x2, line.y2}), (std::vector<int>{1, -2, 3, 4}));
  int width, height, bytes;
  Record<CBArray>(frame, 2).GetSize(&width, &height, &bytes);
  EXPECT_EQ((std::vector<int>{width, height, bytes}), (std::vector<int>{2, 2, 4}));
  EXPECT_EQ(Record<CVFImageRef>(frame, 3).frameId, 9);
  EXPECT_EQ(Record<CVFImageRef>(frame, 3).position, 2);
  // HFILLFVL was given three numbers; the mode left out becomes 0.
  const auto& column = Record<CVFHLine>(frame, 6);
  EXPECT_EQ((std::vector<int>{column.x, column.y1, column.y2, column.mode}), (std::vector<int>{3, 4, 5, 0}));
  // No frame 65535 exists in the set. Loading doesn't look the target up; a missing frame shows
  // when it is drawn.
  EXPECT_EQ(Record<uint16_t>(frame, 8), 65535);
  const auto& colour = Record<CVFColor>(frame, 9);
  // A colour keeps its low byte: 300 - 256 = 44.
  EXPECT_EQ((std::vector<int>{colour.red, colour.green, colour.blue}), (std::vector<int>{10, 20, 44}));
  // A REV value that isn't zero sets its flag, so 2 and -1 count as much as 1. The values come in
  // the order x1, y1, x2, y2.
  EXPECT_EQ(Record<uint8_t>(frame, 10), kVFRevX1 | kVFRevX2 | kVFRevY2);
  EXPECT_FLOAT_EQ(Record<CVFScale>(frame, 11).y, 2.25f);
  EXPECT_EQ(Record<CVFOffset>(frame, 12).x, -7);
  EXPECT_FLOAT_EQ(Record<CVFScale>(frame, 13).x, 1.5f);
  // TYPE 257 keeps its low byte, 1.
  EXPECT_EQ(Record<uint8_t>(frame, 15), 1);
  EXPECT_FLOAT_EQ(Record<CVFScale>(frame, 16).y, 0.125f);
  // Entities without data share one marker pointer, which keeps their slots from looking empty.
  for (int marker : {17, 18, 22, 23, 24}) EXPECT_EQ(frame->GetAt(marker), VFMarker()) << marker;
  const auto& points = Record<CVFPoints>(frame, 19);
  // PIXELS counts pairs in the file but the record counts single values: one pair gives 2.
  ASSERT_EQ(points.GetCount(), 2);
  EXPECT_EQ(points.GetValues()[1], 5);
  const auto& cline = Record<CVFCLine>(frame, 20);
  // The number after -RT keeps its low byte, 258 - 256 = 2. The options may come in either order.
  EXPECT_EQ(cline.truncate, 2);
  EXPECT_FLOAT_EQ(cline.factor, 1.5f);
  const auto& pattern = Record<CVFPatBox>(frame, 21);
  EXPECT_EQ((std::vector<int>{pattern.flags, pattern.width, pattern.height, pattern.stepX, pattern.stepY,
                              pattern.skipX, pattern.skipY}),
            (std::vector<int>{kVFPatFast, 10, 20, 3, 4, 1, 2}));
}

TEST_F(VFrameSetFileTest, NumbersAreHeldToTheirFieldsNamesKeepTheirBitsAndBytesTheirLowByte) {
  FrameSetPtr set(Load(
      "FS: 1\nF: 1 11\n"
      "BOX 32767 32768 -32768 -32769\n"
      "OFFSET 40000 -40000\n"
      "IMAGEREF -1 -1\n"
      "FRAME -1\n"
      "HFILLFVL 1 2 3 256\n"
      "CLINE 40000 0 -99999999999999999999 0 -RT 4294967297\n"
      "PPATBOX 70000 -1 256 300 -OFFSET 999 -1\n"
      "TYPE 4294967298\n"
      "COLOR 256 -1 4294967297\n"
      "PIXELS 1 40000 -40000\n"
      "REV 0 4294967296 0 0\n"));
  ASSERT_NE(set, nullptr);
  VFrame* frame = FrameOf(set.get(), 1);
  ASSERT_NE(frame, nullptr);
  const auto& box = Record<CVFBox>(frame, 1);
  // The two ends differ. 32768 keeps its low 16 bits and turns into -32768, while -32769 is held
  // at -32768; keeping its bits would have given 32767.
  EXPECT_EQ((std::vector<int>{box.x1, box.y1, box.x2, box.y2}), (std::vector<int>{32767, -32768, -32768, -32768}));
  // 40000 - 65536 = -25536, whereas -40000 is held at the lowest value.
  EXPECT_EQ(Record<CVFOffset>(frame, 2).x, -25536);
  EXPECT_EQ(Record<CVFOffset>(frame, 2).y, -32768);
  // In an unsigned field -1 becomes 65535, the same 16 bits.
  EXPECT_EQ(Record<CVFImageRef>(frame, 3).frameId, 65535);
  EXPECT_EQ(Record<CVFImageRef>(frame, 3).position, 65535);
  EXPECT_EQ(Record<uint16_t>(frame, 4), 65535);
  // The low byte of 256 is 0.
  EXPECT_EQ(Record<CVFHLine>(frame, 5).mode, 0);
  const auto& cline = Record<CVFCLine>(frame, 6);
  EXPECT_EQ(cline.x1, -25536);
  EXPECT_EQ(cline.x2, -32768);
  EXPECT_EQ(cline.truncate, 1);  // the low byte of the whole number
  const auto& pattern = Record<CVFPatBox>(frame, 7);
  // Held at both ends: 70000 stops at 65535, 256, 300 and 999 at 255, and -1 at 0.
  EXPECT_EQ((std::vector<int>{pattern.width, pattern.height, pattern.stepX, pattern.stepY, pattern.skipX,
                              pattern.skipY}),
            (std::vector<int>{65535, 0, 255, 255, 255, 0}));  // sizes and steps: amounts, held
  EXPECT_EQ(Record<uint8_t>(frame, 8), 2);
  const auto& colour = Record<CVFColor>(frame, 9);
  // Low bytes again: 256 gives 0, -1 gives 255, and 4294967297, which is 2^32 + 1, gives 1.
  EXPECT_EQ((std::vector<int>{colour.red, colour.green, colour.blue}), (std::vector<int>{0, 255, 1}));
  const auto& points = Record<CVFPoints>(frame, 10);
  ASSERT_EQ(points.GetCount(), 2);
  // Points are held at the top as well, unlike box corners and offsets: 40000 becomes 32767, not
  // -25536.
  EXPECT_EQ(points.GetValues()[0], 32767);
  EXPECT_EQ(points.GetValues()[1], -32768);
  EXPECT_EQ(Record<uint8_t>(frame, 11), kVFRevY1);  // 2^32 is not 0
  // A frame named past 16 bits names none: the set is refused, not frame 4464.
  for (const char* line : {"IMAGEREF 65536 0\n", "FRAME 70000\n"}) {
    // The result is wrapped in an owner so that a set made by mistake is freed as well as
    // reported.
    EXPECT_EQ(FrameSetPtr(Load(std::string("FS: 1\nF: 1 1\n") + line)), nullptr) << line;
  }
}

TEST_F(VFrameSetFileTest, PixelsReadTheirPairsOverFollowingLines) {
  // Nothing follows the count on its own line, and the third pair is split between two lines:
  // reading goes by numbers, not by lines, until six have been found.
  FrameSetPtr set(Load("FS: 1\nF: 1 2\nPIXELS 3\n1 2\n3 4 5\n6\nBOX 0 0 0 0\n"));
  ASSERT_NE(set, nullptr);
  VFrame* frame = FrameOf(set.get(), 1);
  const auto& points = Record<CVFPoints>(frame, 1);
  ASSERT_EQ(points.GetCount(), 6);
  EXPECT_EQ(std::vector<int16_t>(points.GetValues(), points.GetValues() + 6),
            (std::vector<int16_t>{1, 2, 3, 4, 5, 6}));
  // Reading stops after the sixth number, so BOX is still read as an entity of its own.
  EXPECT_EQ(frame->GetTypeAt(2), kVFBox);
}

TEST_F(VFrameSetFileTest, PixelsCountIsCheckedBeforeAnythingIsSized) {
  // 32767 pairs is the largest accepted count and gives 65534 values.
  std::string most = "FS: 1\nF: 1 1\nPIXELS 32767\n";
  for (int i = 0; i < 32767; ++i) most += "1 2\n";
  FrameSetPtr set(Load(most));
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(Record<CVFPoints>(FrameOf(set.get(), 1), 1).GetCount(), 65534);

  // Just below and just above the accepted range, then a count whose double would not fit in a
  // 32-bit int. They fail with the general message alone.
  for (const char* count : {"-1", "32768", "2147483647"}) {
    OutputCapture output;
    EXPECT_EQ(Load(std::string("FS: 1\nF: 1 1\nPIXELS ") + count + "\n1 2\n"), nullptr) << count;
    EXPECT_EQ(output.Take(), "ERROR (LoadCreateVFrameSet): Failed\n") << count;
  }
  // Keeps the expected error out of the test's own output.
  OutputCapture output;
  // Two pairs need four numbers; the file ends after three, which fails the load instead of
  // leaving a half-filled point.
  EXPECT_EQ(Load("FS: 1\nF: 1 1\nPIXELS 2 1 2 3\n"), nullptr);
}

// One faulty text and the messages expected ahead of the general failure line.
struct BadFile {
  const char* name;
  const char* lines;  // after "FS: 2\nF: 1 2\n" unless fromStart
  const char* messages;
  // Set for cases that are about the FS: or F: line itself or about its absence, where the usual
  // header would hide the fault.
  bool fromStart = false;
};
void PrintTo(const BadFile& c, std::ostream* out) { *out << c.name; }

class VFrameSetBadFileTest : public VFrameSetFileTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(VFrameSetBadFileTest, FailsTheLoadWithItsMessages) {
  const BadFile& c = GetParam();
  OutputCapture output;
  // The usual header gives frame 1 two slots, which is why a third BOX is one too many.
  std::string text = c.fromStart ? c.lines : std::string("FS: 2\nF: 1 2\n") + c.lines;
  EXPECT_EQ(Load(text), nullptr);
  // An exact match: where a case lists no message of its own, the general line must be the only
  // output.
  EXPECT_EQ(output.Take(), std::string(c.messages) + "ERROR (LoadCreateVFrameSet): Failed\n");
}

// The pictures are 2 x 2, so their last column and row are 1, and a corner at 2 lies outside. An
// option value that isn't a number, as in -RAM x, counts as missing. The last two capacities equal
// 2^32 + 1 and would pass as 1 if they were wrapped.
const BadFile kBadFiles[] = {
    {"CLineUnknownOption", "CLINE 0 0 1 1 -X\n", "ERROR (LoadCreateVFrameSet/CLINE): Invalid option: -X\n"},
    {"CLineRTWithoutNumber", "CLINE 0 0 1 1 -RT\n", "ERROR (LoadCreateVFrameSet/CLINE/RT): Missing param\n"},
    {"CLineRAMWithoutNumber", "CLINE 0 0 1 1 -RAM x\n", "ERROR (LoadCreateVFrameSet/CLINE/RAM): Missing param\n"},
    {"PatBoxOffsetWithoutX", "PPATBOX 1 1 0 0 -OFFSET\n",
     "ERROR (LoadCreateVFrameSet/PPATBOX/OFFSET): Missing param X\n"},
    {"PatBoxOffsetWithoutY", "PPATBOX 1 1 0 0 -OFFSET 1\n",
     "ERROR (LoadCreateVFrameSet/PPATBOX/OFFSET): Missing param Y\n"},
    {"PatBoxUnknownOption", "PPATBOX 1 1 0 0 -SLOW\n", ""},
    {"LineMissingValue", "LINE 1 2 3\n", ""},
    {"HFillFVLMissingY2", "HFILLFVL 1 2\n", ""},
    {"ScaleNotANumber", "SCALE x 1\n", ""},
    {"EntityPastCapacity", "BOX 0 0 0 0\nBOX 0 0 0 0\nBOX 0 0 0 0\n", ""},
    {"ImageFileMissing", "IMAGE nothere.til\n", ""},
    {"ICBoxWithoutImage", "ICIMAGEBOX 0 0 1 1\n", "ERROR (ICIMAGEBOX): Failed\n"},
    {"ICBoxOutsideImage", "IMAGE img.til\nICIMAGEBOX 0 0 2 1\n", "ERROR (ICIMAGEBOX): Failed\n"},
    {"ICLineOutsideImage", "IMAGE img.til\nICIMAGELINE 0 0 0 5\n", "ERROR (ICIMAGELINE): Failed\n"},
    {"ICVFillOutsideImage", "IMAGE img.til\nICIMAGEVFILL 0 0 9 0\n", "ERROR (ICIMAGEVFILL): Failed\n"},
    {"ICCopyFromMissingFile", "IMAGE img.til\nICCOPYIMAGE none.til 0 0 0 0 1 1\n", "ERROR (ICCOPYIMAGE): Failed\n"},
    {"ICCopyOutsideSource", "IMAGE img.til\nICCOPYIMAGE other.til 0 0 0 0 2 1\n", "ERROR (ICCOPYIMAGE): Failed\n"},
    {"ICRepColorWithoutImage", "ICREPIMAGECOLOR 1 1 1\n", "ERROR (ICREPIMAGECOLOR): Failed\n"},
    {"ImageRefCopyNoFrame", "IMAGEREFCOPY 9 1\n", "ERROR (IMAGEREFCOPY): Could not get frame 9\n"},
    {"ImageRefCopyNoImage", "IMAGEREFCOPY 1 1\n", "ERROR (IMAGEREFCOPY): Could not get image 1\n"},
    {"EntityBeforeAnyFrame", "FS: 1\nBOX 0 0 0 0\n", "", true},
    {"FrameBeforeAnySet", "F: 1 1\n", "", true},
    {"SetCapacityNegative", "FS: -1\n", "", true},
    {"SetCapacityTooLarge", "FS: 70000\n", "", true},
    {"FrameCapacityTooLarge", "FS: 1\nF: 1 70000\n", "", true},
    {"FrameIntoEmptySet", "FS: 0\nF: 1 1\n", "", true},
    // Past 32 bits a capacity is too large, not the small number it wraps to.
    {"SetCapacityPastInt", "FS: 4294967297\n", "", true},
    {"FrameCapacityPastInt", "FS: 1\nF: 1 4294967297\n", "", true},
};

INSTANTIATE_TEST_SUITE_P(BadLines, VFrameSetBadFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VFrameSetFileTest, OverlongLinesAreCutNotOverrun) {
  std::string longName(6000, 'i');
  OutputCapture output;
  // The name is far too long for any picture on disk, so the load must end as an ordinary failure.
  EXPECT_EQ(Load("FS: 1\nF: 1 2\nIMAGE " + longName + "\n"), nullptr);
  // The options stand before the long word and are still read. What is cut off must not be taken
  // for a further line: BOX has to land in slot 2, directly after CLINE.
  FrameSetPtr set(Load("FS: 1\nF: 1 2\nCLINE 0 0 1 1 -RT 1 -RAM 2 " + longName + "\nBOX 0 0 0 0\n"));
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(FrameOf(set.get(), 1)->GetTypeAt(2), kVFBox);
}

// An absent file is told apart from a faulty one by its silence: both give null, but a faulty text
// also prints the general failure line.
TEST_F(VFrameSetFileTest, MissingFileGivesNoSetAndNoMessage) {
  OutputCapture output;
  EXPECT_EQ(LoadCreateVFrameSet("DATA1", "nothere.dat"), nullptr);
  EXPECT_EQ(output.Take(), "");
}

TEST_F(VFrameSetFileTest, ICCommandsEditTheCurrentImage) {
  // The IC commands work on the image loaded last and take no slot, so two slots are enough for
  // the two images. ICCOLOR stays in force until the next one, and ICREPIMAGECOLOR paints the
  // cells that match its three numbers in that colour.
  FrameSetPtr set(Load(
      "FS: 1\nF: 1 2\n"
      "IMAGE img.til\n"
      "ICCOLOR 200 0 0\n"
      "ICIMAGEBOX 0 0 0 0\n"         // (0, 0) red
      "ICREPIMAGECOLOR 2 2 2\n"      // (1, 0) red
      "ICCOLOR 0 0 200\n"
      "ICIMAGEVFILL 0 1 0 1\n"       // (0, 1) and below: blue
      "IMAGE img.til\n"              // the second image is current now
      "ICCOPYIMAGE other.til 1 1 0 0 1 1\n"));
  ASSERT_NE(set, nullptr);
  VFrame* frame = FrameOf(set.get(), 1);
  const CBArray* first = GetVFImage(frame, 1);
  // The same file loaded a second time gives fresh cells: its (0, 0) is 1 again, not the red
  // painted into the first image.
  const CBArray* second = GetVFImage(frame, 2);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Rgb(*first, 0, 0), (std::vector<int>{200, 0, 0}));
  EXPECT_EQ(Rgb(*first, 1, 0), (std::vector<int>{200, 0, 0}));
  EXPECT_EQ(Rgb(*first, 0, 1), (std::vector<int>{0, 0, 200}));
  // The one cell no command reached keeps its value from the file.
  EXPECT_EQ(Rgb(*first, 1, 1), (std::vector<int>{4, 4, 4}));
  // The copied corner of other.til lands at (1, 1), cut at the edge.
  EXPECT_EQ(Rgb(*second, 0, 0), (std::vector<int>{1, 1, 1}));
  // The source area is 2 x 2 but only its cell (0, 0), value 101, fits at (1, 1). The target is
  // clipped this way, whereas a source area outside its picture fails the load.
  EXPECT_EQ(Rgb(*second, 1, 1), (std::vector<int>{101, 101, 101}));
}

TEST_F(VFrameSetFileTest, ImageRefCopyAddsAnOwnCopyThatBecomesCurrent) {
  // IMAGEREFCOPY names a frame and a position, so 1 2 picks img.til, the second image of frame 1.
  // Had it taken the first, the untouched cell (1, 1) would hold 104 instead of 4.
  FrameSetPtr set(Load(
      "FS: 2\n"
      "F: 1 2\nIMAGE other.til\nIMAGE img.til\n"
      "F: 2 1\nIMAGEREFCOPY 1 2\nICCOLOR 9 9 9\nICIMAGEBOX 0 0 0 0\n"));
  ASSERT_NE(set, nullptr);
  const CBArray* original = GetVFImage(FrameOf(set.get(), 1), 2);
  const CBArray* copy = GetVFImage(FrameOf(set.get(), 2), 1);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, original);
  EXPECT_EQ(Rgb(*copy, 0, 0), (std::vector<int>{9, 9, 9}));
  // Painting the copy must leave the source frame's image alone, as the two share no cells.
  EXPECT_EQ(Rgb(*original, 0, 0), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(Rgb(*copy, 1, 1), (std::vector<int>{4, 4, 4}));
}

TEST_F(VFrameSetFileTest, FramesWrapAroundTheSetFreeingThoseTheyReplace) {
  // With two slots, the third F: line goes back to slot 0 and takes the place of frame 1. A frame
  // of capacity 0 is allowed, and ICCOLOR succeeds without an image because it merely sets a
  // colour.
  FrameSetPtr set(Load("FS: 2\nF: 1 1\nIMAGE img.til\nF: 2 0\nF: 3 1\nICCOLOR 1 1 1\n"));
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->GetIDAt(0), 3);
  EXPECT_EQ(set->GetIDAt(1), 2);
  EXPECT_EQ(FrameOf(set.get(), 1), nullptr);
  // The image of the replaced frame went with it: nothing is current.
  OutputCapture output;
  // The same frames again, but this command needs a current image. A pointer kept to the freed one
  // would be written through here.
  EXPECT_EQ(Load("FS: 2\nF: 1 1\nIMAGE img.til\nF: 2 0\nF: 3 1\nICREPIMAGECOLOR 1 1 1\n"), nullptr);
}

TEST_F(VFrameSetFileTest, ASecondFSLineStartsANewSet) {
  // The result has the size and the frames of the second FS: line; nothing from the first set
  // carries over.
  FrameSetPtr set(Load("FS: 1\nF: 1 1\nBOX 0 0 0 0\nFS: 3\nF: 2 1\n"));
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->GetSize(), 3);
  EXPECT_EQ(FrameOf(set.get(), 1), nullptr);
  EXPECT_NE(FrameOf(set.get(), 2), nullptr);
}

// A caller's set with frame 5 (a box) in its one slot.
FrameSetPtr CallerSet(int capacity = 1) {
  FrameSetPtr set(new CVPIList);
  // This helper returns a value, so it can use EXPECT but not ASSERT.
  EXPECT_EQ(set->Init(capacity, 0), 1);
  auto* frame = new VFrame;
  EXPECT_EQ(frame->Init(1), 1);
  // From here the frame holds the box, and after AddNext the set holds the frame, so the returned
  // pointer is the one owner of the lot.
  frame->SetAt(1, new CVFBox, kVFBox);
  EXPECT_EQ(set->AddNext(5, frame), 1);
  return set;
}

// Frees a frame that the test holds itself, outside any set.
struct FrameFree {
  void operator()(VFrame* frame) const { FreeVFrame(frame); }
};

TEST_F(VFrameSetFileTest, EntityLinesFillTheCallersFrameEmptySlots) {
  FrameSetPtr set = CallerSet();
  std::unique_ptr<VFrame, FrameFree> frame(new VFrame);
  ASSERT_EQ(frame->Init(3), 1);
  auto* kept = new CVFColor;
  frame->SetAt(2, kept, kVFColor);
  // With no FS: or F: line the caller's frame is the current one. LINE takes slot 1, and BOX skips
  // the occupied slot 2 for slot 3. The returned pointer is the caller's set, so it is compared
  // and not wrapped in a second owner.
  EXPECT_EQ(Load("LINE 0 0 1 1\nBOX 1 1 1 1\n", set.get(), frame.get()), set.get());
  EXPECT_EQ(frame->GetTypeAt(1), kVFLine);
  EXPECT_EQ(frame->GetAt(2), kept);
  EXPECT_EQ(frame->GetTypeAt(3), kVFBox);
}

TEST_F(VFrameSetFileTest, FailureGivesTheCallerItsSetAndFrameBack) {
  // Two slots leave room for frame 7, so this case undoes an addition; the next test undoes a
  // replacement.
  FrameSetPtr set = CallerSet(2);
  VFrame* five = FrameOf(set.get(), 5);
  std::unique_ptr<VFrame, FrameFree> frame(new VFrame);
  ASSERT_EQ(frame->Init(2), 1);
  OutputCapture output;
  EXPECT_EQ(Load("LINE 0 0 1 1\nF: 7 1\nBOX 0 0 1 1\nLINE 1 2 3\n", set.get(), frame.get()), nullptr);
  EXPECT_EQ(output.Take(), "ERROR (LoadCreateVFrameSet): Failed\n");
  EXPECT_EQ(frame->GetAt(1), nullptr);
  EXPECT_EQ(frame->GetAt(2), nullptr);
  EXPECT_EQ(FrameOf(set.get(), 7), nullptr);
  // The pointer must be the same, not merely a frame with an equal ID.
  EXPECT_EQ(FrameOf(set.get(), 5), five);
  EXPECT_EQ(five->GetTypeAt(1), kVFBox);
  // Both still belong to the caller, which frees them here.
}

TEST_F(VFrameSetFileTest, FailureAfterWrappingPutsTheCallersFrameBack) {
  FrameSetPtr set = CallerSet(1);
  VFrame* five = FrameOf(set.get(), 5);
  OutputCapture output;
  // The single slot forces frame 7 into the place of frame 5, and the second BOX overfills frame
  // 7. Frame 5 can only come back if it is not freed until the whole load has succeeded.
  EXPECT_EQ(Load("F: 7 1\nBOX 0 0 0 0\nBOX 0 0 0 0\n", set.get(), nullptr), nullptr);
  EXPECT_EQ(set->GetAt(0), five);
  EXPECT_EQ(set->GetIDAt(0), 5);

  // The same replacement without the error: now frame 5 is really gone, and its old pointer must
  // not be used again.
  EXPECT_EQ(Load("F: 7 1\nBOX 0 0 0 0\n", set.get(), nullptr), set.get());
  EXPECT_EQ(set->GetIDAt(0), 7);
  EXPECT_EQ(FrameOf(set.get(), 5), nullptr);
}

TEST_F(VFrameSetFileTest, FSLineAfterCallersTargetsGivesANewSet) {
  FrameSetPtr set = CallerSet();
  std::unique_ptr<VFrame, FrameFree> frame(new VFrame);
  ASSERT_EQ(frame->Init(1), 1);
  // Here the result is a new set, so it gets an owner of its own. The LINE read before FS: stays
  // in the caller's frame because the load as a whole succeeds.
  FrameSetPtr made(Load("LINE 0 0 1 1\nFS: 1\nF: 2 1\n", set.get(), frame.get()));
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made.get(), set.get());
  EXPECT_NE(FrameOf(made.get(), 2), nullptr);
  EXPECT_EQ(frame->GetTypeAt(1), kVFLine);
  EXPECT_NE(FrameOf(set.get(), 5), nullptr);

  // After FS: the caller's frame is no longer current.
  std::unique_ptr<VFrame, FrameFree> empty(new VFrame);
  ASSERT_EQ(empty->Init(1), 1);
  OutputCapture output;
  // The new set has no frame yet, so LINE has nowhere to go and the load fails, rather than
  // falling back on the frame that was passed in.
  EXPECT_EQ(Load("FS: 1\nLINE 0 0 1 1\n", set.get(), empty.get()), nullptr);
  EXPECT_EQ(empty->GetAt(1), nullptr);
}

}  // namespace
