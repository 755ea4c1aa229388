/*
 * Checks LoadCreateDefs, which reads one kind's section of a definitions file into a list of
 * records indexed by ID. Each test writes a small text, loads it for a kind letter through the
 * fixture, then looks at the records and at the messages printed. The fixture owns the current
 * list and frees it at the next load, so a record pointer taken before a load is dead after it.
 * One long text holds a section for every kind and serves five tests, each loading its own
 * section; the others use short texts aimed at one rule, many of them as rows of a table.
 */
#include "gamedata/definitions/objdefs_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "gamedata/records_support.h"

namespace {

// One definition of every kind with every keyword of its kind.
const char kEveryKeyword[] =
    "KESTRELVAN1987 DATA V1\n"
    "# creatures first\n"
    "CLIST: 2\n"
    "C: 2 \"Orc Chief\" 40 3\n"
    "  WATER HOSTILE 30 65535\n"
    "  4 2 6 65534\n"
    "  150 7\n"
    "SAVES: 11 12 13\n"
    "RANGE: 4\n"
    "RANGEFX: LGREY\n"
    "ATTACKDELAY: 258\n"
    "LOOK: \"A big orc\"\n"
    "VTILE: 41\n"
    "FEARLESS\n"
    "ZOOMRANGED\n"
    "DEFENDER\n"
    "BOARD: 5 6\n"
    "VEHICLE: 9\n"
    "BOARDTILE\n"
    "MOVEEFFECT\n"
    "WIND: 2\n"
    "EGROUP: 14\n"
    "EGTREASURE: 15\n"
    "AREFFECT: 16x\n"
    "EPOWER: 17\n"
    "RESISTANCE: 18\n"
    "KILLSCRIPT: 19\n"
    "REFID: 20\n"
    "TYPE: 21 22\n"
    "PLEVEL: 23\n"
    "POWER: \"Fire Breath\" DAMAGE 60 5 3 77 8 9\n"
    "POWER-CHECKLOS\n"
    "POWER-IDRANGE: 30 20\n"
    "POWER-IDRANGES: 3; 10-20 30 0-5 40-50\n"
    "POWER-SAVE: 12\n"
    "POWER-DAMAGE: 2 8 3\n"
    "POWER-RESITEM: 78 2\n"
    "POWER-RID: 24\n"
    "POWER-FX: 25 26\n"
    "POWER-RANGEFX: RED\n"
    "POWER-RIFX: 27 28\n"
    "END\n"
    "NLIST: 1\n"
    "N: 1 \"Gwen\" MERCHANT 3 \"Hello there\"\n"
    "LOOK: \"A trader\"\n"
    "OFFER: XHP 4 -5 100 50 6 \"Thanks\" \"No\"\n"
    "OFFERONCE: 7\n"
    "GIVE: FLAG 8 9 10 11 \"Take it\" \"Later\"\n"
    "CCONV: 12\n"
    "ANCHOR: 13\n"
    "NOCHECKREP\nCOMBATTALK\nNOCOMBAT\nHIDENAME\nNOSETMET\n"
    "END\n"
    "LLIST: 1\n"
    "L: 1 \"Cave\" 50 UPDOWN ENTERBORDER 300\n"
    "LOOK: \"A dark cave\"\n"
    "VTILE: 51\n"
    "LSOUND: 1 2\n"
    "LFX: 3 4\n"
    "BMESSAGE: \"Before\"\n"
    "AMESSAGE: \"After\"\n"
    "WAIT: 5\n"
    "CBUFFERING\nVEHICLES\nNOBASETILE\nAMESSAGEDARK\nENTER\n"
    "END\n"
    "VLIST: 2\n"
    "V: 1 \"Raft\" 60 2 WATER 0.5 7\n"
    "LOOK: \"Logs\"\n"
    "VTILE: 61\n"
    "VLTERRAIN: 1001\n"
    "VSOUND: 3 4\n"
    "ITEMS: 5 6 7\n"
    "CARGOCAP: 50000\n"
    "HP: 40\n"
    "AC: 65535\n"
    "WIND: 3\n"
    "TYPE: 4\n"
    "V: 2 \"Kite\" 62 3 ALL 2 0\n"
    "ITEMDEF: 9\n"
    "END\n"
    "ILIST: 3\n"
    "I: 1 \"Sword\" 70 WEAPON 2\n"
    "LOOK: \"Sharp\"\n"
    "VTILE: 71\n"
    "IMESSAGE: \"Shiny\"\n"
    "CORE\n2H\nNODARK\nHIDDEN\nCOVERUSE\n"
    "WEAPON: 1 2 6 3 1 4\n"
    "NDMULT: 50\n"
    "RANGEFX: BLUE\n"
    "ARMOR: 5\n"
    "AMMOTYPE: 6\n"
    "POWER: 7\n"
    "USECHARGES: 2\n"
    "CHARGES: 65535\n"
    "MAX: 20\n"
    "CAPACITY: 70000\n"
    "SECURITY: SAFE\n"
    "TREASURE: 8\n"
    "EFFECT: 9\n"
    "ISOUND: 10 11\n"
    "REFID: 12\n"
    "ISCRIPT: 13\n"
    "GSCRIPT: 14\n"
    "GET: 0\n"
    "TYPE: 15\n"
    "BPARAM: 16\n"
    "RES: G4 CHANCE 50 WHAT UCHARGES 2 REPITEM 17\n"
    "RES: 9 CHANCE 1\n"
    "I: 2 \"Wand\" 72 TOOL 250m\n"
    "SPELL: DAMAGE 1 2 3 4 5 6\n"
    "SPM: 7 8 9 -PURE\n"
    "SPPOWER: 10\n"
    "SHIELD: 11\n"
    "AMMO: 12\n"
    "VEHICLE: 2\n"
    "I: 3 \"Chest\" 73 ICONTAINER 5\n"
    "END\n";

// Holds the list of the latest load together with its kind letter. The two belong together,
// because the letter decides which function frees the list.
class ObjDefsFileTest : public DataFileDirTest {
 protected:
  void TearDown() override {
    FreeList();
    DataFileDirTest::TearDown();
  }
  // Loads the kind's section of the text as DATA1\objdefs.dat.
  int Load(const std::string& text, char kind, std::string* output = nullptr) {
    // Must run before kind_ changes: it frees the old list by the old letter, and creatures freed
    // as items would be destroyed through the wrong type.
    FreeList();
    Write("DATA1/objdefs.dat", text);
    kind_ = kind;
    int result = 0;
    // The last argument selects the directory, so 1 reads the DATA1 file just written. The loader
    // sets list_ itself and returns 1 on success or 0 on failure.
    std::string printed = CaptureOutput([&] { result = LoadCreateDefs(&list_, kind, 1); });
    if (output) *output = printed;
    return result;
  }
  void FreeList() {
    if (!list_) return;
    switch (kind_) {
      case 'C': FreeCreatureDefList(list_); break;
      case 'N': FreeNPCDefList(list_); break;
      case 'L': FreeLocationDefList(list_); break;
      case 'V': FreeVehicleDefList(list_); break;
      // Every letter other than C, N, L and V ends up here, so a further kind would need a case of
      // its own.
      default: FreeItemDefList(list_); break;
    }
    // Load and TearDown both call this, so a pointer left in place would be freed a second time.
    list_ = nullptr;
  }
  template <class Def>
  Def* At(int id) const {
    // IDs count from 1 and list positions from 0. The cast is unchecked, so Def has to match the
    // kind last loaded; an ID without an entry gives null. The list itself must exist, which is
    // why the tests assert the load first.
    return static_cast<Def*>(list_->GetAt(id - 1));
  }
  // What every kind but the NPCs' keeps in the head.
  static void ExpectHead(const CGDef& head, const char* name, int tile, int type, const char* look, int viewTile) {
    EXPECT_STREQ(head.name, name);
    EXPECT_EQ(head.tile, tile) << name;
    EXPECT_EQ(head.type, type) << name;
    EXPECT_STREQ(head.look, look) << name;
    EXPECT_EQ(head.viewTile, viewTile) << name;
  }

