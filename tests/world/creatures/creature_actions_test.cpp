// A creature's turn by its AI mode on a small open map: where it steps, what
// its mode becomes, and what it prints when it strikes.
#include "world/creatures/creature_actions.h"

#include <gtest/gtest.h>

#include <functional>

#include "display/maps/map.h"
#include "framework/utilities/utilities.h"
#include "gamedata/definitions/ai_modes.h"
#include "gamedata/maps/map_game_data.h"
#include "world/combat/powers.h"
#include "world/creatures/creature_world.h"

namespace {

// The middle of the 9 x 9 map, four cells from each edge, which leaves room to approach and to
// flee in all directions.
constexpr int kPartyX = 4, kPartyY = 4;

// Tests place an orc, set its mode or the game's rules, take turns with Act or Turn and check the
// cell with Stands. The output of the latest turn stays in printed until the next one replaces it.
class CreatureActionsTest : public CreatureWorld {
 protected:
  void SetUp() override {
    CreatureWorld::SetUp();
    Fresh();
  }
  // Builds the world anew with one definition, ID 1, an orc in ATTACK mode, so a creature placed
  // without a mode of its own attacks. Table tests call it for each case to keep cells, modes and
  // hit points from carrying over. Each wall is an (x, y) cell.
  void Fresh(const std::vector<std::pair<int, int>>& walls = {}) {
    ASSERT_NO_FATAL_FAILURE(MakeWorld(9, 9, walls, kPartyX, kPartyY));
    Def(1, "Orc", ai_mode::kAttack);
  }
  // The result starts as kFailed, so a value other than that can only come from DoCreatureAction.
  CreatureAction Act(CGCreature* creature) {
    CreatureAction result = CreatureAction::kFailed;
    printed = CaptureOutput([&] { result = DoCreatureAction(game, creature); });
    return result;
  }
  // A turn taken for where it leaves the creature and what it prints; where
  // the turn's result is the point, the test reads Act's.
  void Turn(CGCreature* creature) { (void)Act(creature); }
  // Every border's crossing wraps over to the opposite edge.
  void WrapAll() {
    for (int slot = 0; slot < kBorderSlotCount; ++slot) {
      delete game->map->borders[slot];
      game->map->borders[slot] = display_test::NewBorder(kLookWrap);
      game->map->borders[slot]->action = kCrossWrap;
    }
  }
  // A creature's position is kept twice, in its own head and as an entry in the object map. Both
  // are checked, since a step that updates one of them would leave the creature drawn or found on
  // the wrong cell.
  void Stands(const CGCreature* c, int x, int y) {
    EXPECT_EQ(c->head.x, x);
    EXPECT_EQ(c->head.y, y);
    const CGQMapEntry* top = game->objectMap->GetTop(x, y, kQMapCreature);
    ASSERT_NE(top, nullptr) << "its entry is on its cell";
    EXPECT_EQ(top->index, c->head.id);
  }
};

// One turn from (x, y): the mode goes in first, then setUp, which may be null, changes whatever
// else the case needs.
struct ModeCase {
  const char* name;
  uint8_t mode;
  int x, y;
  CreatureAction result;
  int toX, toY;
  uint8_t modeAfter;
  std::function<void(CGame*, CGCreature*)> setUp;
};

TEST_F(CreatureActionsTest, EachModeTakesItsStep) {
  // The party is at (4, 4). From (1, 1) both axes lack 3, so the step is (+1, +1) to (2, 2); with
  // diagonalOnMap 0 only x is taken, giving (2, 1). HOSTILE with aiDist 2 waits there because 3
  // cells is beyond it. With locked arms an orc wants two cells between itself and the party: (2,
  // 4) and (6, 4) are kept, while (3, 4) backs off to (2, 4).
  const ModeCase cases[] = {
      {"INACTIVE stays", ai_mode::kInactive, 1, 1, CreatureAction::kNext, 1, 1, ai_mode::kInactive, nullptr},
      {"STATIC stays", ai_mode::kStatic, 1, 1, CreatureAction::kNext, 1, 1, ai_mode::kStatic, nullptr},
      {"FOLLOW walks the diagonal toward the party", ai_mode::kFollow, 1, 1, CreatureAction::kNext, 2, 2, ai_mode::kFollow, nullptr},
      {"TEST follows", ai_mode::kTest, 7, 1, CreatureAction::kNext, 6, 2, ai_mode::kTest, nullptr},
      {"FOLLOW next to the party neither steps on it nor strikes", ai_mode::kFollow, 3, 4, CreatureAction::kNext, 3, 4,
       ai_mode::kFollow, nullptr},
      {"ATTACK out of reach approaches", ai_mode::kAttack, 1, 7, CreatureAction::kNext, 2, 6, ai_mode::kAttack, nullptr},
      {"ENRAGED approaches", ai_mode::kEnraged, 7, 7, CreatureAction::kNext, 6, 6, ai_mode::kEnraged, nullptr},
      {"HOSTILE without a range attacks at once", ai_mode::kHostile, 1, 1, CreatureAction::kNext, 2, 2, ai_mode::kAttack, nullptr},
      {"HOSTILE waits while the party is beyond its range", ai_mode::kHostile, 1, 1, CreatureAction::kNext, 1, 1, ai_mode::kHostile,
       [](CGame*, CGCreature* c) { c->aiDist = 2; }},
      {"RETREAT flees", ai_mode::kRetreat, 3, 4, CreatureAction::kNext, 2, 4, ai_mode::kRetreat, nullptr},
      {"CORNERED turns to flight", ai_mode::kCornered, 4, 5, CreatureAction::kNext, 4, 6, ai_mode::kRetreat, nullptr},
      {"asleep: nothing", ai_mode::kFollow, 1, 1, CreatureAction::kNext, 1, 1, ai_mode::kFollow,
       [](CGame*, CGCreature* c) { c->asleep = 3; }},
      {"legs locked: no step", ai_mode::kFollow, 1, 1, CreatureAction::kNext, 1, 1, ai_mode::kFollow,
       [](CGame*, CGCreature* c) { c->legsParalysed = 2; }},
      {"movement class BLOCKED: no step", ai_mode::kFollow, 1, 1, CreatureAction::kNext, 1, 1, ai_mode::kFollow,
       [](CGame*, CGCreature* c) { c->def->moveClass = 1; }},
      {"no diagonal steps in the first-person way", ai_mode::kFollow, 1, 1, CreatureAction::kNext, 2, 1, ai_mode::kFollow,
       [](CGame* g, CGCreature*) { g->diagonalOnMap = 0; }},
      {"melee creature with locked arms holds two cells off", ai_mode::kAttack, 2, 4, CreatureAction::kNext, 2, 4, ai_mode::kAttack,
       [](CGame*, CGCreature* c) { c->armsParalysed = 1; }},
      {"melee creature with locked arms backs off from one cell", ai_mode::kAttack, 3, 4, CreatureAction::kNext, 2, 4, ai_mode::kAttack,
       [](CGame*, CGCreature* c) { c->armsParalysed = 1; }},
      {"a fleeing creature with locked arms holds its distance too", ai_mode::kRetreat, 6, 4, CreatureAction::kNext, 6, 4,
       ai_mode::kRetreat, [](CGame*, CGCreature* c) { c->armsParalysed = 1; }},
      // Reported, and the turn goes on with the next creature.
      {"NONE is reported and passed", ai_mode::kNone, 1, 1, CreatureAction::kNext, 1, 1, ai_mode::kNone, nullptr},
      {"a character's body is reported and passed", ai_mode::kBody, 1, 1, CreatureAction::kNext, 1, 1, ai_mode::kBody, nullptr},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Fresh());
    CGCreature* creature = Place(1, c.x, c.y);
    ASSERT_TRUE(creature);
    creature->aiMode = c.mode;
    // Runs after the mode is set, so a case may change the creature as well as the game.
    if (c.setUp) c.setUp(game, creature);
    EXPECT_EQ(Act(creature), c.result) << printed;
    Stands(creature, c.toX, c.toY);
    EXPECT_EQ(creature->aiMode, c.modeAfter);
    // The body starts with 30 HP; none of these cases may end in a hit, not even those that begin
    // next to the party.
    EXPECT_EQ(Body()->hp, 30) << "nobody was struck";
  }
}

