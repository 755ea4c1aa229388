#include "world/maps/revert_list.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "display/first_person/vframe.h"
#include "display/first_person/vtile.h"
#include "display/maps/tile.h"
#include "framework/containers/array_set.h"
#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "framework/sound/sound_set.h"
#include "gamedata/definitions/definitions.h"

namespace {

template <class Body>
std::string Output(Body&& body) {
  testing::internal::CaptureStdout();
  body();
  return testing::internal::GetCapturedStdout();
}

constexpr int kFrameBytes = 4;  // 2 x 2 cells of 1 byte

void* NewCells(char fill) {
  void* cells = std::malloc(kFrameBytes);
  std::memset(cells, fill, kFrameBytes);
  return cells;
}

char CellsOf(const CBArraySet& frames, int16_t id) {
  const void* cells = frames.Get(id);
  return cells ? *static_cast<const char*>(cells) : 0;
}

int SlotOf(const CBArraySet& frames, int16_t id) {
  int slot = -1;
  frames.FindId(id, &slot);
  return slot;
}

// Every set a script may change, as the data set loaded them, freed at the end.
class RevertListTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(frames_.Init(2, 2, 1, 8, 0), 1);
    ASSERT_EQ(frames_.AddAuto(3, NewCells('3')), 1);
    ASSERT_EQ(frames_.AddAuto(5, NewCells('5')), 1);
    ASSERT_EQ(tiles_.Init(8, 0, 0), 1);
    tiles_.Add(7, NamedTile("grass"));
    ASSERT_EQ(sounds_->Init(8, 0), 1);
    sounds_->AddNext(2, new CWaveSound);
    ASSERT_EQ(creatureDefs_->Init(4), 1);
    creatureDefs_->Set(2, new CGCreatureDef);
    ASSERT_EQ(npcDefs_->Init(4), 1);
    npcDefs_->Set(1, new CGNPCDef);
    ASSERT_TRUE(vframes_ && vtiles_);
    vframes_->AddNext(4, new VFrame);
    vtiles_->AddNext(6, new CVTile);
    params_ = {&tiles_, &frames_, sounds_, creatureDefs_, npcDefs_, vframes_, vtiles_};
  }
  void TearDown() override {
    list_.reset();  // kept objects first, as the game frees them before the sets
    DeleteSoundSet(sounds_);
    FreeCreatureDefList(creatureDefs_);
    FreeNPCDefList(npcDefs_);
    FreeVFrameSet(vframes_);
    FreeVTileSet(vtiles_);
  }

  static CTile* NamedTile(const char* name) {
    auto* tile = new CTile;
    tile->SetName(name);
    return tile;
  }

  // What a Create command does: the new frame in its slot or a free one,
  // the replaced buffer handed to the list.
  void CreateFrame(int16_t id, char fill, bool replace) {
    void* old = nullptr;
    if (replace) {
      int slot = SlotOf(frames_, id);
      ASSERT_GE(slot, 0);
      old = frames_.GetAt(slot);
      ASSERT_EQ(frames_.RemoveAt(slot, 0), 1);
      ASSERT_EQ(frames_.SetAt(slot, id, NewCells(fill)), 1);
    } else {
      ASSERT_EQ(frames_.AddAuto(id, NewCells(fill)), 1);
    }
    ASSERT_EQ(RecordTCRevChange(&list_, "CreateFrame", kTCRevFrame, static_cast<uint16_t>(id), old), 1);
  }

  CBArraySet frames_;
  CTileSet tiles_;
  CVPIList* sounds_ = new CVPIList;
  CVPList* creatureDefs_ = new CVPList;
  CVPList* npcDefs_ = new CVPList;
  CVPIList* vframes_ = NewVSet(4);
  CVPIList* vtiles_ = NewVSet(4);
  CTCRevParams params_;
  TCRevListPtr list_;
};

TEST_F(RevertListTest, DoubleReplaceIsUndoneLastFirstAndTheDataSetFrameComesBack) {
  int slot = SlotOf(frames_, 5);
  void* original = frames_.Get(5);
  CreateFrame(900, 'n', false);
  CreateFrame(5, 'a', true);
  CreateFrame(5, 'b', true);
  ASSERT_TRUE(list_);
  EXPECT_EQ(list_->GetSize(), 10);
  EXPECT_EQ(list_->CountUsed(), 3);
  EXPECT_EQ(CellsOf(frames_, 5), 'b');

  uint8_t flags = 0;
  EXPECT_EQ(Output([&] { EXPECT_EQ(CheckProcessTCRevList(&list_, &flags, params_, 1), 1); }), "");
  EXPECT_EQ(list_, nullptr);
  EXPECT_EQ(frames_.Get(900), nullptr);
  // The very buffer the data set loaded, in the slot it had.
  EXPECT_EQ(frames_.Get(5), original);
  EXPECT_EQ(CellsOf(frames_, 5), '5');
  EXPECT_EQ(SlotOf(frames_, 5), slot);
  EXPECT_EQ(CellsOf(frames_, 3), '3');
}

