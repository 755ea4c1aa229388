// Trigger lists of the data set and the trigger saves of the running game.
#include "gamedata/maps/trigger_list.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/save_files_support.h"

namespace {

// Gives each test a fresh map of 40 by 30 cells and a way to load a trigger list from text. The
// list and the map belong together: loading fills the list's slots and also writes trigger IDs
// into the cells of qmap_, so tests check both.
class TriggerListTest : public SaveFilesTest {
 protected:
  void SetUp() override {
    SaveFilesTest::SetUp();
    ASSERT_EQ(qmap_.Create(40, 30, 16), 1);
  }
  // The 1 and 2 passed to the loader pick DATA1/triglist2.dat, so the name written here and the
  // call must change together. The caller frees the returned list with FreeTriggerList. Without a
  // zones pointer a ZLIST: line cannot be served and gives a message.
  CVPIList* Load(const std::string& text, CVPList** zones = nullptr) {
    Write("DATA1/triglist2.dat", text);
    return LoadTriggerListFile(1, 2, &qmap_, zones);
  }
  CGTrigger* At(CVPIList* list, int slot) { return static_cast<CGTrigger*>(list->GetAt(slot)); }

  CGQMap qmap_;
};

TEST_F(TriggerListTest, IncludesStayInsideTheDataSet) {
  // This file exists and holds a valid trigger, so the refusal below must come from the name and
  // not from a file that cannot be found.
  Write("outside.dat", "T: 0 0 0\nP: 1 1\n");
  ::testing::internal::CaptureStdout();
  CVPIList* list = Load("LIST: 4\nT: 0 0 0\nINCLUDE: ..\\outside.dat\nP: 2 2\n");
  std::string output = ::testing::internal::GetCapturedStdout();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(qmap_.GetTrigger(1, 1), 0);
  // After the refused INCLUDE: the trigger before it is still the current one, so P: 2 2 goes to
  // trigger 1 and the load carries on.
  EXPECT_EQ(qmap_.GetTrigger(2, 2), 1);
  EXPECT_EQ(output, "ERROR (Include): Invalid include name: ..\\outside.dat\n");
  FreeTriggerList(list);
}

TEST_F(TriggerListTest, TriggersCellsScriptsAndZones) {
  // The second number on the first T: line is 12, which makes the loader fetch this file as that
  // trigger's script.
  Write("DATA1/script12.dat", "SCRIPT: 1\n1 NOOP\nEND\n");
  Write("DATA1/more.dat", "T: 0 0 0\nP: 1 1\n");
  CVPList* zones = nullptr;
  CVPIList* list = Load(
      "KESTRELVAN1987 DATA V1\n"
      "LIST: 6\n"
      "ZLIST: 3\n"
      "T: 0 12 1\n"
      "P: 4 5\n"
      "REDRAW: 0\nSFLAG: 7\nTCAP: WATER\nNPCTERRAIN: 1002\nNODARK\nIMMEDIATE\n"
      "T: 0 0 0\n"
      "P: 4 5 6 7\n"
      "SCRIPT: 2\n"
      "1 NOOP\n"
      "END\n"  // ends the script, not the list
      "ZONE: ALL\n"
      "REMOVE\nNOINCAP\nMOVEONLY\n"
      "# a comment\n"
      "T: 10 0 0\nDONE\nZONE: 1 2 3 4\n"
      "AUTOID: 20\n"
      "T: 0 0 0\n"
      "INCLUDE: more.dat\n"
      "T: 0 0 0\n"
      "END\n"
      "T: 0 0 0\n",
      &zones);
  ASSERT_NE(list, nullptr);
  ASSERT_NE(zones, nullptr);
  // ID 0 on a T: line asks for the next free number, which gives 1 and 2, while 10 is taken as
  // written. AUTOID: 20 restarts the count, so the next trigger is 20, the included one 21 and the
  // last 22. The T: after END must not be read: the six slots are full and a seventh trigger would
  // fail the load.
  const int16_t ids[] = {1, 2, 10, 20, 21, 22};
  for (int slot = 0; slot < 6; ++slot) EXPECT_EQ(list->GetIDAt(slot), ids[slot]) << slot;
  CGTrigger* first = At(list, 0);
  EXPECT_NE(first->script, nullptr);
  // The third number on the T: line, here 1, sets kTriggerOnce, and the IMMEDIATE line adds its
  // own bit.
  EXPECT_EQ(first->flags, kTriggerOnce | kTriggerImmediate);
  EXPECT_EQ(first->redraw, 0);
  EXPECT_EQ(first->sflag, 7);
  EXPECT_EQ(first->terrainCap, 6);
  EXPECT_EQ(first->npcTerrain, 1002);
  // NODARK goes into darkFlags, so it does not show up in the flags compared above.
  EXPECT_EQ(first->darkFlags, kTriggerNoDark);
  EXPECT_NE(At(list, 1)->script, nullptr);
  EXPECT_EQ(At(list, 1)->flags, kTriggerRemove | kTriggerNoIncap | kTriggerMoveOnly);
  // Without a REDRAW: line the field is 1, so the 0 in the first trigger comes from its REDRAW: 0.
  EXPECT_EQ(At(list, 1)->redraw, 1);
  // The T: line of trigger 10 ends in 0, so DONE alone sets both the once bit and the fired bit.
  EXPECT_EQ(At(list, 2)->flags, kTriggerOnce | kTriggerFired);
  // P: 4 5 then P: 4 5 6 7 (the second trigger overwrites the first's cell).
  EXPECT_EQ(qmap_.GetTrigger(4, 5), 2);
  // The four numbers of a P: line are two corners, both included: 4 5 6 7 covers x 4 to 6 and y 5
  // to 7. Cell 6 7 is therefore the last one inside and 7 7 the first one outside.
  EXPECT_EQ(qmap_.GetTrigger(6, 7), 2);
  EXPECT_EQ(qmap_.GetTrigger(7, 7), 0);
  EXPECT_EQ(qmap_.GetTrigger(1, 1), 21);  // from the included file
  const auto* all = static_cast<const CGZoneTrigger*>(zones->GetAt(0));
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->x1, 0);
  EXPECT_EQ(all->y1, 0);
  // ZONE: ALL takes its far corner from the map size, less one: 40 by 30 gives 39 and 29.
  EXPECT_EQ(all->x2, 39);
  EXPECT_EQ(all->y2, 29);
  EXPECT_EQ(all->triggerID, 2);
  const auto* box = static_cast<const CGZoneTrigger*>(zones->GetAt(1));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->x2, 3);
  EXPECT_EQ(box->triggerID, 10);
  FreeTriggerList(list);
  // The zone list is handed out separately and needs its own free call after the trigger list's.
  FreeZoneTriggerList(zones);
}

