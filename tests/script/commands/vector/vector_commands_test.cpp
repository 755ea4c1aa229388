// The vector frame and vector tile commands on the demo's first-person sets:
// the frames and tiles they make, edit and delete, their refusals, and the
// revert list that takes the made ones away again.
#include "script/commands/vector/vector_commands.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "display/first_person/first_person_display.h"
#include "display/first_person/vframe.h"
#include "display/first_person/vtile.h"
#include "framework/containers/vpi_list.h"
#include "framework/files/image_array.h"
#include "framework/utilities/colour_ops.h"
#include "script/commands/demo_script_fixture.h"
#include "script/runners/script_runners.h"
#include "world/game/game.h"
#include "world/maps/revert_list.h"

namespace {

// The Vale's start script gives the item tiles its grass with revert entries.
constexpr int kValeItemEntries = 7;

// Owns the frame set and the tile set that the display and the script commands work on. Fresh
// reads them anew and starts a game, because the commands change the sets in place and one row of
// a table must not see another's frames. RunOn adds one script to that and returns what it
// printed; tests that write data files first call Fresh and Run themselves. Frame, Tile, SlotTypes
// and Row look into the sets afterwards, and an ID that is absent gives null or an empty list.
class VectorCommandsTest : public DemoScriptTest {
 protected:
  void TearDown() override {
    FreeGame();  // undoes the revert list on the sets, which go after it
    FreeSets();
    DemoScriptTest::TearDown();
  }
  // The pointers are cleared so that a second call frees nothing twice. Fresh also calls this
  // before anything is loaded, so it has to work on null sets.
  void FreeSets() {
    FreeVTileSet(vtiles);
    FreeVFrameSet(vframes);
    vtiles = vframes = nullptr;
  }
  // A new game on freshly read sets. Call through ASSERT_NO_FATAL_FAILURE.
  void Fresh() {
    // The game goes before the sets, as in TearDown. The display lives on from one Fresh to the
    // next, so it has to be given the new sets below.
    FreeGame();
    FreeSets();
    ASSERT_EQ(LoadVFSetVTSet(&vtiles, &vframes, 1), 1);
    ASSERT_EQ(firstPerson.SetArea(0, 0, 1), 1);
    ASSERT_EQ(firstPerson.SetTileSet(vtiles, vframes), 1);
    ASSERT_NO_FATAL_FAILURE(Restart());
    // The link belongs to the game object, so it is made anew after Restart has created one.
    game->SetFPDisplay(&firstPerson);
  }
  std::vector<std::string> RunOn(const std::string& statements) {
    Fresh();
    // After a failed start nothing is run, and the empty list looks like a script that printed
    // nothing, so the tables test HasFatalFailure next.
    if (HasFatalFailure()) return {};
    printed.clear();
    Run(statements);
    return script_test::Lines(printed);
  }
  VFrame* Frame(uint16_t id) { return FindVFrame(vframes, id); }
  // IDs are unsigned in this fixture and signed 16-bit keys in the list: the cast keeps the bits,
  // so 40000 looks up -25536.
  CVTile* Tile(uint16_t id) { return static_cast<CVTile*>(vtiles->GetByID(static_cast<int16_t>(id))); }
  // The entity types of a frame's slots in order (0 for an empty one).
  std::vector<uint16_t> SlotTypes(uint16_t id) {
    std::vector<uint16_t> types;
    VFrame* frame = Frame(id);
    // Slots count from 1. Testing the frame in the loop condition makes an absent frame give an
    // empty list, which differs from a frame of empty slots such as {0}.
    for (int position = 1; frame && position <= frame->GetSize(); ++position)
      types.push_back(frame->GetTypeAt(position));
    return types;
  }
  std::vector<uint16_t> Row(uint16_t id, int row) {
    std::vector<uint16_t> frames;
    CVTile* tile = Tile(id);
    for (int column = 0; tile && column < tile->GetColumns(); ++column) frames.push_back(tile->GetFrameAt(row, column));
    return frames;
  }
  // The script's first line is the error, and it failed; or it printed
  // nothing and ran through.
  void ExpectOutcome(const std::vector<std::string>& lines, const char* error) {
    if (error) {
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines[0], error);
      EXPECT_EQ(result, 0);
    } else {
      EXPECT_TRUE(lines.empty()) << printed;
      EXPECT_EQ(result, 1);
    }
  }
  // DATA2 of the game directory, for files the commands read.
  void UseDataSet2() {
    // An existing directory is no error, so the call may be repeated for each row of a table.
    std::filesystem::create_directory("DATA2");
    // The number is a field of the game, so this must follow Fresh, which replaces the game.
    game->dataSet = 2;
  }