TEST_F(RevertListTest, HoldBitKeepsTheChangesForOneMapSetUp) {
  CreateFrame(5, 'a', true);
  uint8_t flags = kTCRevHold | 0x80;  // the other bits are not the list's
  // Entering the zoom map: the overland change stays in force.
  EXPECT_EQ(CheckProcessTCRevList(&list_, &flags, params_, 0), 1);
  EXPECT_EQ(flags, 0x80);
  ASSERT_TRUE(list_);
  EXPECT_EQ(CellsOf(frames_, 5), 'a');
  // A change made inside it joins the list; the next set-up undoes both.
  CreateFrame(901, 'z', false);
  EXPECT_EQ(CheckProcessTCRevList(&list_, &flags, params_, 0), 1);
  EXPECT_EQ(list_, nullptr);
  EXPECT_EQ(CellsOf(frames_, 5), '5');
  EXPECT_EQ(frames_.Get(901), nullptr);
  EXPECT_EQ(flags, 0x80);
}

TEST_F(RevertListTest, EveryKindIsDeletedOrPutBack) {
  CTile* grass = tiles_.GetAt(0);
  void* sound = sounds_->GetAt(0);
  void* creature = creatureDefs_->Get(2);
  void* npc = npcDefs_->Get(1);
  void* vframe = vframes_->GetAt(0);
  void* vtile = vtiles_->GetAt(0);

  // One object added and one replaced of each kind, as the Create commands leave them.
  ASSERT_EQ(tiles_.Add(70, NamedTile("new")), 1);
  ASSERT_EQ(tiles_.RemoveAt(0, 0), 1);
  ASSERT_EQ(tiles_.SetAt(0, 7, NamedTile("script")), 1);
  sounds_->AddNext(20, new CWaveSound);
  ASSERT_EQ(sounds_->RemoveAt(0), 1);
  ASSERT_EQ(sounds_->SetAt(0, 2, new CWaveSound), 1);
  sounds_->SetAt(5, 2, sounds_->GetAt(0));  // an alias of the script's sound, which its slot holds too
  static_cast<CWaveSound*>(sounds_->GetAt(0))->Hold();
  creatureDefs_->Set(3, new CGCreatureDef);
  creatureDefs_->Set(2, new CGCreatureDef);
  npcDefs_->Set(4, new CGNPCDef);
  npcDefs_->Set(1, new CGNPCDef);
  vframes_->AddNext(40, new VFrame);
  ASSERT_EQ(vframes_->RemoveAt(0), 1);
  ASSERT_EQ(vframes_->SetAt(0, 4, new VFrame), 1);
  vtiles_->AddNext(60, new CVTile);
  ASSERT_EQ(vtiles_->RemoveAt(0), 1);
  ASSERT_EQ(vtiles_->SetAt(0, 6, new CVTile), 1);
  struct Change {
    uint8_t kind;
    uint16_t id;
    void* replaced;
  } changes[] = {
      {kTCRevTile, 70, nullptr},       {kTCRevTile, 7, grass},         {kTCRevSound, 20, nullptr},
      {kTCRevSound, 2, sound},         {kTCRevCreatureDef, 3, nullptr}, {kTCRevCreatureDef, 2, creature},
      {kTCRevNPCDef, 4, nullptr},      {kTCRevNPCDef, 1, npc},          {kTCRevVFrame, 40, nullptr},
      {kTCRevVFrame, 4, vframe},       {kTCRevVTile, 60, nullptr},      {kTCRevVTile, 6, vtile},
  };
  for (const Change& c : changes) ASSERT_EQ(RecordTCRevChange(&list_, "Create", c.kind, c.id, c.replaced), 1);
  EXPECT_EQ(list_->GetSize(), 20);  // grown by 10 for the eleventh entry

  EXPECT_EQ(Output([&] { EXPECT_EQ(CGProcessTCRevList(&list_, params_, 1), 1); }), "");
  EXPECT_EQ(list_, nullptr);
  EXPECT_EQ(tiles_.GetAt(0), grass);
  EXPECT_STREQ(tiles_.Find(7)->GetName(), "grass");
  EXPECT_EQ(tiles_.Find(70), nullptr);
  EXPECT_EQ(sounds_->GetAt(0), sound);
  EXPECT_EQ(sounds_->GetAt(5), nullptr);  // no alias of the freed sound is left
  EXPECT_EQ(GetSetSound(sounds_, 20), nullptr);
  EXPECT_EQ(creatureDefs_->Get(2), creature);
  EXPECT_EQ(creatureDefs_->Get(3), nullptr);
  EXPECT_EQ(npcDefs_->Get(1), npc);
  EXPECT_EQ(npcDefs_->Get(4), nullptr);
  EXPECT_EQ(vframes_->GetAt(0), vframe);
  EXPECT_EQ(FindVFrame(vframes_, 40), nullptr);
  EXPECT_EQ(vtiles_->GetAt(0), vtile);
  EXPECT_EQ(vtiles_->GetByID(60), nullptr);
}