TEST_F(TriggerListTest, MessagesThatDoNotStopTheLoad) {
  testing::internal::CaptureStdout();
  // The first lines come before LIST: on purpose. The script there has no trigger to go to but
  // must still be read through its own END, since a bare END would end the list before LIST: is
  // reached.
  CVPIList* list = Load(
      "T: 1 0 0\n"
      "ONCE\n"
      "SCRIPT: 1\n1 NOOP\nEND\n"
      "LIST: 2\n"
      "ZLIST: 2\n"
      "T: 0 99 0\n"
      "P: 3\n"
      "P: 50 1\n"
      "ZONE: 1 2\n");
  std::string shown = testing::internal::GetCapturedStdout();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetIDAt(0), 1);
  EXPECT_EQ(At(list, 0)->script, nullptr);
  // The messages follow the order of the lines: T: before any list, ONCE and SCRIPT: without a
  // trigger, ZLIST: without a zones pointer, script 99 without a file, P: with one number, x 50 on
  // a map 40 wide, and ZONE: without a zone list.
  EXPECT_EQ(shown,
            "ERROR (Trigger loader): List not created\n"
            "ERROR (Trigger loader): Trigger not created\n"
            "ERROR (Trigger loader): Trigger not created\n"
            "ERROR (Trigger loader): Missing zone trigger param\n"
            "ERROR (Trigger loader): Could not load external script 99 (trigger 1)\n"
            "ERROR (Trigger loader): Must provide x,y pair (trigger 1)\n"
            "ERROR (Trigger loader): Failed to set triggers into qmap (trigger 1)\n"
            "ERROR (Trigger loader): Zone list not created\n");
  FreeTriggerList(list);
}