  CVPIList* vtiles = nullptr;
  CVPIList* vframes = nullptr;
  CMVDisplay firstPerson;
};

using Types = std::vector<uint16_t>;

struct FrameCase {
  const char* script;
  Types frame700;  // the slot types of frame 700 afterwards; empty: no frame 700
  const char* error;  // the first line printed, or null for none
};

TEST_F(VectorCommandsTest, FramesAreMadeFilledAndRefused) {
  // A new frame has one slot unless -ECOUNT says otherwise, and each entity option fills the next
  // empty slot in order. CreateVFrame reads its options before it adds the frame, so a refused one
  // leaves no frame 700. EditVFrame works on the frame itself: a fourth entity finds three slots
  // full, and the first three stay. The largest count is 65535, so 65536 is the first one refused.
  const FrameCase cases[] = {
      {"1 CreateVFrame 700 -ECOUNT 3\n", {0, 0, 0}, nullptr},
      {"1 CreateVFrame 700\n", {0}, nullptr},
      {"1 CreateVFrame 700 -ECOUNT 3\n2 EditVFrame 700 -ECOLOR 255 0 0 -EBOX 10 10 50 50 -ELINE 0 0 63 31\n",
       {kVFColor, kVFBox, kVFLine}, nullptr},
      {"1 CreateVFrame 700 -ECOUNT 7\n2 EditVFrame 700 -FRAME 10 -EREV 1 0 0 1 -EVFILL 1 2 3 4 -EHFILL 4 3 2 1\n",
       {kVFFrame, kVFRev, kVFVFill, kVFHFill, 0, 0, 0}, nullptr},
      // A full frame keeps what the options before the failing one added.
      {"1 CreateVFrame 700 -ECOUNT 3\n2 EditVFrame 700 -ECOLOR 255 0 0 -EBOX 10 10 50 50 -ELINE 0 0 63 31 "
       "-ELINE 1 1 2 2\n",
       {kVFColor, kVFBox, kVFLine}, "SCRIPT ERROR (EditVFrame -ELINE): Could not add to frame"},
      {"1 CreateVFrame 700 -ECOUNT 2\n2 EditVFrame 700 -EBOX 1 2 3\n", {0, 0},
       "SCRIPT ERROR (EditVFrame -EBOX): Argument underrun"},
      {"1 CreateVFrame 700\n2 EditVFrame 700 -WIDEN 3\n", {0}, "SCRIPT ERROR (EditVFrame): Invalid option: -WIDEN"},
      {"1 EditVFrame 700 -ECOLOR 1 2 3\n", {}, "SCRIPT ERROR (CreateVFrame): Could not get frame 700"},
      {"1 CreateVFrame 700\n2 EditVFrame 700 -ILOAD pic.til\n", {0},
       "SCRIPT ERROR (EditVFrame -ILOAD): Could not get image number 1 for frame 700"},
      {"1 CreateVFrame 700\n2 EditVFrame 700 -GETIMAGE 2\n", {0},
       "SCRIPT ERROR (EditVFrame -GETIMAGE): Could not get image number 2 for frame 700"},
      {"1 CreateVFrame 700\n2 EditVFrame 700 -SETIGREY\n", {0},
       "SCRIPT ERROR (EditVFrame -SETIGREY): Could not get image number 1 for frame 700"},
      {"1 CreateVFrame 700 -COPY 699\n", {}, "SCRIPT ERROR (CreateVFrame): Could not get copy frame 699"},
      {"1 CreateVFrame 700 -ECOUNT\n", {}, "SCRIPT ERROR (CreateVFrame -ECOUNT): Argument underrun"},
      // The count a set file can hold, and no more.
      {"1 CreateVFrame 700 -ECOUNT 2000000000\n", {},
       "SCRIPT ERROR (CreateVFrame): Entity count 2000000000 too large (at most 65535)"},
      {"1 CreateVFrame 700 -ECOUNT 65536\n", {}, "SCRIPT ERROR (CreateVFrame): Entity count 65536 too large (at most 65535)"},
      {"1 CreateVFrame 700 -BIG\n", {}, "SCRIPT ERROR (CreateVFrame): Invalid option: -BIG"},
      {"1 CreateVFrame 700 -REPLACE\n", {}, "SCRIPT ERROR (CreateVFrame): Could not find replace frame 700"},
      {"1 CreateVFrame\n", {}, "SCRIPT ERROR (CreateVFrame): Argument underrun"},
      {"1 EditVFrame\n", {}, "SCRIPT ERROR (EditVFrame): Argument underrun"},
      {"1 DeleteVFrame\n", {}, "SCRIPT ERROR (DeleteVFrame): Argument underrun"},
      {"1 DeleteVFrame 700\n", {}, "SCRIPT ERROR (DeleteVFrame): Could not delete ID 700"},
      {"1 DeleteVFrame 0\n", {}, "SCRIPT ERROR (DeleteVFrame): Could not delete ID 0"},
      {"1 CreateVFrame 700\n2 DeleteVFrame 700\n", {}, nullptr},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.script);
    const std::vector<std::string> lines = RunOn(c.script);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(SlotTypes(700), c.frame700);
    ExpectOutcome(lines, c.error);
  }
}

