// Talking to creatures: who answers, the talk text, the store and the gift
// (once, by its flag), and the neighbouring-cell commands T, S, O and
// Ctrl+M on a new demo game.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "framework/containers/vp_list.h"
#include "gamedata/character/inventory.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/byte_lists.h"
#include "world/stores/store_fixture.h"
#include "world/stores/store_visit.h"
#include "world/talk/talk.h"

namespace {

// Drives conversations, gifts and gold offers on a demo game and compares the printed text with
// the state left behind. A test places an NPC beside the party, then either calls the talk
// functions directly or runs a command of the game that reads its direction and count from keys
// queued beforehand. The flags of pc carry what has already happened from one conversation to the
// next, so the order of calls within a test matters.
constexpr uint16_t kDemoTownsfolk = 5;
constexpr uint16_t kNPCAlda = 7;  // talk text and a gift of two torches, flag 10
constexpr uint16_t kDemoTorch = 3;
constexpr uint16_t kGiftFlag = 10;
constexpr uint16_t kCounterTile = 17;
constexpr char kAldaTalk[] =
    "Captain Alda salutes. 'Elder Maren's amulet was lost in the old mine, east past the bridge. Bring back the "
    "amulet from the mine, and she will reward you.'\n";

class TalkTest : public StoreTest {
 protected:
  // The definition is borrowed from npcDefs, not copied: creatures with the same npcID share it,
  // and a change made through one creature's npc shows in the others. Returns null when the spawn
  // fails, which callers must check first.
  CGCreature* SpawnNPC(uint16_t npcID, int dx, int dy) {
    CGCreature* creature = Spawn(kDemoTownsfolk, dx, dy, 10);
    if (!creature) return nullptr;
    creature->aiMode = 2;  // STATIC
    creature->npcID = npcID;
    creature->npc = static_cast<CGNPCDef*>(game->npcDefs->Get(npcID));
    return creature;
  }
  // The value starts at 0, so a position for which Get writes nothing reads as not set.
  uint8_t Flag(uint16_t position) const {
    uint8_t value = 0;
    pc->flags->Get(position, &value);
    return value;
  }
};

// The second talk relies on the first, which sets flag 10. From then on the closing line changes
// and the torch count stays at two more than at the start.
TEST_F(TalkTest, TheGiftIsHandedOverOnceAndTheNameIsKnownAfterwards) {
  CGCreature* alda = SpawnNPC(kNPCAlda, 1, 0);
  ASSERT_NE(alda, nullptr);
  const int torches = Quantity(kDemoTorch);
  std::string printed = CaptureOutput([&] { EXPECT_EQ(DoTalk(game, alda), 1); });
  EXPECT_EQ(printed, std::string(kAldaTalk) + "'Take these torches. It is as dark as night down there.'\n");
  EXPECT_EQ(Quantity(kDemoTorch), torches + 2);
  EXPECT_EQ(Flag(kGiftFlag), 1);
  EXPECT_TRUE(alda->flags2 & kCreatureMet);

  printed = CaptureOutput([&] { EXPECT_EQ(DoTalk(game, alda), 1); });
  EXPECT_EQ(printed, std::string(kAldaTalk) + "'Go on, the mine awaits. Bring back the amulet!'\n");
  EXPECT_EQ(Quantity(kDemoTorch), torches + 2);
}

// The first and the later conversations share the talk text and differ only in the closing line.
const std::string kAldaTorches = std::string(kAldaTalk) + "'Take these torches. It is as dark as night down there.'\n";
const std::string kAldaGoOn = std::string(kAldaTalk) + "'Go on, the mine awaits. Bring back the amulet!'\n";

TEST_F(TalkTest, RefusalsComeBeforeTheConversation) {
  struct Row {
    const char* what;
    uint8_t aiMode;
    uint8_t npcFlags;
    int16_t pcRep;
    int16_t asleep;
    std::string printed;
  };
  const Row rows[] = {
      {"hostile", 3, 0, 0, 0, "No response\n"},
      // Her talk script gives the torches at the first conversation only.
      {"hostile but COMBATTALK", 3, kNPCCombatTalk, 0, 0, kAldaTorches},
      {"a bad reputation", 2, 0, -1, 0, "You are ignored!\n"},
      {"a bad reputation but NOCHECKREP", 2, kNPCNoCheckRep, -1, 0, kAldaGoOn},
      {"asleep", 2, 0, 0, 5, "The target is asleep and cannot respond\n"},
  };
  CGNPCDef* alda = static_cast<CGNPCDef*>(game->npcDefs->Get(kNPCAlda));
  ASSERT_NE(alda, nullptr);
  // The rows run in order on one game and one pc. The COMBATTALK row receives the torches, so the
  // NOCHECKREP row after it expects the later closing line; exchanging the two would break both
  // expectations.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CGCreature* creature = SpawnNPC(kNPCAlda, 1, 0);
    ASSERT_NE(creature, nullptr);
    creature->aiMode = row.aiMode;
    creature->asleep = row.asleep;
    alda->npcFlags = row.npcFlags;
    game->mapGameData->pcRep = row.pcRep;
    EXPECT_EQ(CaptureOutput([&] { EXPECT_EQ(DoTalk(game, creature), 1); }), row.printed);
    // Moves this row's creature away from the cell beside the party, where the next row spawns its
    // own.
    creature->head.x = creature->head.y = -1;
  }
  // A creature that was never given an NPC definition answers just as a hostile one does.
  CGCreature plain;
  EXPECT_EQ(CaptureOutput([&] { EXPECT_EQ(DoTalk(game, &plain), 1); }), "No response\n");
}