TEST_F(CreatureActionsTest, ADelayIsCountedDownInsteadOfATurn) {
  CGCreature* orc = Place(1, 1, 1);
  // Two turns are spent counting 2 down to 0, and the third is the first with a step, from (1, 1)
  // to (2, 2).
  orc->delay = 2;
  EXPECT_EQ(Act(orc), CreatureAction::kNext);
  EXPECT_EQ(Act(orc), CreatureAction::kNext);
  Stands(orc, 1, 1);
  EXPECT_EQ(Act(orc), CreatureAction::kNext);
  Stands(orc, 2, 2);
}

TEST_F(CreatureActionsTest, WanderingStepsOnlyWithItsChanceAndKeepsToItsRadius) {
  CGCreature* walker = Place(1, 4, 1);
  walker->aiMode = ai_mode::kWander;
  game->noWanderFreq = 0;  // a step every turn
  // The party is moved to the corner, away from the walker's start. Its cell still counts as
  // closed, which is why open() leaves out (8, 8).
  game->partyColumn = game->partyRow = 8;
  auto open = [](int x, int y) { return x >= 0 && y >= 0 && x < 9 && y < 9 && !(x == 8 && y == 8); };
  for (int turn = 0; turn < 6; ++turn) {
    SeedRandomWith(100 + turn);
    // Foretells the walker's direction. This works only while the direction is the first number a
    // turn draws, so a draw added ahead of it breaks the prediction.
    const int r = RandomInt(1, 4);
    // North, east, south, west for draws 1 to 4. On the top row a draw of 1 leads off the map, so
    // the search moves on to east; after west it starts again with north.
    static constexpr int kSteps[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    const int x = walker->head.x, y = walker->head.y;
    // Seeding again hands the turn the number that was just read for the prediction.
    SeedRandomWith(100 + turn);
    EXPECT_EQ(Act(walker), CreatureAction::kNext);
    // The first direction from the draw that is open; the map's edge refuses.
    int k = r - 1;
    while (!open(x + kSteps[k][0], y + kSteps[k][1])) k = (k + 1) % 4;
    Stands(walker, x + kSteps[k][0], y + kSteps[k][1]);
  }
  // With the radius 1 around its anchor it never leaves the anchor's 3 x 3 square.
  walker->anchorX = walker->head.x, walker->anchorY = walker->head.y;
  // For a wandering creature aiDist is the radius around its anchor; for a HOSTILE one it is the
  // distance at which it wakes.
  walker->aiDist = 1;
  SeedRandomWith(7);
  for (int turn = 0; turn < 40; ++turn) {
    Turn(walker);
    EXPECT_LE(std::abs(walker->head.x - walker->anchorX), 1);
    EXPECT_LE(std::abs(walker->head.y - walker->anchorY), 1);
  }
  // The default frequency 4: some turns it stays.
  game->noWanderFreq = 4;
  int stayed = 0;
  for (int turn = 0; turn < 40; ++turn) {
    const int x = walker->head.x, y = walker->head.y;
    Turn(walker);
    stayed += walker->head.x == x && walker->head.y == y;
  }
  // A loose bound, as the test asks only that standing still is common among the 40 turns. The
  // radius of 1 is still in force here.
  EXPECT_GT(stayed, 5);
}

TEST_F(CreatureActionsTest, AHostileCreatureWithARangeWakesItsGroupWhenThePartyComesNear) {
  CGCreature* orc = Place(1, 0, 4);
  CGCreature* friendOfOrc = Place(1, 8, 8);
  orc->aiMode = ai_mode::kHostile;
  // The orc at (0, 4) is 4 cells from the party, one more than its range of 3, so the first turn
  // must change nothing for it or its group.
  orc->aiDist = 3;
  orc->groupID = friendOfOrc->groupID = 6;
  friendOfOrc->aiMode = ai_mode::kStatic;
  EXPECT_EQ(Act(orc), CreatureAction::kNext);
  EXPECT_EQ(orc->aiMode, ai_mode::kHostile) << "the party is 4 cells away";
  Stands(orc, 0, 4);
  EXPECT_EQ(friendOfOrc->aiMode, ai_mode::kStatic);
  // The creature is moved by hand, which takes both halves: its own x and its entry in the object
  // map.
  orc->head.x = 3;  // one cell from the party (the entry is moved with it)
  game->objectMap->MoveObject(0, 4, 3, 4, kQMapCreature, orc->head.id);
  EXPECT_EQ(Act(orc), CreatureAction::kNext);
  // Waking and striking happen in the same turn: the mode changes and the attack is already
  // printed.
  EXPECT_EQ(orc->aiMode, ai_mode::kAttack);
  EXPECT_NE(printed.find("Orc ATTACKS--"), std::string::npos) << printed;
  // The friend was STATIC and four cells away from the party, yet sharing group 6 is enough to
  // turn it to ATTACK.
  EXPECT_EQ(friendOfOrc->aiMode, ai_mode::kAttack) << "its group was provoked";
}

TEST_F(CreatureActionsTest, AStrikeIsAnnouncedByVerbosityAndSilentAtTheLowest) {
  CGCreature* orc = Place(1, 3, 4);
  const struct {
    uint8_t verbosity;
    const char* text;
  } cases[] = {{4, "Orc attacks you!"}, {3, "Orc ATTACKS--"}, {2, "Orc ATTACKS--"}};
  // Only the start of the text is compared, because what follows depends on the attack's roll.
  for (const auto& c : cases) {
    game->verbosity = c.verbosity;
    EXPECT_EQ(Act(orc), CreatureAction::kNext);
    EXPECT_EQ(printed.rfind(c.text, 0), 0u) << printed;
    EXPECT_EQ(game->attackMissSound, 6);
    EXPECT_EQ(game->attackHitSound, 7);
  }
  game->verbosity = 1;
  EXPECT_EQ(Act(orc), CreatureAction::kNext);
  EXPECT_EQ(printed, "") << "not even the roll's lines";
  // However the turn keeps its output quiet, the player's verbosity must be the same afterwards.
  EXPECT_EQ(game->verbosity, 1);
}

TEST_F(CreatureActionsTest, AnAttackDelaySkipsTheNextTurns) {
  CGCreature* orc = Place(1, 3, 4);
  orc->def->attackDelay = 2;
  EXPECT_EQ(Act(orc), CreatureAction::kNext);
  // The strike itself loads the definition's attackDelay into the creature's own counter, which
  // later turns count down.
  EXPECT_EQ(orc->delay, 2);
  game->partyColumn = 8;  // the party steps away; the orc waits out its delay
  // The party's position and its body's are separate fields, so both move to column 8.
  Body()->head.x = 8;
  Turn(orc);
  Turn(orc);
  Stands(orc, 3, 4);
  Turn(orc);
  // The strike left a delay of 2, so two turns pass in place; the third steps onto (4, 4), the
  // cell the party has left.
  Stands(orc, 4, 4);
}

TEST_F(CreatureActionsTest, FlightUnderRetreatType0TurnsToRageOnTheThirdTurn) {
  CGCreature* orc = Place(1, 3, 4);
  orc->aiMode = ai_mode::kRetreat;
  // The orc flees west from (3, 4) to columns 2, 1 and 0. The third turn still takes its step and
  // then ends the flight, so the rage shows from the next turn on.
  for (int turn = 1; turn <= 3; ++turn) {
    EXPECT_EQ(Act(orc), CreatureAction::kNext);
    Stands(orc, 3 - turn, 4);
    EXPECT_EQ(orc->aiMode, turn < 3 ? ai_mode::kRetreat : ai_mode::kEnraged) << turn;
  }
  // The count of turns in flight is cleared, so a later retreat starts from the beginning.
  EXPECT_EQ(orc->retreat, 0);
}

TEST_F(CreatureActionsTest, UnderRetreatType1AFleeingCreatureIsCorneredOrLeavesTheMap) {
  game->retreatType = 1;
  // On the west edge with the party to the east, the way out leads off the map, so the border slot
  // there decides the result.
  CGCreature* orc = Place(1, 0, 4);
  orc->aiMode = ai_mode::kRetreat;
  EXPECT_EQ(Act(orc), CreatureAction::kNext);
  EXPECT_EQ(orc->aiMode, ai_mode::kCornered) << "no border beyond the west edge";
  Stands(orc, 0, 4);
  // A border that does not wrap lets it go.
  game->map->borders[kBorderW] = display_test::NewBorder(kLookNone);
  // The turn before left the orc CORNERED; the mode is set back so that both turns start from the
  // same state.
  orc->aiMode = ai_mode::kRetreat;
  EXPECT_EQ(Act(orc), CreatureAction::kNext);
  EXPECT_EQ(orc->aiMode, ai_mode::kFled);
}

TEST_F(CreatureActionsTest, ACreatureTakesTheShorterWayAcrossAWrappingEdge) {
  WrapAll();
  CGCreature* orc = Place(1, 8, 4);
  orc->aiMode = ai_mode::kFollow;
  // From column 8 to column 1 it is 7 cells west, but only 2 across the east edge: 8 to 0 to 1.
  // The step therefore goes to column 0.
  game->partyColumn = 1;
  Body()->head.x = 1;
  EXPECT_EQ(Act(orc), CreatureAction::kNext);
  Stands(orc, 0, 4);
  EXPECT_TRUE(game->objectMap->IsEmpty(8, 4));
}

TEST_F(CreatureActionsTest, AStepTakesTheCreaturesOwnEntryFromUnderAnItem) {
  CGCreature* orc = Place(1, 1, 1);
  // The item is added after the creature and so lies on top of its entry. Taking the top entry off
  // the cell would carry the item away instead.
  ASSERT_NE(game->objectMap->AddObject(1, 1, kQMapItem, 3), nullptr);
  orc->aiMode = ai_mode::kFollow;
  EXPECT_EQ(Act(orc), CreatureAction::kNext);
  Stands(orc, 2, 2);
  const CGQMapEntry* left = game->objectMap->GetTop(1, 1, 0);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->kind, kQMapItem) << "the item stays where it lay";
  // No entry follows the item: the creature's was unlinked from beneath it, not left behind as a
  // second copy.
  EXPECT_EQ(left->next, 0);
}