TEST_F(VectorCommandsTest, EditedEntitiesHoldTheirValues) {
  RunOn("1 CreateVFrame 700 -ECOUNT 4\n2 EditVFrame 700 -ECOLOR 255 128 7 -EBOX 10 -10 50 50 -FRAME 11 "
        "-EREV 0 5 0 1\n");
  ASSERT_EQ(result, 1) << printed;
  VFrame* frame = Frame(700);
  ASSERT_NE(frame, nullptr);
  const auto* colour = static_cast<const CVFColor*>(frame->GetAt(1));
  EXPECT_EQ(colour->red, 255);
  EXPECT_EQ(colour->green, 128);
  EXPECT_EQ(colour->blue, 7);
  const auto* box = static_cast<const CVFBox*>(frame->GetAt(2));
  EXPECT_EQ(box->y1, -10);
  EXPECT_EQ(box->x2, 50);
  EXPECT_EQ(*static_cast<const uint16_t*>(frame->GetAt(3)), 11);
  // The option gives 0 5 0 1, and the second and fourth values set the two Y flags. A value other
  // than 0 counts as set, so 5 does the same as 1.
  EXPECT_EQ(*static_cast<const uint8_t*>(frame->GetAt(4)), kVFRevY1 | kVFRevY2);
}

TEST_F(VectorCommandsTest, CopyAndReplaceAndTheirRevert) {
  RunOn("1 CreateVFrame 701 -COPY 10 -ECOUNT 1\n");
  ASSERT_EQ(result, 1) << printed;
  ASSERT_NE(Frame(701), nullptr);
  // -ECOUNT is not used with -COPY: the copy has every entity of frame 10.
  EXPECT_EQ(SlotTypes(701), SlotTypes(10));
  // Different addresses show that the copy has entities of its own, so editing it does not change
  // those of frame 10.
  EXPECT_NE(Frame(701)->GetAt(2), Frame(10)->GetAt(2));

  // A replacement stands under the ID until the revert list puts the old
  // frame back; an added frame goes.
  VFrame* old = Frame(10);
  Run("1 CreateVFrame 10 -ECOUNT 2 -REPLACE\n");
  ASSERT_EQ(result, 1) << printed;
  EXPECT_NE(Frame(10), old);
  EXPECT_EQ(SlotTypes(10), (Types{0, 0}));
  ASSERT_NE(game->tcRevList, nullptr);
  // After the seven the Vale's start script made for its item tiles
  // (script127.dat).
  EXPECT_EQ(game->tcRevList->CountUsed(), kValeItemEntries + 2);
  // The list is passed by address because undoing it also clears the game's pointer, which the
  // last check of this test relies on. Of the nine entries, one removes the added 701 and one puts
  // back the old frame 10.
  ASSERT_EQ(CGProcessTCRevList(&game->tcRevList, game->TCRevParams(), 1), 1);
  // The same pointer, not merely an equal frame: the replaced frame was kept for the undo.
  EXPECT_EQ(Frame(10), old);
  EXPECT_EQ(Frame(701), nullptr);

  // -NOREV keeps the change and records nothing.
  Run("1 CreateVFrame 10 -ECOUNT 2 -REPLACE -NOREV\n2 CreateVFrame 702 -NOREV\n");
  ASSERT_EQ(result, 1) << printed;
  EXPECT_EQ(SlotTypes(10), (Types{0, 0}));
  EXPECT_NE(Frame(702), nullptr);
  EXPECT_EQ(game->tcRevList, nullptr);
}