TEST_F(TalkTest, GiftsOfEveryKind) {
  // Starting at the maximum means that a gain of 50 has to go past it.
  body->hp = body->def->hpMax;
  const int16_t full = body->hp;
  EXPECT_EQ(GiveResult(game, kResultXHP, 0, 50), 1);
  EXPECT_EQ(body->hp, full + 50);  // above the maximum
  body->hp = 32000;
  // 32000 + 5000 = 37000 is more than 16 bits can hold, so the result stops at 32767.
  EXPECT_EQ(GiveResult(game, kResultXHP, 0, 5000), 1);
  EXPECT_EQ(body->hp, INT16_MAX);  // held, not wrapped round to a killing value
  EXPECT_EQ(GiveResult(game, kResultFlag, 12, 0), 1);
  EXPECT_EQ(Flag(12), 1);
  EXPECT_EQ(GiveResult(game, kResultFlag, 9999, 0), 0);
  EXPECT_EQ(CaptureOutput([&] { EXPECT_EQ(GiveResult(game, 9, 1, 1), 0); }), "ERROR: Item undefined\n");

  CGNPCGive gift;
  gift.kind = kResultItem;
  gift.id = kDemoTorch;
  gift.amount = 1;
  gift.requiredFlag = 20;
  gift.refusalMessage = AllocString("Not yet.");
  const int torches = Quantity(kDemoTorch);
  // A refusal also returns 1, so only the message and the torch count tell it from a gift. The
  // total of two torches at the end shows that this call gave none.
  EXPECT_EQ(CaptureOutput([&] { EXPECT_EQ(DoNPCGive(game, &gift), 1); }), "Not yet.\n");
  pc->flags->Set(20, 1);
  EXPECT_EQ(DoNPCGive(game, &gift), 1);
  EXPECT_EQ(DoNPCGive(game, &gift), 1);  // no given flag: again and again
  EXPECT_EQ(Quantity(kDemoTorch), torches + 2);
}

TEST_F(TalkTest, TalkReachesAcrossACounterAndFindsNoOneOnAnEmptyCell) {
  QuietWorld();
  // She stands two cells south, so the cell next to the party is empty. The first talk finds no
  // one there, and the same key reaches her only once the tile between them is a counter.
  CGCreature* alda = SpawnNPC(kNPCAlda, 0, 2);
  ASSERT_NE(alda, nullptr);
  delete alda->npc->give;
  // The pointer is cleared along with the delete because the definition stays in use for the talks
  // below.
  alda->npc->give = nullptr;
  ASSERT_NO_FATAL_FAILURE(QueueKeys("key DOWN\n"));
  std::string printed = CaptureOutput([&] { EXPECT_EQ(game->Talk(), 1); });
  // Searching backwards from position 0 can match only at the very start, so this tests the
  // beginning of the output and leaves open what follows.
  EXPECT_EQ(printed.rfind("TALK -- SOUTH\nNO RESPONSE!\n", 0), 0u) << printed;

  // A shop counter between (its tile's effect talks across) reaches her.
  game->mapTiles[(game->partyRow + 1) * game->mapWidth + game->partyColumn] = kCounterTile;
  ASSERT_NO_FATAL_FAILURE(QueueKeys("key DOWN\n"));
  printed = CaptureOutput([&] { EXPECT_EQ(game->Talk(), 1); });
  EXPECT_EQ(printed.rfind(std::string("TALK -- SOUTH -- Captain Alda\n") + kAldaTalk, 0), 0u) << printed;

  // SPACE names no direction, so the command ends without looking for anyone.
  ASSERT_NO_FATAL_FAILURE(QueueKeys("key SPACE\n"));
  printed = CaptureOutput([&] { EXPECT_EQ(game->Talk(), 1); });
  EXPECT_EQ(printed, "TALK -- NOT HERE!\nCMD: ");
}