TEST_F(RevertListTest, AMissingSetKeepsItsEntriesForALaterProcessing) {
  sounds_->AddNext(20, new CWaveSound);
  ASSERT_EQ(RecordTCRevChange(&list_, "CreateSound", kTCRevSound, 20, nullptr), 1);
  CreateFrame(900, 'n', false);
  CTCRevParams noSounds = params_;
  noSounds.sounds = nullptr;
  EXPECT_EQ(Output([&] { EXPECT_EQ(CGProcessTCRevList(&list_, noSounds, 1), 0); }),
            "ERROR (ProcessTCRevList): Missing soundset param\n");
  ASSERT_TRUE(list_);
  EXPECT_EQ(list_->CountUsed(), 1);
  EXPECT_EQ(frames_.Get(900), nullptr);  // the others were undone meanwhile
  EXPECT_EQ(CGProcessTCRevList(&list_, params_, 1), 1);
  EXPECT_EQ(GetSetSound(sounds_, 20), nullptr);

  // Without a frame set or, with a first-person display, without its vector
  // frames nothing is processed.
  CreateFrame(901, 'n', false);
  CTCRevParams partial = params_;
  partial.frames = nullptr;
  EXPECT_EQ(Output([&] { EXPECT_EQ(CGProcessTCRevList(&list_, partial, 0), 0); }),
            "ERROR (CGProcessTCRevList): Could not get frameset\n");
  partial = params_;
  partial.vframes = nullptr;
  EXPECT_EQ(Output([&] { EXPECT_EQ(CGProcessTCRevList(&list_, partial, 1), 0); }),
            "ERROR (CGProcessTCRevList): Could not get vector frameset\n");
  EXPECT_NE(frames_.Get(901), nullptr);
  // Without a first-person display its sets are absent whatever is handed over.
  vframes_->AddNext(41, new VFrame);
  ASSERT_EQ(RecordTCRevChange(&list_, "CreateVFrame", kTCRevVFrame, 41, nullptr), 1);
  EXPECT_EQ(Output([&] { EXPECT_EQ(CGProcessTCRevList(&list_, params_, 0), 0); }),
            "ERROR (ProcessTCRevList): Missing vector frameset param\n");
  EXPECT_EQ(frames_.Get(901), nullptr);
  EXPECT_NE(FindVFrame(vframes_, 41), nullptr);
  EXPECT_EQ(CGProcessTCRevList(&list_, params_, 1), 1);
  EXPECT_EQ(FindVFrame(vframes_, 41), nullptr);
}

TEST_F(RevertListTest, DeletedObjectsAndFailedUndos) {
  // Made, then deleted by a script: nothing to delete, and no message.
  CreateFrame(900, 'n', false);
  frames_.Remove(900, 1);
  EXPECT_EQ(Output([&] { EXPECT_EQ(CGProcessTCRevList(&list_, params_, 1), 1); }), "");

  // Replaced, then deleted: the entry owns the ID's place, and the kept
  // buffer comes back under it.
  void* const kept = frames_.Get(5);
  ASSERT_NE(kept, nullptr);
  CreateFrame(5, 'a', true);
  frames_.Remove(5, 1);
  EXPECT_EQ(Output([&] { EXPECT_EQ(CGProcessTCRevList(&list_, params_, 1), 1); }), "");
  EXPECT_EQ(frames_.Get(5), kept);
  EXPECT_FALSE(list_);
  CreateFrame(902, 'n', false);
  ASSERT_TRUE(list_);
  ASSERT_NE(list_->Get(1), nullptr);
  EXPECT_EQ(list_->Get(1)->id, 902);

  // A revert type of no meaning.
  list_->Get(1)->revertType = 3;
  EXPECT_EQ(Output([&] { EXPECT_EQ(ProcessTCRevList(list_.get(), params_), 0); }),
            "ERROR (ProcessTCRevList): Unsupported reverse type 3 for frame 902\n");
  EXPECT_EQ(list_->CountUsed(), 0);
  EXPECT_NE(frames_.Get(902), nullptr);

  // A kind outside the table is neither recorded nor kept.
  EXPECT_EQ(Output([&] { EXPECT_EQ(RecordTCRevChange(&list_, "Create", 8, 3, nullptr), 0); }),
            "ERROR (ProcessTCRevList): Unsupported type 8 for ID 3\n");
  EXPECT_EQ(Output([&] { EXPECT_EQ(ProcessTCRevList(nullptr, params_), 0); }),
            "ERROR (ProcessTCRevList): Missing list parameter\n");
}

TEST(RevertListNone, NoListIsNothingToDo) {
  TCRevListPtr list;
  CTCRevParams none;
  uint8_t flags = 0;
  // Even without a frame set: there is nothing to process.
  EXPECT_EQ(Output([&] { EXPECT_EQ(CheckProcessTCRevList(&list, &flags, none, 1), 1); }), "");
  EXPECT_EQ(CreateTCRevList(&list), 1);
  CTCRevList* made = list.get();
  EXPECT_EQ(CreateTCRevList(&list), 1);
  EXPECT_EQ(list.get(), made);
  EXPECT_EQ(list->GetSize(), 10);
  EXPECT_EQ(list->CountUsed(), 0);
}

}  // namespace