TEST_F(VectorCommandsTest, LoadFillsTheNewFrameFromAFile) {
  ASSERT_NO_FATAL_FAILURE(Fresh());
  UseDataSet2();
  ASSERT_NO_FATAL_FAILURE(WriteBytes("DATA2/ring.vf", "COLOR 1 2 3\nLINE 0 0 10 10\n"));
  Run("1 CreateVFrame 700 -ECOUNT 3 -LOAD ring.vf\n");
  ASSERT_EQ(result, 1) << printed;
  EXPECT_EQ(SlotTypes(700), (Types{kVFColor, kVFLine, 0}));

  // One slot too few: the file fails and no frame 700 is added.
  printed.clear();
  Run("1 CreateVFrame 703 -ECOUNT 1 -LOAD ring.vf\n");
  const std::vector<std::string> lines = script_test::Lines(printed);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "ERROR (LoadCreateVFrameSet): Failed");
  EXPECT_EQ(lines[1], "SCRIPT ERROR (CreateVFrame): Could not load DATA2\\ring.vf");
  EXPECT_EQ(Frame(703), nullptr);
  printed.clear();
  Run("1 CreateVFrame 704 -LOAD none.vf\n");
  EXPECT_EQ(script_test::Lines(printed)[0], "SCRIPT ERROR (CreateVFrame): Could not load DATA2\\none.vf");

  // F: lines of the file make frames of its own, dropped after the load: the
  // game's set keeps every frame it had, however many the file makes.
  ASSERT_EQ(CGProcessTCRevList(&game->tcRevList, game->TCRevParams(), 1), 1);
  // Remembers each slot's ID with the address of its frame, so the later checks catch a frame that
  // was replaced by an equal one as well as one that is gone.
  std::vector<std::pair<int16_t, void*>> before;
  for (int slot = 0; slot < vframes->GetSize(); ++slot) before.emplace_back(vframes->GetIDAt(slot), vframes->GetAt(slot));
  std::string many = "COLOR 1 2 3\n";
  // The file makes more than twice as many frames as the game's set has slots, numbered from 900.
  // For a set of 100 slots that is 203 frames, more than its free slots could take.
  for (int i = 0; i < 2 * vframes->GetSize() + 3; ++i) many += "F: " + std::to_string(900 + i) + " 1\nCOLOR 4 5 6\n";
  ASSERT_NO_FATAL_FAILURE(WriteBytes("DATA2/many.vf", many));
  printed.clear();
  Run("1 CreateVFrame 705 -ECOUNT 1 -LOAD many.vf\n");
  ASSERT_EQ(result, 1) << printed;
  EXPECT_EQ(SlotTypes(705), (Types{kVFColor}));
  EXPECT_EQ(Frame(900), nullptr);
  for (const auto& [id, held] : before) {
    SCOPED_TRACE(id);
    // ID 0 marks a slot with no frame to look up.
    if (id != 0) {
      EXPECT_EQ(Frame(static_cast<uint16_t>(id)), held);
    }
  }
  ASSERT_EQ(CGProcessTCRevList(&game->tcRevList, game->TCRevParams(), 1), 1);
  EXPECT_EQ(Frame(705), nullptr);
  for (const auto& [id, held] : before)
    if (id != 0) {
      EXPECT_EQ(Frame(static_cast<uint16_t>(id)), held);
    }
}

// A 2 x 2 picture of the given cells, written as DATA2\<name>.
void WritePicture(const std::string& name, const std::vector<std::array<int, 3>>& colours) {
  CBArray picture;
  ASSERT_EQ(picture.Create(2, 2, kPictureBytesPerPixel), 1);
  // Cells go row by row: entry 2 has column 2 % 2 = 0 and row 2 / 2 = 1. More than four colours
  // would run off the picture.
  for (size_t i = 0; i < colours.size(); ++i) {
    unsigned char cell[4];
    MakeRGBCell(cell, colours[i][0], colours[i][1], colours[i][2]);
    ASSERT_EQ(picture.SetCell(cell, static_cast<int>(i % 2), static_cast<int>(i / 2)), 1);
  }
  ASSERT_EQ(picture.Save(("DATA2/" + name).c_str()), 1);
}