TEST_F(TriggerListTest, FailuresGiveNoList) {
  testing::internal::CaptureStdout();
  // A pointer that is not null, so that the null checked after the failed load shows that the
  // loader wrote it.
  CVPList* zones = reinterpret_cast<CVPList*>(this);
  EXPECT_EQ(Load("LIST: 1\nZLIST: 1\nT: 0 0 0\nT: 0 0 0\n", &zones), nullptr);
  EXPECT_EQ(zones, nullptr);
  EXPECT_EQ(Load("LIST: x\n"), nullptr);
  // The trigger list has a slot to spare here, so it is the second ZONE: in a zone list of one
  // that fails the load.
  EXPECT_EQ(Load("LIST: 2\nZLIST: 1\nT: 0 0 0\nZONE: 1 1 1 1\nZONE: 2 2 2 2\n", &zones), nullptr);
  EXPECT_EQ(LoadTriggerListFile(1, 9, &qmap_, nullptr), nullptr);
  std::string shown = testing::internal::GetCapturedStdout();
  EXPECT_NE(shown.find("ERROR (Trigger loader): Could not add trigger ID 2\n"), std::string::npos);
  EXPECT_NE(shown.find("ERROR (Trigger loader): Could not open file \"DATA1\\triglist9.dat\"\n"), std::string::npos);
}

// A trigger ID outside 0 to 65535 is refused as written, where once -1
// became trigger 65535 and 65537 trigger 1; a script number is held to 16 bits.
TEST_F(TriggerListTest, IDsOutsideSixteenBitsAreRefusedAndScriptsHeld) {
  // The shown text is compared with the whole output, so an empty string means the load must print
  // nothing.
  struct Row {
    const char* text;
    bool loads;
    const char* shown;
  };
  // Numbers too large for their type are held at its limit instead of wrapping: the twenty-digit
  // negative ID is reported as -2147483648, and script 65537 becomes 65535 where its low 16 bits
  // would have given 1.
  const Row rows[] = {
      {"LIST: 2\nT: 65535 0 0\n", true, ""},
      {"LIST: 2\nT: 65536 0 0\n", false, "ERROR (Trigger loader): Could not add trigger ID 65536\n"},
      {"LIST: 2\nT: -1 0 0\n", false, "ERROR (Trigger loader): Could not add trigger ID -1\n"},
      {"LIST: 2\nT: -99999999999999999999 0 0\n", false,
       "ERROR (Trigger loader): Could not add trigger ID -2147483648\n"},
      {"LIST: 2\nT: 0 65537 0\n", true,
       "ERROR (Trigger loader): Could not load external script 65535 (trigger 1)\n"},  // not script 1
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    testing::internal::CaptureStdout();
    CVPIList* list = Load(row.text);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), row.shown);
    EXPECT_EQ(list != nullptr, row.loads);
    // The refused rows pass null here, so FreeTriggerList has to accept it.
    FreeTriggerList(list);
  }
}

class TriggerSaveTest : public TriggerListTest {
 protected:
  // Three triggers in four slots, so the last slot stays empty. Trigger 1 has cell 1 0, trigger 2
  // is a once trigger with REMOVE on cells 2 2 and 3 2, and trigger 3 starts out fired through
  // DONE on cell 0 3.
  CVPIList* LoadExample() {
    return Load("LIST: 4\nT: 0 0 0\nP: 1 0\nT: 0 0 1\nP: 2 2 3 2\nREMOVE\nT: 0 0 0\nDONE\nP: 0 3\n");
  }
};

// TRIGGERS: gives the size of the list, 4, although only the three filled slots get a T: line with
// slot, ID and fired bit. POSITIONS: gives the map size, and each P: line is x, y and trigger ID,
// row by row from the top. Cell 3 2 is absent because the test clears it before saving.
const char* const kExampleSave =
    "KESTRELVAN1987 DATA V1\n"
    "\n"
    "TRIGGERS: 4\n"
    "T: 0 1 0\n"
    "T: 1 2 1\n"
    "REMOVE\n"
    "T: 2 3 1\n"
    "\n"
    "POSITIONS: 40 30\n"
    "P: 1 0 1\n"
    "P: 2 2 2\n"
    "P: 0 3 3\n";

