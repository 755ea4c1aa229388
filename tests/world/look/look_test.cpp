// LOOK at positions, unlocking doors with keys and the creature record, on
// a new demo game.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "framework/containers/vp_list.h"
#include "gamedata/character/inventory.h"
#include "gamedata/definitions/ai_modes.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/map_game_data.h"
#include "world/look/look.h"
#include "world/objects/item_list.h"
#include "world/objects/object_tiles.h"
#include "world/stores/store_fixture.h"

namespace {

// Runs LOOK, DoUnlock, Unlock and ShowCreatureInfo and compares the captured console text, then
// the state left in the game. The tests share the fixture's game and place objects relative to the
// party's cell, most of them after QuietWorld. The EXPECT on a call's result sits inside the
// capture lambda, and that result is 1 even where the text is a refusal such as NO KEY!. Unlocking
// is also followed into the key stacks, the item list, the door's cell, a guard's mode and the
// party's reputation.
constexpr uint16_t kDemoTorch = 3, kDemoBrassKey = 8, kDemoIronDoor = 12, kDemoWolf = 1;
constexpr uint16_t kDemoMap = 11;  // made a second key where a row holds one

using LookTest = StoreTest;

TEST_F(LookTest, LookDescribesTheStackOrTheTile) {
  QuietWorld();
  const int x = game->partyColumn, y = game->partyRow;
  // The road the party starts on, and the grass north of the road.
  EXPECT_EQ(CaptureOutput([&] { EXPECT_EQ(LOOK(game, x, y), 1); }), "road\nCMD: ");

  CGItem* torches = CreateApplyItem(game, kDemoTorch, x + 1, y);
  ASSERT_NE(torches, nullptr);
  // A quantity above one is shown in brackets after the name, "Torch (12)"; set back to 1 below,
  // the same item reads plain "Torch".
  torches->quantity = 12;
  EXPECT_EQ(CaptureOutput([&] { EXPECT_EQ(LOOK(game, x + 1, y), 1); }),
            "Torch (12)\nA pitch-soaked torch. Ignite it with I.\nCMD: ");
  torches->quantity = 1;
  // The second and third arguments are an offset from the party, so the wolf shares the torch's
  // cell. The last is its hit points: 4 of 8 gives the "HP: 50%" expected below. The creature is
  // described before the item, and "-- " opens the next object of the stack.
  CGCreature* wolf = Spawn(kDemoWolf, 1, 0, 4);
  ASSERT_NE(wolf, nullptr);
  wolf->asleep = 3;
  EXPECT_EQ(CaptureOutput([&] { EXPECT_EQ(LOOK(game, x + 1, y), 1); }),
            "Wolf\nA grey wolf, lean and hungry.\nHP: 50%\nSleeping\n-- Torch\n"
            "A pitch-soaked torch. Ignite it with I.\nCMD: ");
  // Darkness replaces the whole description, although wolf and torch still stand on the cell.
  game->dark = 1;
  EXPECT_EQ(CaptureOutput([&] { EXPECT_EQ(LOOK(game, x + 1, y), 1); }), "DARKNESS!\nCMD: ");
}

// A creature's behaviour by its mode: staying and retreating need free legs,
// attacking free arms; the other modes say nothing.
TEST_F(LookTest, ACreatureShowsItsBehaviourByItsMode) {
  QuietWorld();
  const int x = game->partyColumn, y = game->partyRow;
  CGCreature* wolf = Spawn(kDemoWolf, 1, 0, 4);
  ASSERT_NE(wolf, nullptr);
  // A cornered creature counts as retreating, so held legs silence it and held arms do not. An
  // enraged one counts as attacking, so it still shows "Attacking" with its legs held.
  const struct {
    uint8_t mode;
    bool legsHeld, armsHeld;
    const char* behaviour;
  } cases[] = {
      {ai_mode::kStatic, false, false, "Behavior: Staying in place\n"},
      {ai_mode::kStatic, true, false, ""},
      {ai_mode::kRetreat, false, false, "Behavior: Retreating\n"},
      {ai_mode::kCornered, false, true, "Behavior: Retreating\n"},
      {ai_mode::kCornered, true, false, ""},
      {ai_mode::kEnraged, true, false, "Behavior: Attacking\n"},
      {ai_mode::kAttack, false, false, "Behavior: Attacking\n"},
      {ai_mode::kAttack, false, true, ""},
      {ai_mode::kHostile, false, false, ""},
      {ai_mode::kWander, false, false, ""},
      {ai_mode::kFled, false, false, ""},
  };
  for (const auto& c : cases) {
    // One wolf serves all rows, so each row writes the mode and both paralysis counters; otherwise
    // a hold from the row before would leak into the next.
    wolf->aiMode = c.mode;
    wolf->legsParalysed = c.legsHeld ? 2 : 0;
    wolf->armsParalysed = c.armsHeld ? 2 : 0;
    const std::string shown = CaptureOutput([&] { EXPECT_EQ(LOOK(game, x + 1, y), 1); });
    const std::string before = shown.substr(0, shown.find("CMD: "));
    // Held arms are reported before held legs, and both before the behaviour line.
    const std::string held = std::string(c.armsHeld ? "Attacks immobilized\n" : "") +
                             (c.legsHeld ? "Movement immobilized\n" : "");
    // The braces turn the uint8_t mode into an int, so a failure prints a number and not a
    // character.
    EXPECT_EQ(before, "Wolf\nA grey wolf, lean and hungry.\nHP: 50%\n" + held + c.behaviour) << int{c.mode};
  }
}

TEST_F(LookTest, ADoorOpensWithItsOwnKeyOrAnyKey) {
  QuietWorld();
  const int x = game->partyColumn, y = game->partyRow;
  struct Row {
    const char* what;
    uint16_t doorKey;     // the door's own IREFID (the definition names the brass key)
    uint16_t definitionKey;
    int keysHeld;
    const char* printed;
    int keysAfter;
    bool opened;
    int secondKeys = 0;  // held of a second key, listed after the brass key
    int secondKeysAfter = 0;
  };
  // The door's own refID goes before the definition's: with both set, the torch opens it. With
  // both 0 any key fits, but one is spent, 1 to 0 for the brass key. In the last row the brass
  // stack is empty, so the search goes on to the second key, 2 to 1.
  const Row rows[] = {
      {"the definition's key", 0, kDemoBrassKey, 1, "Unlocked with Brass Key\n", 1, true},
      {"the door's own key", kDemoTorch, kDemoBrassKey, 1, "Unlocked with Torch\n", 1, true},
      {"no key of the door's", 0, kDemoBrassKey, 0, "NO KEY WILL FIT!\nCMD: ", 0, false},
      {"any key, used up", 0, 0, 1, "", 0, true},
      {"no key at all", 0, 0, 0, "NO KEY!\nCMD: ", 0, false},
      {"any key, an empty stack passed", 0, 0, 0, "", 0, true, 2, 1},
  };
  CGItemDef* doorDef = static_cast<CGItemDef*>(game->itemDefs->Get(kDemoIronDoor));
  ASSERT_NE(doorDef, nullptr);
  CGItemDef* secondKey = static_cast<CGItemDef*>(game->itemDefs->Get(kDemoMap));
  ASSERT_NE(secondKey, nullptr);
  // Retyping the definition makes the held stack count as a key, which gives the last row a second
  // kind to find after the brass key.
  secondKey->head.type = kItemTypeKey;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    doorDef->refID = row.definitionKey;
    CGItem* door = CreateApplyItem(game, kDemoIronDoor, x, y - 1);
    ASSERT_NE(door, nullptr);
    door->refID = row.doorKey;
    // The id is copied first because an opened door leaves the item list; after DoUnlock the
    // pointer may be used only in rows where the door stayed shut.
    const uint16_t doorID = door->id;
    // A count of 0 leaves the stack in the inventory with nothing in it, the case the search must
    // pass over.
    game->GetInvItemObj(kDemoBrassKey)->quantity = row.keysHeld;
    game->GetInvItemObj(kDemoMap)->quantity = row.secondKeys;
    const int torches = Quantity(kDemoTorch);
    const std::string printed = CaptureOutput([&] { EXPECT_EQ(DoUnlock(game, x, y - 1), 1); });
    // Only as many characters as the row gives are compared, so what follows "Unlocked with Torch"
    // is not checked here.
    EXPECT_EQ(printed.substr(0, std::string(row.printed).size()), row.printed) << printed;
    EXPECT_EQ(Quantity(kDemoBrassKey), row.keysAfter);
    EXPECT_EQ(Quantity(kDemoMap), row.secondKeysAfter);
    EXPECT_EQ(Quantity(kDemoTorch), torches);  // a door's own key stays
    EXPECT_EQ(game->items->Get(doorID) == nullptr, row.opened);
    EXPECT_EQ(GetItemAt(game, x, y - 1, 1) == nullptr, row.opened);
    // A door that stayed shut still stands on the cell the next row uses. It is taken out of the
    // list and off the map before the delete, so neither refers to a freed item.
    if (!row.opened) {
      game->items->Set(doorID, nullptr);
      RemoveTopObjectAt(game, x, y - 1);
      delete door;
    }
  }
}