struct ImageCase {
  const char* options;  // EditVFrame options after -GETIMAGE 2
  std::array<int, 3> expected[4];  // red, green, blue of the four cells
};

TEST_F(VectorCommandsTest, ImagesAreRecoloured) {
  // The second picture starts as black, (250, 150, 200), (1, 0, 0) and grey 200. Multiplying by
  // 0.5 gives 125, 75, 100 and takes 1 down to 0. Adding 10 to the red 250 stops at 255. For grey,
  // (250 + 150 + 200) / 3 is 200 and (1 + 0 + 0) / 3 rounds to 0. -REPICOLOR changes the cell that
  // equals its colour to the one set by -COLOR.
  const ImageCase cases[] = {
      // Transparent black stays while transparency is on; -TRANSP 0 lets it change.
      {"-ADJICOLORS M 0.5 0.5 0.5", {{0, 0, 0}, {125, 75, 100}, {0, 0, 0}, {100, 100, 100}}},
      {"-ADJICOLORS A 10 0 0", {{0, 0, 0}, {255, 150, 200}, {11, 0, 0}, {210, 200, 200}}},
      {"-TRANSP 0 -ADJICOLORS A 10 0 0", {{10, 0, 0}, {255, 150, 200}, {11, 0, 0}, {210, 200, 200}}},
      // A minimum colour clamps each channel from below.
      {"-MINCOLOR 20 20 20 -ADJICOLORS M 0.5 0.5 0.5", {{0, 0, 0}, {125, 75, 100}, {20, 20, 20}, {100, 100, 100}}},
      // Grey: black stays, a mean that rounds to the key 0 becomes 1.
      {"-SETIGREY", {{0, 0, 0}, {200, 200, 200}, {1, 1, 1}, {200, 200, 200}}},
      {"-TCOLOR 255 0 255 -SETIGREY", {{0, 0, 0}, {200, 200, 200}, {1, 1, 1}, {200, 200, 200}}},
      // The key 200: grey 200 stays, a mean of 200 is raised to 201.
      {"-TCOLOR 200 200 200 -SETIGREY", {{0, 0, 0}, {201, 201, 201}, {0, 0, 0}, {200, 200, 200}}},
      {"-COLOR 9 8 7 -REPICOLOR 200 200 200", {{0, 0, 0}, {250, 150, 200}, {1, 0, 0}, {9, 8, 7}}},
  };
  for (const ImageCase& c : cases) {
    SCOPED_TRACE(c.options);
    ASSERT_NO_FATAL_FAILURE(Fresh());
    UseDataSet2();
    ASSERT_NO_FATAL_FAILURE(WritePicture("one.til", {{5, 5, 5}, {5, 5, 5}, {5, 5, 5}, {5, 5, 5}}));
    ASSERT_NO_FATAL_FAILURE(WritePicture("two.til", {{0, 0, 0}, {250, 150, 200}, {1, 0, 0}, {200, 200, 200}}));
    ASSERT_NO_FATAL_FAILURE(WriteBytes("DATA2/pics.vf", "IMAGE one.til\nIMAGE two.til\n"));
    printed.clear();
    // -GETIMAGE 2 makes the second image current, so the options have to follow it to act on that
    // one.
    Run(std::string("1 CreateVFrame 700 -ECOUNT 2 -LOAD pics.vf\n2 EditVFrame 700 -GETIMAGE 2 ") + c.options + "\n");
    ASSERT_EQ(result, 1) << printed;
    CBArray* image = GetVFImage(Frame(700), 2);
    ASSERT_NE(image, nullptr);
    for (int i = 0; i < 4; ++i) {
      unsigned char cell[4];
      ASSERT_EQ(image->GetCell(cell, i % 2, i / 2), 1);
      int red, green, blue;
      // Splitting the cell with the counterpart of MakeRGBCell keeps the comparison free of the
      // byte order in the picture.
      SplitRGBCell(cell, &red, &green, &blue);
      EXPECT_EQ((std::array<int, 3>{red, green, blue}), c.expected[i]) << "cell " << i;
    }
    // The first image is never touched.
    unsigned char first[4];
    ASSERT_EQ(GetVFImage(Frame(700), 1)->GetCell(first, 0, 0), 1);
    EXPECT_EQ(first[0], 5);
  }
}