TEST_F(TriggerSaveTest, WrittenExactlyAndReadBack) {
  // SaveTriggerList does not create this directory and fails when it is not there.
  MakeDir("save/Default1");
  CVPIList* list = LoadExample();
  ASSERT_NE(list, nullptr);
  At(list, 1)->flags |= kTriggerFired;
  // Trigger ID 0 clears a cell, and -1 -1 in place of a second corner limits the change to cell 3
  // 2.
  ASSERT_EQ(qmap_.SetTriggerRect(0, 3, 2, -1, -1), 1);  // removed from one cell in play
  ASSERT_EQ(SaveTriggerList(1, 2, list, &qmap_), 1);
  EXPECT_EQ(ReadBytes("save/Default1/trigsave2.dat"), kExampleSave);
  FreeTriggerList(list);

  // A fresh list from the data set takes the saved state, the removed cell included.
  list = LoadExample();
  ASSERT_NE(list, nullptr);
  // The data set has put trigger 2 back on this cell, so loading the save must also clear cells
  // that it does not mention, not just set those it lists.
  EXPECT_EQ(qmap_.GetTrigger(3, 2), 2);
  EXPECT_EQ(LoadSavedTriggerList(1, 2, list, &qmap_), 1);
  EXPECT_EQ(qmap_.GetTrigger(3, 2), 0);
  EXPECT_EQ(qmap_.GetTrigger(2, 2), 2);
  EXPECT_EQ(At(list, 1)->flags & (kTriggerFired | kTriggerRemove), kTriggerFired | kTriggerRemove);
  EXPECT_EQ(At(list, 0)->flags, 0);
  // Saving again right after the load must give the same bytes, which shows that nothing was lost
  // on the way in.
  ASSERT_EQ(SaveTriggerList(1, 2, list, &qmap_), 1);
  EXPECT_EQ(ReadBytes("save/Default1/trigsave2.dat"), kExampleSave);
  FreeTriggerList(list);
}

// A run that did not finish takes back the mark its map's leaving saved:
// the fired bit and the removed cell, written as a save of the list before
// the run would be; a save that cannot be read stays as it is.
TEST_F(TriggerSaveTest, TakenBackInTheSave) {
  MakeDir("save");
  MakeDir("save/Default1");
  CVPIList* list = LoadExample();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(SaveTriggerList(1, 2, list, &qmap_), 1);
  const std::string before = ReadBytes("save/Default1/trigsave2.dat");
  At(list, 1)->flags |= kTriggerFired;
  ASSERT_EQ(qmap_.SetTriggerRect(0, 3, 2, -1, -1), 1);
  ASSERT_EQ(SaveTriggerList(1, 2, list, &qmap_), 1);
  // If both saves were equal, the comparison after the take back would prove nothing.
  ASSERT_NE(ReadBytes("save/Default1/trigsave2.dat"), before);
  // The file must change in two places: T: 1 2 1 becomes T: 1 2 0 again, and P: 3 2 2 returns
  // right after P: 2 2 2. Since the bytes are compared, the cell has to come back in its row
  // order.
  EXPECT_EQ(TakeBackSavedTrigger(1, 2, 2, 0, 2, 3, 2), 1);
  EXPECT_EQ(ReadBytes("save/Default1/trigsave2.dat"), before);
  EXPECT_EQ(TakeBackSavedTrigger(1, 2, 9, 0, 0, 0, 0), 1);  // no such trigger: nothing to take back
  EXPECT_EQ(ReadBytes("save/Default1/trigsave2.dat"), before);
  FreeTriggerList(list);

  // The T: line lacks its fired number. The call must report 0 and leave these bytes alone instead
  // of writing back what it could read.
  Write("save/Default1/trigsave2.dat", "TRIGGERS: 4\nT: 0 1\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(TakeBackSavedTrigger(1, 2, 1, 0, 0, 0, 0), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ERROR (TakeBackSavedTrigger): Could not read file: save\\Default1\\trigsave2.dat: a damaged trigger list\n");
  EXPECT_EQ(ReadBytes("save/Default1/trigsave2.dat"), "TRIGGERS: 4\nT: 0 1\n");
}