TEST_F(TalkTest, StealIsNotBuiltAndCostsNoTurn) {
  const int turnsBefore = game->autoTurns;
  EXPECT_EQ(CaptureOutput([&] { EXPECT_EQ(game->Steal(), 1); }), "STEAL [NYI]\nCMD: ");
  EXPECT_EQ(game->autoTurns, turnsBefore);
}

TEST_F(TalkTest, OfferedGoldIsCheckedAndTaken) {
  QuietWorld();
  CGCreature* alda = SpawnNPC(kNPCAlda, 1, 0);
  ASSERT_NE(alda, nullptr);
  struct Row {
    const char* count;
    int gold;
    int goldAfter;
    const char* tail;
  };
  const Row rows[] = {
      {"3", 250, 250, "You don't have that much!\nCMD: "},
      {"3", 300, 0, "Thank you very much!\n"},
      {"0", 300, 300, "CMD: "},
      {"-2", 300, 300, "CMD: "},  // less than nothing is no offer
  };
  // The typed count is multiplied by this unit: 3 means 300 gold, which a purse of 250 cannot
  // cover and one of 300 covers exactly, leaving 0.
  game->offer = 100;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.count);
    ASSERT_NO_FATAL_FAILURE(SetGold(row.gold));
    ASSERT_NO_FATAL_FAILURE(QueueKeys((std::string("key RIGHT\ntext ") + row.count + "\nkey RETURN\n").c_str()));
    const std::string printed = CaptureOutput([&] { EXPECT_EQ(game->OfferGold(), 1); });
    const std::string head = "OFFER GOLD DIRECT-EAST -- Townsfolk\nHow much (*100)? ";
    // Compares only as far as the row's tail reaches, so more text may follow it, while output
    // that ends too early still fails.
    EXPECT_EQ(printed.substr(0, head.size() + strlen(row.tail)), head + row.tail);
    EXPECT_EQ(Quantity(kDemoGold), row.goldAfter);
  }
}

TEST_F(TalkTest, AnNPCOfferGivesItsResultOnceForEnoughGold) {
  QuietWorld();
  CGCreature* alda = SpawnNPC(kNPCAlda, 1, 0);
  ASSERT_NE(alda, nullptr);
  auto* offer = new CGNPCOffer;
  offer->kind = kResultItem;
  offer->id = kDemoTorch;
  offer->amount = 1;
  offer->minGold = 100;
  offer->onceFlag = 30;
  offer->successMessage = AllocString("A torch for you.");
  // The definition holds a plain pointer, so the old offer is deleted before the new one replaces
  // it.
  delete alda->npc->offer;
  alda->npc->offer = offer;
  // Ten units of 10 make 100, exactly the minimum the offer asks for.
  game->offer = 10;
  const int torches = Quantity(kDemoTorch);
  // Both passes offer the same 100 from a purse refilled to 500. The first gives the torch, while
  // the second gets only the general thanks.
  for (const char* expected : {"A torch for you.\n", "Thank you very much!\n"}) {
    ASSERT_NO_FATAL_FAILURE(SetGold(500));
    ASSERT_NO_FATAL_FAILURE(QueueKeys("key RIGHT\ntext 10\nkey RETURN\n"));
    const std::string printed = CaptureOutput([&] { EXPECT_EQ(game->OfferGold(), 1); });
    EXPECT_NE(printed.find(std::string("How much (*10)? ") + expected), std::string::npos) << printed;
    EXPECT_EQ(Quantity(kDemoGold), 400);  // the gold is gone all the same
  }
  EXPECT_EQ(Quantity(kDemoTorch), torches + 1);
}

}  // namespace