TEST_F(VectorCommandsTest, ILoadPutsAPictureInTheCurrentImage) {
  ASSERT_NO_FATAL_FAILURE(Fresh());
  UseDataSet2();
  ASSERT_NO_FATAL_FAILURE(WritePicture("one.til", {{5, 5, 5}, {5, 5, 5}, {5, 5, 5}, {5, 5, 5}}));
  CBArray wide;
  ASSERT_EQ(wide.Create(3, 1, kPictureBytesPerPixel), 1);
  ASSERT_EQ(wide.Fill(9), 1);
  ASSERT_EQ(wide.Save("DATA2/wide.til"), 1);
  ASSERT_NO_FATAL_FAILURE(WriteBytes("DATA2/pic.vf", "IMAGE one.til\n"));
  // Without -GETIMAGE the current image is number 1. The picture loaded is 3 x 1 and the old one 2
  // x 2, so the size shows that the image was exchanged rather than painted over.
  Run("1 CreateVFrame 700 -LOAD pic.vf\n2 EditVFrame 700 -ILOAD wide.til\n");
  ASSERT_EQ(result, 1) << printed;
  int width = 0, height = 0;
  GetVFImage(Frame(700), 1)->GetSize(&width, &height, nullptr);
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 1);
  printed.clear();
  Run("1 EditVFrame 700 -ILOAD gone.til\n");
  EXPECT_EQ(script_test::Lines(printed)[0], "SCRIPT ERROR (EditVFrame -ILOAD): Could not load DATA2\\gone.til");
}

TEST_F(VectorCommandsTest, ReplacedColourEntities) {
  // -REPCOLOR changes each colour entity equal to 1 2 3 to the colour that -COLOR set before it.
  // Slots 1 and 3 become 70 80 90, and slot 2 keeps 4 5 6.
  RunOn("1 CreateVFrame 700 -ECOUNT 3\n2 EditVFrame 700 -ECOLOR 1 2 3 -ECOLOR 4 5 6 -ECOLOR 1 2 3 "
        "-COLOR 70 80 90 -REPCOLOR 1 2 3\n");
  ASSERT_EQ(result, 1) << printed;
  const auto colour = [&](int position) { return *static_cast<const CVFColor*>(Frame(700)->GetAt(position)); };
  EXPECT_EQ(colour(1).red, 70);
  EXPECT_EQ(colour(2).red, 4);
  EXPECT_EQ(colour(3).blue, 90);
}

// The tile looked at need not be the first one made: the rows that copy make 50 and examine 51. An
// absent tile gives no rows, while a new one has at least {0}.
struct TileCase {
  const char* script;
  uint16_t tile;
  std::vector<Types> rows;  // the tile's frame table; empty: no such tile
  const char* error;
};