TEST_F(LookTest, UnlockingAGuardedDoorProvokesItsGroup) {
  QuietWorld();
  const int x = game->partyColumn, y = game->partyRow;
  CGCreature* guard = Spawn(kDemoWolf, 3, 0, 8);
  ASSERT_NE(guard, nullptr);
  guard->aiMode = 2;
  // The group number matches the door's defender below; that link is what turns the guard hostile
  // from three cells away.
  guard->groupID = 3;
  // Starting from 0 makes the loss of one point readable as -1 at the end.
  game->mapGameData->pcRep = 0;
  CGItem* door = CreateApplyItem(game, kDemoIronDoor, x, y - 1);
  ASSERT_NE(door, nullptr);
  door->defender = 3;
  game->GetInvItemObj(kDemoBrassKey)->quantity = 1;
  CaptureOutput([&] { EXPECT_EQ(DoUnlock(game, x, y - 1), 1); });
  EXPECT_EQ(guard->aiMode, 8);  // ATTACK
  EXPECT_EQ(game->mapGameData->pcRep, -1);
}

TEST_F(LookTest, ThereIsNothingToUnlockOnAPlainCell) {
  QuietWorld();
  EXPECT_EQ(CaptureOutput([&] { EXPECT_EQ(DoUnlock(game, game->partyColumn, game->partyRow - 1), 1); }),
            "NOTHING TO UNLOCK THERE!\nCMD: ");
  // Unlock reads its direction from the key queue, so the key must be queued before the call. UP
  // becomes NORTH, the same cell the direct call above tried.
  ASSERT_NO_FATAL_FAILURE(QueueKeys("key UP\n"));
  EXPECT_EQ(CaptureOutput([&] { EXPECT_EQ(game->Unlock(), 1); }),
            "UNLOCK DIRECTION-NORTH\nNOTHING TO UNLOCK THERE!\nCMD: ");
}

TEST_F(LookTest, TheCreatureRecordShowsItsCombatValues) {
  CGCreature* wolf = Spawn(kDemoWolf, 3, 0, 6);
  ASSERT_NE(wolf, nullptr);
  const std::string printed = CaptureOutput([&] { EXPECT_EQ(ShowCreatureInfo(game, wolf), 1); });
  // rfind with position 0 can match only at the start, so this tests that the record begins with
  // these lines.
  EXPECT_EQ(printed.rfind("NAME: Wolf\nCondition:", 0), 0u) << printed;
  // 6 is the value given to Spawn and 8 the wolf's full hit points; unlike LOOK, the record shows
  // both numbers and no percentage.
  EXPECT_NE(printed.find("\nHP: 6/8\nAC: "), std::string::npos) << printed;
  EXPECT_NE(printed.find("\nSaves: "), std::string::npos) << printed;
}

}  // namespace