TEST_F(CreatureActionsTest, AMoveEffectCreatureStepsOntoTheParty) {
  CGCreature* slime = Place(1, 3, 4);
  slime->def->creatureFlags |= 1;  // MOVEEFFECT, without a script
  slime->aiMode = ai_mode::kFollow;
  EXPECT_EQ(Act(slime), CreatureAction::kNext);
  // A plain FOLLOW creature stops beside the party; with the flag it enters the party's cell. The
  // absent script is reported, but the step stands and the turn still returns kNext.
  Stands(slime, 4, 4);
  EXPECT_NE(printed.find("ERROR (NPCMove): Move effect undefined script"), std::string::npos) << printed;
}

TEST_F(CreatureActionsTest, TheSideStepPlannersByMoveType) {
  // Walls on the three cells toward the party from (1, 1).
  const std::vector<std::pair<int, int>> walls = {{2, 2}, {2, 1}, {1, 2}};
  // The three cells toward the party are walls, so a step can only come from a planner's side
  // moves. Two of the planners go west to (0, 1) and two give up in place. For kAIMoveRememberSide
  // the aiDir kept in the creature matters: 4 leads to that side step, 7 is refused with an error
  // and fails the turn.
  const struct {
    uint8_t moveType;
    uint8_t aiDir;
    CreatureAction result;
    int toX, toY;
    const char* printed;  // all of it
  } cases[] = {
      {kAIMoveXFirst, 0, CreatureAction::kNext, 1, 1, ""},
      {kAIMoveRememberSide, 7, CreatureAction::kFailed, 1, 1, "ERROR (NPCMoveAI4): Invalid alt dir 7\n"},
      {kAIMoveRememberSide, 4, CreatureAction::kNext, 0, 1, ""},
      {kAIMoveRememberAxisTerrain, 0, CreatureAction::kNext, 1, 1, ""},  // the walls' terrain ends its tries before the side steps
      {kAIMoveRememberAxis, 0, CreatureAction::kNext, 0, 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.moveType);
    ASSERT_NO_FATAL_FAILURE(Fresh(walls));
    game->moveTypeOnMap = c.moveType;
    CGCreature* orc = Place(1, 1, 1);
    orc->aiMode = ai_mode::kFollow;
    orc->aiDir = c.aiDir;
    // A fixed seed gives every planner the same random numbers, whether or not it draws a side.
    SeedRandomWith(3);
    EXPECT_EQ(Act(orc), c.result);
    Stands(orc, c.toX, c.toY);
    // Compared in full, so a planner that just stays put must do so without a message.
    EXPECT_EQ(printed, c.printed);
  }
}