// Unknown options, a missing copy and a bad size are found before the tile is in the set, so none
// is left. The frame and condition options act on the tile already there, and their failure does
// not take it out again.
TEST_F(VectorCommandsTest, TilesAreMadeFilledAndRefused) {
  // -FPCOUNT gives the rows and -FCOUNT the columns, both 1 by default. -FRAMES repeats its last
  // frame to the end of the row, so 11 12 in three columns becomes 11 12 12. The columns a copy
  // adds stay 0. The product is limited to 65535: 256 x 256 is 65536 and refused, and 60000 x
  // 60000 passes the range of a signed 32-bit int, so the check needs a wider type.
  const TileCase cases[] = {
      {"1 CreateVTile 50 -FPCOUNT 4 -FCOUNT 3 -FRAMES 0 11 12 -FRAMES 1 20\n", 50,
       {{11, 12, 12}, {20, 20, 20}, {0, 0, 0}, {0, 0, 0}}, nullptr},
      {"1 CreateVTile 50 -FPCOUNT 2 -FCOUNT 2 -FRAME 1 0 7\n", 50, {{0, 0}, {7, 0}}, nullptr},
      {"1 CreateVTile 50 -FPCOUNT 2 -FCOUNT 3 -FRAMES 1 11 -NAME arch\n2 CreateVTile 51 -COPY 50 -FCOUNT 5\n", 51,
       {{0, 0, 0, 0, 0}, {11, 11, 11, 0, 0}}, nullptr},
      // A row with no frame listed has nothing to be filled with.
      {"1 CreateVTile 50 -FPCOUNT 2 -FRAMES 0 -NAME arch\n", 50, {{0}, {0}},
       "SCRIPT ERROR (CreateVTile -FRAMES): Argument underrun"},
      {"1 CreateVTile 50 -FRAMES 0\n", 50, {{0}}, "SCRIPT ERROR (CreateVTile -FRAMES): Argument underrun"},
      {"1 CreateVTile 50 -FRAMES 3 11\n", 50, {{0}}, "SCRIPT ERROR (CreateVTile -FRAMES): Could not add frame 11 to tile 50"},
      {"1 CreateVTile 50 -FRAME 0 4 11\n", 50, {{0}}, "SCRIPT ERROR (CreateVTile -FRAME): Could not add frame 11 to tile 50"},
      {"1 CreateVTile 50 -FRAME 0 0\n", 50, {{0}}, "SCRIPT ERROR (CreateVTile -FRAME): Argument underrun"},
      {"1 CreateVTile 50 -FPCOUNT -1\n", 50, {}, "SCRIPT ERROR (CreateTile): Could not init tile"},
      // The frame table holds what a set file can count, and no more.
      {"1 CreateVTile 60 -FPCOUNT 60000 -FCOUNT 60000\n", 60, {},
       "SCRIPT ERROR (CreateVTile): Frame table of 60000 x 60000 too large (at most 65535 frames)"},
      {"1 CreateVTile 60 -FPCOUNT 256 -FCOUNT 256\n", 60, {},
       "SCRIPT ERROR (CreateVTile): Frame table of 256 x 256 too large (at most 65535 frames)"},
      {"1 CreateVTile 50\n2 CreateVTile 51 -COPY 50 -FCOUNT 65536\n", 51, {},
       "SCRIPT ERROR (CreateVTile): Frame table of 1 x 65536 too large (at most 65535 frames)"},
      {"1 CreateVTile 50 -WIDE\n", 50, {}, "SCRIPT ERROR (CreateVTile): Invalid option: -WIDE"},
      {"1 CreateVTile 50 -COPY 49\n", 50, {}, "SCRIPT ERROR (CreateVTile): Could not get copy tile 49"},
      {"1 CreateVTile 50 -REPLACE\n", 50, {}, "SCRIPT ERROR (CreateVTile): Could not find replace tile 50"},
      {"1 CreateVTile 50 -CONDF\n", 50, {{0}}, "SCRIPT ERROR (CreateVTile -CONDEFAULT): Argument underrun"},
      {"1 CreateVTile 50 -CONDF NEAR\n", 50, {{0}}, "SCRIPT ERROR (CreateVTile -CONDF): Invalid type: NEAR"},
      {"1 CreateVTile 50 -CONDIR 0 1 N\n", 50, {{0}}, "SCRIPT ERROR (CreateVTile -CONDIR): Could not get condition 0"},
      {"1 CreateVTile 50 -CONARRAY 1 -CONDIR 0 1 Q\n", 50, {{0}}, "SCRIPT ERROR (CreateVTile -CONDIR): Invalid dir: Q"},
      {"1 CreateVTile\n", 50, {}, "SCRIPT ERROR (CreateVTile): Argument underrun"},
      {"1 DeleteVTile 50\n", 50, {}, "SCRIPT ERROR (DeleteVTile): Could not delete ID 50"},
      {"1 DeleteVTile\n", 50, {}, "SCRIPT ERROR (DeleteVTile): Argument underrun"},
      {"1 CreateVTile 50\n2 DeleteVTile 50\n", 50, {}, nullptr},
  };
  for (const TileCase& c : cases) {
    SCOPED_TRACE(c.script);
    const std::vector<std::string> lines = RunOn(c.script);
    ASSERT_FALSE(HasFatalFailure());
    std::vector<Types> rows;
    if (CVTile* tile = Tile(c.tile))
      for (int row = 0; row < tile->GetRows(); ++row) rows.push_back(Row(c.tile, row));
    EXPECT_EQ(rows, c.rows);
    ExpectOutcome(lines, c.error);
  }
}