TEST_F(TriggerSaveTest, NothingToDo) {
  CVPIList* list = LoadExample();
  // Map number 0 counts as success for both saving and loading, even though no save directory
  // exists at this point, while a null list is a failure.
  EXPECT_EQ(SaveTriggerList(1, 0, list, &qmap_), 1);
  EXPECT_EQ(SaveTriggerList(1, 2, nullptr, &qmap_), 0);
  EXPECT_EQ(LoadSavedTriggerList(1, 0, list, &qmap_), 1);
  EXPECT_EQ(LoadSavedTriggerList(1, 2, list, &qmap_), 1);  // no save yet
  EXPECT_EQ(qmap_.GetTrigger(1, 0), 1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(SaveTriggerList(1, 2, list, &qmap_), 0);  // no save directory
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ERROR (SaveTriggerList): Could not open file: save\\Default1\\trigsave2.dat: No such file or directory\n");
  FreeTriggerList(list);
}

// One damaged save, read into the four-slot list of LoadExample. The name becomes part of the
// test's name, so it has to be unique and made of letters and digits.
struct BadSave {
  const char* name;
  std::string text;
  const char* message;  // besides the closing failure line, or null
  // T: lines take effect as they are read, so a fault further down still leaves trigger 1 marked
  // as fired. This is false when the fault comes before or in its line.
  bool triggersApplied;
};

class BadTriggerSaveTest : public TriggerSaveTest, public testing::WithParamInterface<BadSave> {};

TEST_P(BadTriggerSaveTest, RefusedWithItsMessage) {
  const BadSave& c = GetParam();
  Write("save/Default1/trigsave2.dat", c.text);
  CVPIList* list = LoadExample();
  ASSERT_NE(list, nullptr);
  testing::internal::CaptureStdout();
  EXPECT_EQ(LoadSavedTriggerList(1, 2, list, &qmap_), 0);
  // The row's own message, if it has one, comes before the two closing lines that every refused
  // save prints.
  std::string expected = std::string(c.message ? c.message : "") +
                         "ERROR: Could not load the saved game: save\\Default1\\trigsave2.dat: a damaged trigger list\n"
                         "ERROR (LoadSavedTriggerList): Trigger load of save file failed\n";
  EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);
  EXPECT_EQ((At(list, 0)->flags & kTriggerFired) != 0, c.triggersApplied);
  EXPECT_EQ(qmap_.GetTrigger(1, 0), 1);  // the cells stay as the list set them
  FreeTriggerList(list);
}

// The large numbers are chosen so that wrapping would make them pass: 65537 has the low 16 bits of
// ID 1, -65534 and 65538 those of ID 2, 4294967300 would wrap to the expected size 4, and
// 4294967297 to x 1. Cell 40 0 is one step past the last column, 39.
INSTANTIATE_TEST_SUITE_P(
    Saves, BadTriggerSaveTest,
    testing::Values(
        BadSave{"SizeMismatch", "TRIGGERS: 5\nT: 0 1 1\nPOSITIONS: 40 30\n",
                "ERROR (LoadSavedTriggerList): Size 5 of saved list mismatch, 4 expected\n", false},
        BadSave{"NoPositions", "TRIGGERS: 4\nT: 0 1 1\n", nullptr, true},
        BadSave{"WrongID", "TRIGGERS: 4\nT: 0 1 1\nT: 1 7 0\nPOSITIONS: 40 30\n", nullptr, true},
        BadSave{"ShortLine", "TRIGGERS: 4\nT: 0 1\nPOSITIONS: 40 30\n", nullptr, false},
        BadSave{"RemoveFirst", "TRIGGERS: 4\nREMOVE\nPOSITIONS: 40 30\n", nullptr, false},
        BadSave{"NoTriggers", "POSITIONS: 40 30\n", nullptr, false},
        // A bad P: line anywhere in the block changes no cell.
        BadSave{"ShortPositionLine", "TRIGGERS: 4\nT: 0 1 1\nPOSITIONS: 40 30\nP: 5 5 2\nP: 1 x\n", nullptr, true},
        BadSave{"CellOffTheMap", "TRIGGERS: 4\nT: 0 1 1\nPOSITIONS: 40 30\nP: 5 5 2\nP: 40 0 1\n", nullptr, true},
        // An ID past 16 bits is no ID, even where its low bits would match;
        // a coordinate past 32 bits does not wrap back onto the map.
        BadSave{"IDPastSixteenBits", "TRIGGERS: 4\nT: 0 65537 1\nPOSITIONS: 40 30\n", nullptr, false},
        BadSave{"NegativeID", "TRIGGERS: 4\nT: 0 1 1\nT: 1 -65534 0\nPOSITIONS: 40 30\n", nullptr, true},
        BadSave{"CellIDPastSixteenBits", "TRIGGERS: 4\nT: 0 1 1\nPOSITIONS: 40 30\nP: 5 5 65538\n", nullptr, true},
        BadSave{"CountPastThirtyTwoBits", "TRIGGERS: 4294967300\nT: 0 1 1\nPOSITIONS: 40 30\n",
                "ERROR (LoadSavedTriggerList): Size 2147483647 of saved list mismatch, 4 expected\n", false},
        BadSave{"CellPastThirtyTwoBits", "TRIGGERS: 4\nT: 0 1 1\nPOSITIONS: 40 30\nP: 4294967297 0 1\n", nullptr,
                true}),
    [](const testing::TestParamInfo<BadSave>& info) { return std::string(info.param.name); });

}  // namespace