TEST_F(CreatureActionsTest, APowerIsUsedWhenItsTestsPassElseTheWeapon) {
  // With a chance of 100 the dice cannot hold the power back; what decides is its kind, its range
  // and the orc's HP. A range of 0 sets no limit here. The text is the start of the output and
  // tells power from weapon.
  const struct {
    const char* name;
    uint16_t kind;
    uint16_t range;
    uint8_t zoom;
    int hp;
    const char* text;
  } cases[] = {
      {"a damage power in range", kPowerDamage, 0, 0, 10, "Orc uses a power!"},
      {"healing at full health is no use", kPowerHealSelf, 0, 0, 10, "Orc ATTACKS--"},
      {"healing when hurt", kPowerHealSelf, 0, 0, 4, "Orc uses a power!"},
      {"beyond the power's range", kPowerDamage, 1, 0, 10, "Orc ATTACKS--"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Fresh());
    CGCreature* orc = Place(1, 3, 3);  // diagonal: ApproxDistance 1
    orc->def->power = new CGCreaturePower;
    orc->def->power->kind = c.kind;
    orc->def->power->chance = 100;
    orc->def->power->range = c.range;
    orc->hp = static_cast<int16_t>(c.hp);
    // Only the last case has range 1. At (2, 2) the orc is two cells from the party: beyond the
    // power's 1 but within the weapon's 3, which the map must also allow through rangedAttack.
    if (c.range == 1) {  // two cells off: out of the power's reach, into the weapon's
      orc->def->range = 3;
      game->mapGameData->rangedAttack = 1;
      game->objectMap->MoveObject(3, 3, 2, 2, kQMapCreature, orc->head.id);
      orc->head.x = orc->head.y = 2;
    }
    Turn(orc);
    EXPECT_EQ(printed.rfind(c.text, 0), 0u) << printed;
  }
}