TEST_F(VectorCommandsTest, TileValuesAndConditions) {
  // -CONARRAY makes the conditions that -CONDIR then fills by index, so it has to come first.
  // -CONDIR 0 3 N S sets condition 0 to row 3 and joins both facings in one mask.
  RunOn("1 CreateVTile 50 -NAME arch -VIEW BLOCKED -TERRAIN BLOCKED -GID 9 -CONDF POS "
        "-CONARRAY 2 -CONDIR 0 3 N S -CONDIR 1 2 E\n");
  ASSERT_EQ(result, 1) << printed;
  CVTile* tile = Tile(50);
  ASSERT_NE(tile, nullptr);
  EXPECT_STREQ(tile->GetName(), "arch");
  // BLOCKED is stored differently by its two options: 2 for -VIEW, 1 for -TERRAIN.
  EXPECT_EQ(tile->blockState, 2);
  EXPECT_EQ(tile->terrain, 1);
  EXPECT_EQ(tile->value, 9);
  EXPECT_EQ(tile->condDefault, kVTDefaultPos);
  ASSERT_EQ(tile->GetCondCount(), 2);
  EXPECT_EQ(tile->GetCond(0)->row, 3);
  EXPECT_EQ(tile->GetCond(0)->facingMask, kVTFaceN | kVTFaceS);
  EXPECT_EQ(tile->GetCond(1)->row, 2);
  EXPECT_EQ(tile->GetCond(1)->facingMask, kVTFaceE);

  // The copy takes the values and the conditions.
  Run("1 CreateVTile 51 -COPY 50\n");
  ASSERT_EQ(result, 1) << printed;
  ASSERT_NE(Tile(51), nullptr);
  EXPECT_STREQ(Tile(51)->GetName(), "arch");
  EXPECT_EQ(Tile(51)->GetCond(0)->facingMask, kVTFaceN | kVTFaceS);
}

TEST_F(VectorCommandsTest, ReplacedTileComesBackWithTheRevertList) {
  ASSERT_NO_FATAL_FAILURE(Fresh());
  CVTile* wall = Tile(19);
  ASSERT_NE(wall, nullptr);
  Run("1 CreateVTile 19 -REPLACE -NAME plain\n2 CreateVTile 60\n");
  ASSERT_EQ(result, 1) << printed;
  EXPECT_NE(Tile(19), wall);
  EXPECT_STREQ(Tile(19)->GetName(), "plain");
  ASSERT_EQ(CGProcessTCRevList(&game->tcRevList, game->TCRevParams(), 1), 1);
  EXPECT_EQ(Tile(19), wall);
  EXPECT_EQ(Tile(60), nullptr);

  // A failure in the second pass leaves the tile in the set with its entry.
  printed.clear();
  Run("1 CreateVTile 61 -FRAMES 9 1\n");
  EXPECT_EQ(result, 0);
  EXPECT_NE(Tile(61), nullptr);
  ASSERT_NE(game->tcRevList, nullptr);
  // The revert above removed the earlier entries, so the one left belongs to tile 61.
  EXPECT_EQ(game->tcRevList->CountUsed(), 1);
}

TEST_F(VectorCommandsTest, DemoMossMakesTheWallsAheadGlowUntilTheRevert) {
  ASSERT_NO_FATAL_FAILURE(Fresh());
  CVTile* wall = Tile(19);
  ASSERT_NE(wall, nullptr);
  // A script from the demo data is run by its ID instead of through Run, so its output is captured
  // and joined to printed here.
  printed += CaptureOutput([&] { EXPECT_EQ(RunScriptByID(game, 110, kScriptTypeTrigger), 1); });
  EXPECT_EQ(script_test::Lines(printed),
            (std::vector<std::string>{"Pale moss glows on the stone here: the walls ahead shine green."}));
  EXPECT_EQ(SlotTypes(700), (Types{kVFFrame, kVFColor, kVFBox}));
  // The replaced tile can still be read, because the revert list holds it until the undo, and the
  // checks below compare the new tile with it. Row 0 now starts with frame 700, while the row
  // count and the start of row 1 still match.
  ASSERT_NE(Tile(19), wall);
  EXPECT_EQ(Tile(19)->GetFrameAt(0, 0), 700);
  EXPECT_EQ(Tile(19)->GetRows(), wall->GetRows());
  EXPECT_EQ(Tile(19)->GetFrameAt(1, 0), wall->GetFrameAt(1, 0));
  ASSERT_EQ(CGProcessTCRevList(&game->tcRevList, game->TCRevParams(), 1), 1);
  EXPECT_EQ(Tile(19), wall);
  EXPECT_EQ(Frame(700), nullptr);
}

}  // namespace