  CVPList* list_ = nullptr;
  char kind_ = 'C';
};

// The C: entry is read word by word across line breaks: ID, name, tile and type, then move class,
// AI mode, hit points and AC, then attack bonus and the damage's count, sides and bonus, then XP
// and kill treasure. So the 150 7 on its last line are XP and kill treasure.
TEST_F(ObjDefsFileTest, CreatureEntryAndEveryKeyword) {
  ASSERT_EQ(Load(kEveryKeyword, 'C'), 1);
  ASSERT_EQ(list_->GetSize(), 2);
  // CLIST: 2 gives the list its size, not its contents: ID 1 has no entry, so its position stays
  // null.
  EXPECT_EQ(At<CGCreatureDef>(1), nullptr);
  const CGCreatureDef* def = At<CGCreatureDef>(2);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->head.id, 2);
  ExpectHead(def->head, "Orc Chief", 40, 3, "A big orc", 41);
  EXPECT_EQ(def->moveClass, 6);  // WATER
  EXPECT_EQ(def->aiMode, 3);     // HOSTILE
  EXPECT_EQ(def->hpMax, 30);
  EXPECT_EQ(def->ac, 32767);  // an amount: 65535 held, never -1
  EXPECT_EQ(def->attackBonus, 4);
  EXPECT_EQ(def->damageCount, 2);
  EXPECT_EQ(def->damageSides, 6);
  // 65534 does not fit a signed 16-bit field and is held at 32767; taken as its bits it would have
  // been -2.
  EXPECT_EQ(def->damageBonus, 32767);
  EXPECT_EQ(def->xp, 150);
  EXPECT_EQ(def->killTreasure, 7);
  EXPECT_EQ(def->saves[0], 11);
  EXPECT_EQ(def->saves[1], 12);
  EXPECT_EQ(def->saves[2], 13);
  EXPECT_EQ(def->range, 4);
  EXPECT_EQ(def->rangeFX, 9);     // LGREY
  EXPECT_EQ(def->attackDelay, 255);  // 258 held to its byte
  EXPECT_EQ(def->behaviourFlags, kCreatureFearless | kCreatureZoomRanged | kCreatureDefender);
  EXPECT_EQ(def->board1, 9);  // VEHICLE: after BOARD:
  EXPECT_EQ(def->board2, 6);
  EXPECT_EQ(def->boardFlags, 1 | 2 | 4);
  EXPECT_EQ(def->creatureFlags, 1);
  EXPECT_EQ(def->wind, 2);
  EXPECT_EQ(def->eGroup, 14);
  EXPECT_EQ(def->egTreasure, 15);
  EXPECT_EQ(def->attackEffect, 16);  // atoi
  EXPECT_EQ(def->effectPower, 17);
  EXPECT_EQ(def->resistanceGroup, 18);
  EXPECT_EQ(def->killScript, 19);
  EXPECT_EQ(def->refID, 20);
  EXPECT_EQ(def->typeValues[0], 21);
  EXPECT_EQ(def->typeValues[1], 22);
  EXPECT_EQ(def->powerLevel, 23);

  const CGCreaturePower* power = def->power;
  ASSERT_NE(power, nullptr);
  EXPECT_STREQ(power->name, "Fire Breath");
  EXPECT_EQ(power->kind, 5);  // DAMAGE
  EXPECT_EQ(power->chance, 60);
  EXPECT_EQ(power->range, 5);
  EXPECT_EQ(power->duration, 3);
  EXPECT_EQ(power->resItem, 78);  // POWER-RESITEM: replaced 77
  EXPECT_EQ(power->resQuantity, 2);
  EXPECT_EQ(power->checkLOS, 1);
  EXPECT_EQ(power->param1, 20);  // a high value below the low one lowers the low one
  EXPECT_EQ(power->param2, 20);
  // The line asks for 3 pairs. 10-20 is the first, the lone 30 counts as 30-30, and the low of 0
  // stops the reading, so 40-50 is not reached and the count drops to the 2 pairs found.
  ASSERT_EQ(power->idRangeCount, 2);  // 0-5 ends the list
  // The pointer is untyped. For a power that is not a script it leads to pairs of 16-bit numbers,
  // low then high.
  const uint16_t* ranges = static_cast<const uint16_t*>(power->reference);
  EXPECT_EQ(ranges[0], 10);
  EXPECT_EQ(ranges[1], 20);
  EXPECT_EQ(ranges[2], 30);
  EXPECT_EQ(ranges[3], 30);
  EXPECT_EQ(power->save, 12);
  EXPECT_EQ(power->damage[0], 2);
  EXPECT_EQ(power->damage[1], 8);
  EXPECT_EQ(power->damage[2], 3);
  EXPECT_EQ(power->resistanceID, 24);
  EXPECT_EQ(power->fx[0], 25);  // POWER-FX: replaced the POWER: line's 9 and 8
  EXPECT_EQ(power->fx[1], 26);
  EXPECT_EQ(power->rangeFX, 4);  // RED
  EXPECT_EQ(power->resistedFX[0], 27);
  EXPECT_EQ(power->resistedFX[1], 28);
}