TEST_F(CreatureActionsTest, ACreatureHeldBackByTerrainRamsThePartysVehicle) {
  // The wall at (2, 4) lies directly between the orc at (1, 4) and the party at (4, 4).
  ASSERT_NO_FATAL_FAILURE(Fresh({{2, 4}}));
  CGVehicleDef raftDef;
  raftDef.head.SetName("Raft");
  raftDef.hpMax = 10;
  auto* raft = new CGVehicle;
  raft->def = &raftDef;
  raft->hp = 10;
  // The raft is handed to the active character, which keeps it past the end of this function.
  game->activeChar->vehicle = raft;
  game->mapGameData->aiAttackMapVehicle = 1;
  CGCreature* orc = Place(1, 1, 4);
  orc->def->damageBonus = 3;  // no dice: 3 every time
  EXPECT_EQ(Act(orc), CreatureAction::kNext);
  EXPECT_NE(printed.find("Orc ATTACKS Raft (HP:7)"), std::string::npos) << printed;
  // 10 - 3 = 7. The second blow below, at verbosity 3, leaves 7 - 3 = 4 and prints it against the
  // maximum of 10.
  EXPECT_EQ(raft->hp, 7);
  game->verbosity = 3;
  Turn(orc);
  EXPECT_NE(printed.find("Damage: 3  HP: 4/10"), std::string::npos) << printed;
  orc->attackTargets |= kTargetsPartyEnemies;  // the party's ally leaves it alone
  Turn(orc);
  EXPECT_EQ(raft->hp, 4);
  game->mapGameData->aiAttackMapVehicle = 0;
  // The orc is made the party's enemy again, so the map's setting is the one thing left that can
  // hold it back.
  orc->attackTargets = kTargetsParty;
  Turn(orc);
  EXPECT_EQ(raft->hp, 4) << "only on a map that allows it";
  // raftDef is a local and ends with this function while the raft lives on, so the raft must not
  // keep pointing to it.
  raft->def = nullptr;
}

}  // namespace