// A number is read whole and every field here is an amount: each holds at
// its own edge, signed or unsigned as it is (an AC of 65535 or 100042 is
// 32767, never -1), a number field of 32 bits at its own edge.
TEST_F(ObjDefsFileTest, NumbersAreHeldToTheirFields) {
  // Tile 65536, the twenty-digit type and 70000 hit points all end at 65535, and an XP of
  // 99999999999 at the 32-bit maximum. The twenty-digit number does not even fit 64 bits, so the
  // reading itself has to stop at a limit before the field's own limit is applied.
  ASSERT_EQ(Load("CLIST: 1\nC: 1 \"A\" 65536 99999999999999999999 LAND STATIC 70000 65535 -2 1 1 -3\n"
                 "99999999999 1\nEND\n",
                 'C'),
            1);
  const CGCreatureDef* def = At<CGCreatureDef>(1);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->head.tile, 65535);
  EXPECT_EQ(def->head.type, 65535);
  EXPECT_EQ(def->hpMax, 65535);
  EXPECT_EQ(def->ac, 32767);
  EXPECT_EQ(def->attackBonus, -2);
  EXPECT_EQ(def->damageBonus, -3);
  EXPECT_EQ(def->xp, INT32_MAX);
  // An AC of 100042 stays out of reach, never the -1 that is hit 99% of the time.
  ASSERT_EQ(Load("CLIST: 1\nC: 1 \"A\" 1 1 LAND STATIC 1 100042 -100042 1 1 -40000\n1 1\nEND\n", 'C'), 1);
  // The second load freed the first list, so the record has to be fetched again.
  def = At<CGCreatureDef>(1);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->ac, 32767);
  EXPECT_EQ(def->attackBonus, -32768);
  EXPECT_EQ(def->damageBonus, -32768);
}

// After chance, range, duration and item, the POWER: line ends with 8 and 9, which are stored in
// reverse as 9 and 8. POWER-FX: stores its two in the order written, so the two lines must not
// share one way of reading them.
TEST_F(ObjDefsFileTest, PowerLineGivesTypeAndSoundInTheirOrder) {
  ASSERT_EQ(Load("CLIST: 1\nC: 1 \"A\" 1 1 LAND STATIC 1 1 1 1 1 1 1 1\nPOWER: \"<NULL>\" SLEEP 1 2 3 4 8 9\nEND\n",
                 'C'),
            1);
  const CGCreaturePower* power = At<CGCreatureDef>(1)->power;
  ASSERT_NE(power, nullptr);
  // The word NULL in angle brackets stands for no string at all: the name is a null pointer, not
  // that text.
  EXPECT_EQ(power->name, nullptr);
  EXPECT_EQ(power->kind, 7);
  EXPECT_EQ(power->fx[0], 9);  // type: the sixth number
  EXPECT_EQ(power->fx[1], 8);  // sound: the fifth
}

// OFFER: and GIVE: both start with kind, ID and amount and then part: an offer goes on with
// minimum gold, chance and required flag, a gift with the flag it gives and the flag it requires.
// Both end with the success message followed by the refusal message.
TEST_F(ObjDefsFileTest, NPCEntryAndEveryKeyword) {
  ASSERT_EQ(Load(kEveryKeyword, 'N'), 1);
  const CGNPCDef* def = At<CGNPCDef>(1);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->head.id, 1);
  EXPECT_STREQ(def->head.name, "Gwen");
  EXPECT_EQ(def->aiMode, 12);
  EXPECT_EQ(def->store, 3);
  EXPECT_STREQ(def->talk, "Hello there");
  EXPECT_STREQ(def->head.look, "A trader");
  ASSERT_NE(def->offer, nullptr);
  EXPECT_EQ(def->offer->kind, 2);
  EXPECT_EQ(def->offer->id, 4);
  EXPECT_EQ(def->offer->amount, -5);
  EXPECT_EQ(def->offer->minGold, 100);
  EXPECT_EQ(def->offer->chance, 50);
  EXPECT_EQ(def->offer->requiredFlag, 6);
  EXPECT_STREQ(def->offer->successMessage, "Thanks");
  EXPECT_STREQ(def->offer->refusalMessage, "No");
  // OFFERONCE: writes into the offer that the OFFER: line made, so it has to come after that line.
  EXPECT_EQ(def->offer->onceFlag, 7);
  ASSERT_NE(def->give, nullptr);
  EXPECT_EQ(def->give->kind, 4);
  EXPECT_EQ(def->give->id, 8);
  EXPECT_EQ(def->give->amount, 9);
  EXPECT_EQ(def->give->givenFlag, 10);
  EXPECT_EQ(def->give->requiredFlag, 11);
  EXPECT_STREQ(def->give->successMessage, "Take it");
  EXPECT_STREQ(def->give->refusalMessage, "Later");
  EXPECT_EQ(def->convScript, 12);
  EXPECT_EQ(def->anchor, 13);
  // Five bits for the five bare words NOCHECKREP to NOSETMET, which take no value.
  EXPECT_EQ(def->npcFlags, 1 | 2 | 4 | 8 | 16);
}

TEST_F(ObjDefsFileTest, LocationEntryAndEveryKeyword) {
  ASSERT_EQ(Load(kEveryKeyword, 'L'), 1);
  const CGLocationDef* def = At<CGLocationDef>(1);
  ASSERT_NE(def, nullptr);
  ExpectHead(def->head, "Cave", 50, 5 /* UPDOWN */, "A dark cave", 51);
  EXPECT_EQ(def->activation, 5);  // ENTERBORDER
  // 300 is 256 + 44, so 44 is kept. An entry value is cut to its low byte, where an amount would
  // be held at 255.
  EXPECT_EQ(def->entryValue, 300 & 0xFF);
  EXPECT_EQ(def->sound[0], 1);
  EXPECT_EQ(def->sound[1], 2);
  EXPECT_EQ(def->fx[0], 3);
  EXPECT_EQ(def->fx[1], 4);
  EXPECT_STREQ(def->beforeMessage, "Before");
  EXPECT_STREQ(def->afterMessage, "After");
  EXPECT_EQ(def->wait, 5);
  EXPECT_EQ(def->buffering, 1);
  // Four bits for VEHICLES, NOBASETILE, AMESSAGEDARK and ENTER. CBUFFERING, which stands among
  // them in the text, has the separate field checked just before.
  EXPECT_EQ(def->locationFlags, 1 | 2 | 4 | 8);
}

TEST_F(ObjDefsFileTest, VehicleEntryAndEveryKeyword) {
  ASSERT_EQ(Load(kEveryKeyword, 'V'), 1);
  const CGVehicleDef* raft = At<CGVehicleDef>(1);
  ASSERT_NE(raft, nullptr);
  ExpectHead(raft->head, "Raft", 60, 2, "Logs", 61);
  EXPECT_EQ(raft->moveClass, 6);
  EXPECT_FLOAT_EQ(raft->speed, 0.5f);
  EXPECT_EQ(raft->entryValue, 7);
  EXPECT_EQ(raft->flightClass, 1001);
  EXPECT_EQ(raft->sounds[0], 3);
  EXPECT_EQ(raft->sounds[1], 4);
  EXPECT_EQ(raft->items[0], 5);
  EXPECT_EQ(raft->items[2], 7);
  EXPECT_EQ(raft->cargoCapacity, 50000);
  EXPECT_EQ(raft->hpMax, 40);
  EXPECT_EQ(raft->ac, 32767);
  EXPECT_EQ(raft->wind, 3);
  EXPECT_EQ(raft->typeValue, 4);
  // ITEMDEF: is tried on a second vehicle because the raft has a CARGOCAP:, and a vehicle with
  // cargo refuses to be portable.
  const CGVehicleDef* kite = At<CGVehicleDef>(2);
  ASSERT_NE(kite, nullptr);
  EXPECT_EQ(kite->moveClass, 3);
  EXPECT_FLOAT_EQ(kite->speed, 2.0f);
  EXPECT_EQ(kite->portableItem, 9);
  EXPECT_EQ(kite->ac, -1);  // the default stays
}

TEST_F(ObjDefsFileTest, ItemEntriesAndEveryKeyword) {
  ASSERT_EQ(Load(kEveryKeyword, 'I'), 1);
  const CGItemDef* sword = At<CGItemDef>(1);
  ASSERT_NE(sword, nullptr);
  ExpectHead(sword->head, "Sword", 70, 6, "Sharp", 71);
  // A plain weight is multiplied by 1000, so 2 becomes 2000. With an m at the end the number is
  // taken as it stands: the wand's 250m is 250.
  EXPECT_EQ(sword->weight, 2000);
  EXPECT_STREQ(sword->message, "Shiny");
  // GET: 0 cleared GET; RES: set RES.
  EXPECT_EQ(sword->itemFlags, kItemFlagCore | kItemFlag2H | kItemFlagNoDark | kItemFlagHidden | kItemFlagWeapon |
                                  kItemFlagArmor | kItemFlagRes);
  EXPECT_EQ(sword->itemFlags2, kItemFlag2CoverUse);
  const uint16_t weapon[5] = {1, 2, 6, 3, 1};
  // The WEAPON: line has six numbers: the first five fill this array and the sixth is the delay.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(sword->weapon[i], weapon[i]) << i;
  EXPECT_EQ(sword->weaponDelay, 4);
  EXPECT_EQ(sword->damageMultiplier, 50);
  EXPECT_EQ(sword->weaponRangeFX, 6);
  EXPECT_EQ(sword->armour, 5);
  EXPECT_EQ(sword->ammoType, 6);
  EXPECT_EQ(sword->power, 7);
  EXPECT_EQ(sword->useCharges, 2);
  EXPECT_EQ(sword->charges, 32767);
  EXPECT_EQ(sword->max, 20u);
  EXPECT_EQ(sword->capacity, 70000);
  EXPECT_EQ(sword->security, 101);
  EXPECT_EQ(sword->treasure, 8);
  EXPECT_EQ(sword->effect, 9);
  EXPECT_EQ(sword->sound[0], 10);
  EXPECT_EQ(sword->sound[1], 11);
  EXPECT_EQ(sword->refID, 12);
  EXPECT_EQ(sword->useScript, 13);
  EXPECT_EQ(sword->getScript, 14);
  EXPECT_EQ(sword->typeValue, 15);
  EXPECT_EQ(sword->param, 16);
  ASSERT_NE(sword->res, nullptr);  // the second RES: line is ignored
  // The G before the 4 marks a group and is not part of the number.
  EXPECT_EQ(sword->res->isGroup, 1);
  EXPECT_EQ(sword->res->id, 4);
  EXPECT_EQ(sword->res->chance, 50);
  // The unknown word WHAT stands just before UCHARGES on the RES: line. It is passed over alone,
  // and the words after it still count.
  EXPECT_EQ(sword->res->useCharges, 2);
  EXPECT_EQ(sword->res->replacementItem, 17);

  const CGItemDef* wand = At<CGItemDef>(2);
  ASSERT_NE(wand, nullptr);
  EXPECT_EQ(wand->weight, 250);
  ASSERT_NE(wand->spell, nullptr);
  EXPECT_EQ(wand->spell->type, 7);
  // The SPELL: line gives the sound before the type, like the POWER: line of a creature, and
  // follows them with three values and the light level.
  EXPECT_EQ(wand->spell->fxSound, 1);
  EXPECT_EQ(wand->spell->fxType, 2);
  EXPECT_EQ(wand->spell->values[0], 3);
  EXPECT_EQ(wand->spell->values[1], 4);
  EXPECT_EQ(wand->spell->values[2], 5);
  EXPECT_EQ(wand->spell->lightLevel, 6);
  EXPECT_EQ(wand->spell->diceBonus, 7);
  EXPECT_EQ(wand->spell->diceCount, 8);
  EXPECT_EQ(wand->spell->diceSides, 9);
  EXPECT_EQ(wand->spell->pure, 1);
  EXPECT_EQ(wand->power, 10);
  EXPECT_EQ(wand->armour, 11);
  EXPECT_EQ(wand->head.type, kItemTypeAmmo);  // SPELL:, SHIELD:, then AMMO: set the type
  EXPECT_EQ(wand->ammoType, 12);
  // On an item the VEHICLE: line is stored as the reference ID; the wand has no REFID: line. It
  // has no MAX: line either, so its maximum is the default of 1.
  EXPECT_EQ(wand->refID, 2);
  EXPECT_EQ(wand->max, 1u);

  const CGItemDef* chest = At<CGItemDef>(3);
  ASSERT_NE(chest, nullptr);
  EXPECT_EQ(chest->weight, 5000);
  EXPECT_EQ(chest->itemFlags & kItemFlagGet, 0);  // an interactive container is never picked up
}

// The box tries lines it may not use, and the bow checks the order of WEAPON: and AMMO:. None of
// this fails the load: a refused line prints a message or is dropped, and the entry keeps its
// other values.
TEST_F(ObjDefsFileTest, ItemLinesThatRefuseOrNeedASpell) {
  std::string output;
  ASSERT_EQ(Load("ILIST: 2\nI: 1 \"Box\" 1 ICONTAINER 1\nGET: 1\nSPM: 1 2 3 -PURE\nSPPOWER: 4\n"
                 "AMMO: 3\nI: 2 \"Bow\" 1 WEAPON 1\nWEAPON: 1 1 1 1 1 1\nAMMO: 2\nEND\n",
                 'I', &output),
            1);
  EXPECT_EQ(output, "ERROR (LoadCreateDefs): GET must be 0 for an interactive container, resetting\n");
  const CGItemDef* box = At<CGItemDef>(1);
  EXPECT_EQ(box->itemFlags & kItemFlagGet, 0);
  // SPM: and SPPOWER: add to a spell that an earlier SPELL: line made. Without one they create
  // nothing, and the power stays 0, where the wand with its SPELL: got 10.
  EXPECT_EQ(box->spell, nullptr);
  EXPECT_EQ(box->power, 0);
  EXPECT_EQ(At<CGItemDef>(2)->itemFlags & kItemFlagWeapon, 0);  // AMMO: clears WEAPON
}

// The speed factor scales the turn timers' intervals, which are truncated to
// whole turns: a factor no interval can hold keeps the default of 1.
TEST_F(ObjDefsFileTest, AVehicleSpeedFactorOutsideItsRangeIsRefused) {
  // A nan compares false with every number, so a check for "below 0 or above 256" would let it
  // through; the factor must be shown to lie inside the range instead. The second text is the
  // factor as the message prints it: 1e30 comes out as 1e+30.
  struct Case {
    const char* factor;
    const char* shown;
  } cases[] = {{"nan", "nan"}, {"inf", "inf"}, {"-inf", "-inf"}, {"-0.5", "-0.5"}, {"1e30", "1e+30"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    std::string output;
    ASSERT_EQ(Load(std::string("VLIST: 1\nV: 1 \"Raft\" 60 2 WATER ") + c.factor + " 7\nEND\n", 'V', &output), 1);
    EXPECT_EQ(output, std::string("ERROR (LoadCreateDefs): Invalid speed factor ") + c.shown +
                          " for vehicle 1 (not in 0-256)\n");
    EXPECT_FLOAT_EQ(At<CGVehicleDef>(1)->speed, 1.0f);
    EXPECT_EQ(At<CGVehicleDef>(1)->entryValue, 7);  // the entry reads on
  }
  // The upper limit itself is allowed.
  ASSERT_EQ(Load("VLIST: 1\nV: 1 \"Raft\" 60 2 WATER 256 7\nEND\n", 'V'), 1);
  EXPECT_FLOAT_EQ(At<CGVehicleDef>(1)->speed, 256.0f);
}

// Whichever line comes first wins. The ship has its cargo when ITEMDEF: arrives, and the horse its
// item when CARGOCAP: arrives; the later line is refused with its own message and leaves 0 in its
// field.
TEST_F(ObjDefsFileTest, AVehicleHoldsCargoOrIsPortableNeverBoth) {
  std::string output;
  ASSERT_EQ(Load("VLIST: 2\nV: 1 \"Ship\" 1 1 WATER 1 0\nCARGOCAP: 10\nITEMDEF: 4\n"
                 "V: 2 \"Horse\" 1 1 LAND 1 0\nITEMDEF: 5\nCARGOCAP: 20\nEND\n",
                 'V', &output),
            1);
  EXPECT_EQ(output,
            "ERROR (LoadCreateDefs): A vehicle that holds cargo may not be portable\n"
            "ERROR (LoadCreateDefs): A portable vehicle may not hold cargo\n");
  EXPECT_EQ(At<CGVehicleDef>(1)->portableItem, 0);
  EXPECT_EQ(At<CGVehicleDef>(1)->cargoCapacity, 10);
  EXPECT_EQ(At<CGVehicleDef>(2)->portableItem, 5);
  EXPECT_EQ(At<CGVehicleDef>(2)->cargoCapacity, 0);
}

TEST_F(ObjDefsFileTest, UnknownWordsAndOtherKindsAreSkippedWithTheirLine) {
  ASSERT_EQ(Load("CLIST: 1\nWHATEVER RANGE: 9\nN: 1 \"Npc\" NONE 0 \"hi\"\nC: 1 \"A\" 1 1 LAND STATIC 5 1 1 1 1 1 1 1\n"
                 "OFFER: ITEM 1 1 1 1 1 \"a\" \"b\"\nIMESSAGE: \"x\"\nRANGE: 3 RANGE: 4\nrange: 7\n"
                 "NLIST: 1\nRANGE: 6\nEND\n",
                 'C'),
            1);
  const CGCreatureDef* def = At<CGCreatureDef>(1);
  ASSERT_NE(def, nullptr);
  // The unknown word WHATEVER and the N: entry ahead of the creature are each dropped up to the
  // end of their line. If part of them were read as something else, the C: entry would not begin
  // where it should.
  EXPECT_EQ(def->hpMax, 5);
  // The section runs on past another kind's header, up to its END.
  EXPECT_EQ(def->range, 6);
}

// ID 5 does not fit a list of 3. The lines under it must not fall back on creature 1, whose range
// stays 2, nor end the load: EPOWER: and TYPE: do end it when no creature stands before them, but
// after a refused entry they are taken and dropped.
TEST_F(ObjDefsFileTest, EntryOutOfRangeIsReportedAndItsLinesGoNowhere) {
  std::string output;
  ASSERT_EQ(Load("CLIST: 3\nC: 1 \"One\" 1 1 LAND STATIC 1 1 1 1 1 1 1 1\nRANGE: 2\n"
                 "C: 5 \"Five\" 5 5 LAND STATIC 5 5 5 5 5 5 5 5\nRANGE: 9\nLOOK: \"lost\"\n"
                 "POWER: \"Lost\" SLEEP 1 1 1 1 1 1\nEPOWER: 3\nTYPE: 1 1\n"
                 "C: 3 \"Three\" 3 3 LAND STATIC 3 3 3 3 3 3 3 3\nPOWER-SAVE: 4\nEND\n",
                 'C', &output),
            1);
  EXPECT_EQ(output, "ERROR (LoadCreateDefs): Could not load creature def 5\n");
  ASSERT_EQ(list_->GetSize(), 3);
  EXPECT_EQ(At<CGCreatureDef>(1)->range, 2);
  EXPECT_EQ(At<CGCreatureDef>(1)->head.look, nullptr);
  EXPECT_EQ(At<CGCreatureDef>(2), nullptr);
  ASSERT_NE(At<CGCreatureDef>(3), nullptr);
  EXPECT_STREQ(At<CGCreatureDef>(3)->head.name, "Three");
  // POWER-SAVE: stands under creature 3, which has no power. The line neither makes one nor ends
  // the load, because a POWER: line, though that of the refused entry, came before it.
  EXPECT_EQ(At<CGCreatureDef>(3)->power, nullptr);
}

// Tries both sides of the range: 0 lies below the first ID and 2 above a list of 1. The message is
// the whole output and the load still returns 1.
TEST_F(ObjDefsFileTest, OutOfRangeMessageNamesTheKind) {
  const struct {
    char kind;
    const char* text;
    const char* message;
  } cases[] = {
      {'N', "NLIST: 1\nN: 0 \"x\" NONE 0 \"y\"\nEND\n", "ERROR (LoadCreateDefs): Could not load NPC def 0\n"},
      {'L', "LLIST: 1\nL: 2 \"x\" 1 NORMAL NORMAL 0\nEND\n", "ERROR (LoadCreateDefs): Could not load location def 2\n"},
      {'V', "VLIST: 1\nV: 2 \"x\" 1 1 LAND 1 0\nEND\n", "ERROR (LoadCreateDefs): Could not load vehicle def 2\n"},
      {'I', "ILIST: 1\nI: 2 \"x\" 1 TOOL 1\nEND\n", "ERROR (LoadCreateDefs): Could not load item def 2\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    std::string output;
    EXPECT_EQ(Load(c.text, c.kind, &output), 1);
    EXPECT_EQ(output, c.message);
  }
}

TEST_F(ObjDefsFileTest, ALaterEntryOfAnIDReplacesTheEarlierOne) {
  ASSERT_EQ(Load("CLIST: 1\nC: 1 \"First\" 1 1 LAND STATIC 1 1 1 1 1 1 1 1\nPOWER: \"P\" SLEEP 1 1 1 1 1 1\n"
                 "C: 1 \"Second\" 2 2 LAND STATIC 2 2 2 2 2 2 2 2\nPOWER-DAMAGE: 1 2 3\nEND\n",
                 'C'),
            1);
  const CGCreatureDef* def = At<CGCreatureDef>(1);
  EXPECT_STREQ(def->head.name, "Second");
  // The second entry starts afresh. The first one's power is not carried over, and the
  // POWER-DAMAGE: line that follows does not create one.
  EXPECT_EQ(def->power, nullptr);
}

// The lines stand before the only C: entry, so nothing can take them. RANGE:, LOOK:, POWER:,
// POWER-IDRANGE: and POWER-IDRANGES: are then skipped, while each of the other lines tried here
// ends the load. A change that makes the two groups alike changes which data files load.
TEST_F(ObjDefsFileTest, MissingTargetsAreIgnoredOrEndTheLoad) {
  const struct {
    const char* lines;
    int result;
  } cases[] = {
      {"RANGE: 4\nLOOK: \"x\"\nPOWER: \"p\" SLEEP 1 1 1 1 1 1\nPOWER-IDRANGE: 1 2\nPOWER-IDRANGES: 1; 1-2\n", 1},
      {"EPOWER: 1\n", 0},
      {"RESISTANCE: 1\n", 0},
      {"TYPE: 1 1\n", 0},
      {"PLEVEL: 1\n", 0},
      {"MOVEEFFECT\n", 0},
      {"BOARDTILE\n", 0},
      {"POWER-CHECKLOS\n", 0},
      {"POWER-SAVE: 1\n", 0},
      {"POWER-DAMAGE: 1 1 1\n", 0},
      {"POWER-RESITEM: 1 1\n", 0},
      {"POWER-RID: 1\n", 0},
      {"POWER-FX: 1 1\n", 0},
      {"POWER-RANGEFX: RED\n", 0},
      {"POWER-RIFX: 1 1\n", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    EXPECT_EQ(Load(std::string("CLIST: 1\n") + c.lines + "C: 1 \"A\" 1 1 LAND STATIC 1 1 1 1 1 1 1 1\nEND\n", 'C'),
              c.result);
    // A load that is ended hands back no list, not one filled halfway.
    EXPECT_EQ(list_ != nullptr, c.result == 1);
  }
  // After the first creature's power, a creature without its own changes that one.
  ASSERT_EQ(Load("CLIST: 2\nC: 1 \"A\" 1 1 LAND STATIC 1 1 1 1 1 1 1 1\nPOWER: \"p\" SLEEP 1 1 1 1 1 1\n"
                 "C: 2 \"B\" 1 1 LAND STATIC 1 1 1 1 1 1 1 1\nPOWER-DAMAGE: 4 5 6\nEND\n",
                 'C'),
            1);
  EXPECT_EQ(At<CGCreatureDef>(1)->power->damage[1], 5);
  EXPECT_EQ(At<CGCreatureDef>(2)->power, nullptr);
  // OFFERONCE: before any OFFER: is ignored.
  ASSERT_EQ(Load("NLIST: 1\nN: 1 \"A\" NONE 0 \"hi\"\nOFFERONCE: 3\nEND\n", 'N'), 1);
  EXPECT_EQ(At<CGNPCDef>(1)->offer, nullptr);
}

TEST_F(ObjDefsFileTest, SectionBoundsAndComments) {
  // No END: the section runs to the end of the file.
  ASSERT_EQ(Load("LLIST: 2\nL: 1 \"A\" 1 NORMAL NORMAL 0\nL: 2 \"B\" 1 SIGN EXIT 0\n", 'L'), 1);
  EXPECT_NE(At<CGLocationDef>(2), nullptr);
  // A block hides its lines; a "#" word hides its line.
  ASSERT_EQ(Load("LLIST: 2\nL: 1 \"A\" 1 NORMAL NORMAL 0\n/*\nWAIT: 5\nL: 2 \"B\" 1 SIGN EXIT 0\n*/ WAIT: 6\n"
                 "#WAIT: 7\nEND\nWAIT: 8\n",
                 'L'),
            1);
  // None of the four WAIT: lines may count: 5 is inside the block, 6 shares the line that closes
  // it, 7 follows a "#", and 8 stands after END.
  EXPECT_EQ(At<CGLocationDef>(1)->wait, 0);
  EXPECT_EQ(At<CGLocationDef>(2), nullptr);
  // A section header inside a block is not found.
  EXPECT_EQ(Load("/*\nLLIST: 2\n*/\n", 'L'), 0);
  EXPECT_EQ(list_, nullptr);
  // A header without a count, a negative count and an unknown kind letter are failures. A missing
  // END, as in the first text, is not.
  EXPECT_EQ(Load("LLIST:\nL: 1 \"A\" 1 NORMAL NORMAL 0\n", 'L'), 0);
  EXPECT_EQ(Load("LLIST: -1\n", 'L'), 0);
  EXPECT_EQ(Load("LLIST: 1\n", 'X'), 0);
}

TEST_F(ObjDefsFileTest, MissingFileWarns) {
  // Starts at 1, the value for success, so the 0 expected below must come from the call. The
  // loader is called directly because Load would write a file first, and in DATA1, not in the
  // directory 7 asked for here.
  int result = 1;
  std::string output = CaptureOutput([&] { result = LoadCreateDefs(&list_, 'V', 7); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(list_, nullptr);
  EXPECT_EQ(output, "WARNING (loading defs V): Could not open file: DATA7\\objdefs.dat\n");
}

// An overlong text is cut, but its rest is still consumed up to the closing quote or the next
// blank. Otherwise the left-over letters would be taken for the tile or the weight, which here
// arrive intact as 5 and 3000.
TEST_F(ObjDefsFileTest, LongNamesAndWordsAreCutAndTheLineReadOn) {
  std::string longName(700, 'n');
  std::string longWord(900, 'w');
  ASSERT_EQ(Load("ILIST: 1\nI: 1 \"" + longName + "\" 5 " + longWord + " 3\nLOOK: \"" + std::string(600, 'l') +
                     "\"\nVTILE: 4\nEND\n",
                 'I'),
            1);
  const CGItemDef* def = At<CGItemDef>(1);
  ASSERT_NE(def, nullptr);
  // 511 characters are kept, which with the ending zero fill 512 bytes.
  EXPECT_EQ(std::string(def->head.name), longName.substr(0, 511));
  EXPECT_EQ(def->head.tile, 5);
  EXPECT_EQ(def->head.type, 0);  // no such type word
  EXPECT_EQ(def->weight, 3000);
  EXPECT_EQ(strlen(def->head.look), 511u);
  EXPECT_EQ(def->head.viewTile, 4);
}

// A script power frees its reference as a script, so number pairs must never be stored there; the
// line is ignored for that kind and the reference stays null.
TEST_F(ObjDefsFileTest, IDRangesOfAScriptPowerAndRepeatedLines) {
  ASSERT_EQ(Load("CLIST: 1\nC: 1 \"A\" 1 1 LAND STATIC 1 1 1 1 1 1 1 1\nPOWER: \"p\" SCRIPT 1 1 1 1 1 1\n"
                 "POWER-IDRANGES: 1; 4-5\nEND\n",
                 'C'),
            1);
  EXPECT_EQ(At<CGCreatureDef>(1)->power->reference, nullptr);  // a script power's reference is a script
  ASSERT_EQ(Load("CLIST: 1\nC: 1 \"A\" 1 1 LAND STATIC 1 1 1 1 1 1 1 1\nPOWER: \"p\" SLEEP 1 1 1 1 1 1\n"
                 "POWER-IDRANGES: 2; 4-5 6-7\nPOWER-IDRANGES: 2;8\nPOWER: \"q\" STUN 1 1 1 1 1 1\n"
                 "OFFER: ITEM 1 1 1 1 1 \"a\" \"b\"\nEND\n",
                 'C'),
            1);
  const CGCreaturePower* power = At<CGCreatureDef>(1)->power;
  EXPECT_STREQ(power->name, "q");
  // The second POWER: line replaces the whole power, so the ranges given to the first one by two
  // lines are gone with it. The OFFER: line belongs to NPCs and is skipped.
  EXPECT_EQ(power->idRangeCount, 0);
}

// The numbers the item and creature sections read from a word of a line:
// each held to its field, a byte the low byte of its number.
TEST_F(ObjDefsFileTest, NumbersOfALineAreHeldToTheirFields) {
  using Field = int64_t (*)(const CGItemDef&);
  const Field weight = [](const CGItemDef& d) { return int64_t{d.weight}; };
  // An item without its RES record shows as -1. No row expects that value, so a record that was
  // not made fails the row instead of passing for a 0.
  const Field resID = [](const CGItemDef& d) { return int64_t{d.res ? d.res->id : -1}; };
  const Field chance = [](const CGItemDef& d) { return int64_t{d.res ? d.res->chance : -1}; };
  const Field replacement = [](const CGItemDef& d) { return int64_t{d.res ? d.res->replacementItem : -1}; };
  // Both texts go into one item entry. The row tests one of them, and the other is a harmless
  // filler: weight "1" or "RES: 1".
  struct Row {
    const char* weightWord;
    const char* resLine;
    Field field;
    int64_t value;
  };
  // The weight is held to 16 bits first and multiplied afterwards: 65536 becomes 65535 and then
  // 65535000. Negative numbers differ by field: a weight or chance of -1 is held at 0, while RES:
  // -1 keeps its 16 bits and is 65535. The REPITEM: number far below the 16-bit range is held at 0
  // again.
  const Row rows[] = {
      {"65535", "RES: 1", weight, 65535000},
      {"65536", "RES: 1", weight, 65535000},  // the 16-bit number held, not 0
      {"-1", "RES: 1", weight, 0},            // not 65535000
      {"99999999999999999999m", "RES: 1", weight, 65535},
      {"1", "RES: 65535", resID, 65535},
      {"1", "RES: G65536", resID, 65535},  // not 0
      {"1", "RES: -1", resID, 65535},
      {"1", "RES: 1 CHANCE 255", chance, 255},
      {"1", "RES: 1 CHANCE 256", chance, 255},  // an amount: held to its byte
      {"1", "RES: 1 CHANCE -1", chance, 0},
      {"1", "RES: 1 REPITEM 65536", replacement, 65535},
      {"1", "RES: 1 REPITEM -99999999999999999999", replacement, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.weightWord) + " / " + row.resLine);
    ASSERT_EQ(Load(std::string("ILIST: 1\nI: 1 \"Ring\" 1 TOOL ") + row.weightWord + "\n" + row.resLine + "\nEND\n",
                   'I'),
              1);
    ASSERT_NE(At<CGItemDef>(1), nullptr);
    EXPECT_EQ(row.field(*At<CGItemDef>(1)), row.value);
  }
  // AREFFECT: treats -1 as RES: does, giving 65535 and not 0. Only the first pair spells out its
  // type; the braced ones after it take theirs from it.
  for (const auto& [word, value] : {std::pair{"65535", 65535}, {"65536", 65535}, {"-1", 65535}}) {
    SCOPED_TRACE(word);
    ASSERT_EQ(Load(std::string("CLIST: 1\nC: 1 \"A\" 1 1 LAND STATIC 1 1 1 1 1 1 1 1\nAREFFECT: ") + word + "\nEND\n",
                   'C'),
              1);
    EXPECT_EQ(At<CGCreatureDef>(1)->attackEffect, value);
  }
}

// A byte amount (a delay, a chance, a level, a difficulty, charges, a
// multiplier) is held to 0..255: 300 is 255, never 44, and 256 never the 0
// that means "no delay" or "always". A byte code (a TYPE value, a wind use,
// an ammunition type, a parameter, an anchor) keeps its low byte.
TEST_F(ObjDefsFileTest, ByteAmountsAreHeldAndByteCodesKeepTheirLowByte) {
  // Each base text is a complete entry with ID 1 but without END, so a row can add its line to it;
  // the loop closes the section.
  const std::string item = "ILIST: 1\nI: 1 \"Ring\" 1 TOOL 1\n";
  const std::string creature = "CLIST: 1\nC: 1 \"A\" 1 1 LAND STATIC 1 1 1 1 1 1 1 1\n";
  const std::string npc = "NLIST: 1\nN: 1 \"Gwen\" MERCHANT 3 \"Hi\"\n";
  const std::string vehicle = "VLIST: 1\nV: 1 \"Raft\" 60 2 WATER 1 7\n";
  struct Row {
    std::string text;
    char kind;
    // Takes an untyped pointer because the rows mix four record types. The cast inside each
    // function has to agree with the row's kind letter.
    int64_t (*field)(const void* def);
    int64_t value;
  };
  // The two rules side by side: a WEAPON: delay of 256 is held at 255 and one of -1 at 0, whereas
  // AMMO: 258 is 256 + 2 and keeps 2, and BPARAM: -1 keeps its low byte, 255.
  const Row rows[] = {
      {item + "WEAPON: 2 1 4 0 1 300\n", 'I', [](const void* d) { return int64_t{static_cast<const CGItemDef*>(d)->weaponDelay}; }, 255},
      {item + "WEAPON: 2 1 4 0 1 256\n", 'I', [](const void* d) { return int64_t{static_cast<const CGItemDef*>(d)->weaponDelay}; }, 255},
      {item + "WEAPON: 2 1 4 0 1 -1\n", 'I', [](const void* d) { return int64_t{static_cast<const CGItemDef*>(d)->weaponDelay}; }, 0},
      {item + "NDMULT: 300\n", 'I', [](const void* d) { return int64_t{static_cast<const CGItemDef*>(d)->damageMultiplier}; }, 255},
      {item + "USECHARGES: 256\n", 'I', [](const void* d) { return int64_t{static_cast<const CGItemDef*>(d)->useCharges}; }, 255},
      {item + "AMMO: 258\n", 'I', [](const void* d) { return int64_t{static_cast<const CGItemDef*>(d)->ammoType}; }, 2},
      {item + "AMMOTYPE: 257\n", 'I', [](const void* d) { return int64_t{static_cast<const CGItemDef*>(d)->ammoType}; }, 1},
      {item + "TYPE: 259\n", 'I', [](const void* d) { return int64_t{static_cast<const CGItemDef*>(d)->typeValue}; }, 3},
      {item + "BPARAM: -1\n", 'I', [](const void* d) { return int64_t{static_cast<const CGItemDef*>(d)->param}; }, 255},
      {creature + "POWER: \"p\" SLEEP 256 1 1 1 1 1\n", 'C', [](const void* d) { return int64_t{static_cast<const CGCreatureDef*>(d)->power->chance}; }, 255},
      {creature + "POWER: \"p\" SLEEP 1 1 1 1 1 1\nPOWER-SAVE: 300\n", 'C', [](const void* d) { return int64_t{static_cast<const CGCreatureDef*>(d)->power->save}; }, 255},
      {creature + "ATTACKDELAY: 256\n", 'C', [](const void* d) { return int64_t{static_cast<const CGCreatureDef*>(d)->attackDelay}; }, 255},
      {creature + "PLEVEL: 300\n", 'C', [](const void* d) { return int64_t{static_cast<const CGCreatureDef*>(d)->powerLevel}; }, 255},
      {creature + "WIND: 257\n", 'C', [](const void* d) { return int64_t{static_cast<const CGCreatureDef*>(d)->wind}; }, 1},
      {creature + "TYPE: 258 259\n", 'C', [](const void* d) { return int64_t{static_cast<const CGCreatureDef*>(d)->typeValues[1]}; }, 3},
      {npc + "OFFER: XHP 4 5 100 256 6 \"a\" \"b\"\n", 'N', [](const void* d) { return int64_t{static_cast<const CGNPCDef*>(d)->offer->chance}; }, 255},
      {npc + "ANCHOR: 258\n", 'N', [](const void* d) { return int64_t{static_cast<const CGNPCDef*>(d)->anchor}; }, 2},
      {vehicle + "WIND: 259\n", 'V', [](const void* d) { return int64_t{static_cast<const CGVehicleDef*>(d)->wind}; }, 3},
      {vehicle + "TYPE: -1\n", 'V', [](const void* d) { return int64_t{static_cast<const CGVehicleDef*>(d)->typeValue}; }, 255},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    ASSERT_EQ(Load(row.text + "END\n", row.kind), 1);
    // The record is fetched by its real type and only then made untyped, so the row's function
    // casts back to the type it came from. The casts also give the branches one common type.
    const void* def = row.kind == 'I'   ? static_cast<const void*>(At<CGItemDef>(1))
                      : row.kind == 'C' ? static_cast<const void*>(At<CGCreatureDef>(1))
                      : row.kind == 'N' ? static_cast<const void*>(At<CGNPCDef>(1))
                                        : static_cast<const void*>(At<CGVehicleDef>(1));
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(row.field(def), row.value);
  }
}

// The pair count sizes the list it allocates: past 16 bits it is refused
// with its message, and each pair's IDs are held to 16 bits.
TEST_F(ObjDefsFileTest, IDRangeCountsAreCappedAndTheirIDsHeld) {
  // The power is of kind SLEEP, not SCRIPT, so it accepts ranges.
  const char* creature = "CLIST: 1\nC: 1 \"A\" 1 1 LAND STATIC 1 1 1 1 1 1 1 1\nPOWER: \"p\" SLEEP 1 1 1 1 1 1\n";
  struct Row {
    const char* line;
    int count;
    // Flattened: low, high, low, high, so twice as many numbers as the count.
    std::vector<uint16_t> pairs;
    const char* output;
  };
  // The count on the line is an upper bound: the first row allows 65535 pairs and ends with the 2
  // it holds. The twenty-digit count is printed as the largest signed 64-bit number, where the
  // reading stops. In -5-6 the first minus is a sign and the second the separator, so the low is
  // 65531 and the high of 6 is raised to it.
  const Row rows[] = {
      {"POWER-IDRANGES: 65535; 4-70000 65535", 2, {4, 65535, 65535, 65535}, ""},
      {"POWER-IDRANGES: 65536; 4-5", 0, {},
       "ERROR (LoadCreateDefs): POWER-IDRANGES: count 65536 is above the limit of 65535\n"},
      {"POWER-IDRANGES: 99999999999999999999; 4-5", 0, {},
       "ERROR (LoadCreateDefs): POWER-IDRANGES: count 9223372036854775807 is above the limit of 65535\n"},
      {"POWER-IDRANGES: -1; 4-5", 0, {}, ""},  // none, where -1 once asked for 65535 pairs
      // A high below the low is the low; -5 is 65531 as "%hu" reads it; a low of 0 ends them.
      {"POWER-IDRANGES: 3; 9-3 -5-6 0-6", 2, {9, 9, 65531, 65531}, ""},
      {"POWER-IDRANGES: 2; 9-3 -99999-6", 1, {9, 9}, ""},  // past 16 bits the low is held at 0
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    std::string output;
    ASSERT_EQ(Load(std::string(creature) + row.line + "\nEND\n", 'C', &output), 1);
    const CGCreaturePower* power = At<CGCreatureDef>(1)->power;
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(output, row.output);
    // Has to stop the test on a mismatch, since the count decides how far the pairs are read
    // below.
    ASSERT_EQ(power->idRangeCount, row.count);
    const auto* pairs = static_cast<const uint16_t*>(power->reference);
    // With a count of 0 this builds an empty vector, even from a null reference, as C++ allows
    // adding 0 to a null pointer.
    EXPECT_EQ(std::vector<uint16_t>(pairs, pairs + 2 * row.count), row.pairs);
  }
}

}  // namespace
