// The item section of objdefs.dat: "I:" entries and their keywords, with the
// item's spell ("SPELL:", "SPM:", "SPPOWER:") and resistance ("RES:").
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "framework/files/read_notes.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/definitions/keyword_tables.h"
#include "gamedata/definitions/objdefs_sections.h"

namespace {

using Def = CGItemDef;

// A number of weight units, or with a trailing m of thousandths; the number
// is held to 16 bits unsigned, as the file gives it.
int32_t ParseWeight(const char* word) {
  int64_t amount = 0;
  const char* unit = nullptr;
  if (!ParseBoundedNumber(word, 0, UINT16_MAX, &amount, &unit)) {
    NoteScanStop("I:", word, 0, 1);  // a word, or a number past the field
    return 0;
  }
  return static_cast<int32_t>(*unit == 'm' ? amount : amount * 1000);
}

// ID "name" tile item-type weight
void* ReadEntry(ObjDefFields& in, uint16_t* id) {
  Def* def = new (std::nothrow) Def;
  if (!def) return nullptr;
  ReadIDAndName(in, def->head);
  in.U16(&def->head.tile);
  char word[kObjDefWordSize];
  if (in.Word(word)) def->head.type = FitCode<uint16_t>(ParseItemType(word));
  if (in.Word(word)) def->weight = ParseWeight(word);
  // An interactive container is opened where it stands, never picked up.
  if (def->head.type == kItemTypeIContainer) def->itemFlags &= static_cast<uint8_t>(~kItemFlagGet);  // narrow: a mask of the record's own bits
  *id = def->head.id;
  return def;
}

int ReadWeapon(ObjDefFields& in, ObjDefState& state) {
  Def* def = CurrentRecord<Def>(state);
  if (!def) return kObjDefNoTarget;
  def->itemFlags |= kItemFlagWeapon;
  ReadValue(in, def->weapon);
  in.U8(&def->weaponDelay);
  return kObjDefDone;
}

int ReadArmor(ObjDefFields& in, ObjDefState& state) {
  Def* def = CurrentRecord<Def>(state);
  if (!def) return kObjDefNoTarget;
  def->itemFlags |= kItemFlagArmor;
  in.U16(&def->armour);
  return kObjDefDone;
}

int ReadShield(ObjDefFields& in, ObjDefState& state) {
  Def* def = CurrentRecord<Def>(state);
  if (!def) return kObjDefNoTarget;
  def->head.type = kItemTypeShield;
  in.U16(&def->armour);
  return kObjDefDone;
}

int ReadAmmo(ObjDefFields& in, ObjDefState& state) {
  Def* def = CurrentRecord<Def>(state);
  if (!def) return kObjDefNoTarget;
  def->itemFlags &= static_cast<uint8_t>(~kItemFlagWeapon);  // narrow: a mask of the record's own bits
  def->head.type = kItemTypeAmmo;
  in.Code8(&def->ammoType);
  return kObjDefDone;
}

// spell-type sound effect-type value value value light-level
int ReadSpell(ObjDefFields& in, ObjDefState& state) {
  Def* def = CurrentRecord<Def>(state);
  if (!def) return kObjDefNoTarget;
  auto spell = std::unique_ptr<CGItemSpell>(new (std::nothrow) CGItemSpell);
  if (!spell) return kObjDefFail;
  def->head.type = kItemTypeSpell;
  char word[kObjDefWordSize];
  if (in.Word(word)) spell->type = FitCode<uint16_t>(ParseSpellType(word));
  in.U16(&spell->fxSound);
  in.U16(&spell->fxType);
  ReadValue(in, spell->values);
  // The sixth number is the only place a LIGHT spell's strength can come from.
  in.U16(&spell->lightLevel);
  delete def->spell;
  def->spell = spell.release();
  return kObjDefDone;
}

int ReadSpellDice(ObjDefFields& in, ObjDefState& state) {
  Def* def = CurrentRecord<Def>(state);
  if (!def) return kObjDefNoTarget;
  CGItemSpell* spell = def->spell;
  if (!spell) return kObjDefDone;
  in.U16(&spell->diceBonus);
  in.U16(&spell->diceCount);
  in.U16(&spell->diceSides);
  char word[kObjDefWordSize];
  if (in.LineWord(word) && strcmp(word, "-PURE") == 0) spell->pure = 1;
  return kObjDefDone;
}

int ReadSpellPower(ObjDefFields& in, ObjDefState& state) {
  Def* def = CurrentRecord<Def>(state);
  if (!def) return kObjDefNoTarget;
  if (def->spell) in.U16(&def->power);
  return kObjDefDone;
}

int ReadVehicleItem(ObjDefFields& in, ObjDefState& state) {
  Def* def = CurrentRecord<Def>(state);
  if (!def) return kObjDefNoTarget;
  in.U16(&def->refID);
  def->max = 1;
  return kObjDefDone;
}

int ReadGet(ObjDefFields& in, ObjDefState& state) {
  Def* def = CurrentRecord<Def>(state);
  if (!def) return kObjDefNoTarget;
  uint16_t value = 0;
  if (!in.U16(&value)) return kObjDefDone;
  if (value == 0) {
    def->itemFlags &= static_cast<uint8_t>(~kItemFlagGet);  // narrow: a mask of the record's own bits
  } else if (def->head.type == kItemTypeIContainer) {
    TDPrintLine("ERROR (LoadCreateDefs): GET must be 0 for an interactive container, resetting");
    def->itemFlags &= static_cast<uint8_t>(~kItemFlagGet);  // narrow: a mask of the record's own bits
  } else {
    def->itemFlags |= kItemFlagGet;
  }
  return kObjDefDone;
}

// "RES: [G]id" then CHANCE, UCHARGES and REPITEM with their numbers, in any order.
int ReadRes(ObjDefFields& in, ObjDefState& state) {
  Def* def = CurrentRecord<Def>(state);
  if (!def) return kObjDefNoTarget;
  if (def->res) return kObjDefDone;
  char word[kObjDefWordSize];
  if (!in.LineWord(word)) return kObjDefDone;
  CGItemRes* res = new (std::nothrow) CGItemRes;
  if (!res) {
    TDPrintLine("ERROR (LoadCreateDefs RES): Could not create object");
    return kObjDefFail;
  }
  const char* id = word;
  if (*id == 'G') {
    res->isGroup = 1;
    ++id;
  }
  StoreCode(res->id, ParseInt64(id));
  def->res = res;
  def->itemFlags |= kItemFlagRes;
  while (in.LineWord(word)) {
    int which = strcmp(word, "CHANCE") == 0 ? 1 : strcmp(word, "UCHARGES") == 0 ? 2 : strcmp(word, "REPITEM") == 0 ? 3 : 0;
    if (!which) continue;
    int64_t value = 0;
    if (!in.LineWord(word) || ScanFields(word, &value) != 1) break;
    if (which == 1) StoreAmount(res->chance, value);
    if (which == 2) StoreAmount(res->useCharges, value);
    if (which == 3) StoreCode(res->replacementItem, value);
  }
  return kObjDefDone;
}

const ObjDefKeyword kKeywords[] = {
    {"LOOK:", ReadLook<Def>, 0},
    {"VTILE:", ReadViewTile<Def>, 0},
    {"IMESSAGE:", ReadText<&Def::message>, 0},
    {"CORE", SetBits<&Def::itemFlags, kItemFlagCore>, 0},
    {"2H", SetBits<&Def::itemFlags, kItemFlag2H>, 0},
    {"NODARK", SetBits<&Def::itemFlags, kItemFlagNoDark>, 0},
    {"HIDDEN", SetBits<&Def::itemFlags, kItemFlagHidden>, 0},
    {"COVERUSE", SetBits<&Def::itemFlags2, kItemFlag2CoverUse>, 0},
    {"WEAPON:", ReadWeapon, 0},
    {"NDMULT:", ReadNumbers<&Def::damageMultiplier>, 0},
    {"RANGEFX:", ReadCode<&Def::weaponRangeFX, ParseColor>, 0},
    {"ARMOR:", ReadArmor, 0},
    {"SHIELD:", ReadShield, 0},
    {"AMMO:", ReadAmmo, 0},
    {"AMMOTYPE:", ReadByteCodes<&Def::ammoType>, 0},
    {"SPELL:", ReadSpell, 0},
    {"SPM:", ReadSpellDice, 0},
    {"SPPOWER:", ReadSpellPower, 0},
    {"POWER:", ReadNumbers<&Def::power>, 0},
    {"USECHARGES:", ReadNumbers<&Def::useCharges>, 0},
    {"CHARGES:", ReadNumbers<&Def::charges>, 0},
    {"MAX:", ReadNumbers<&Def::max>, 0},
    {"CAPACITY:", ReadNumbers<&Def::capacity>, 0},
    {"SECURITY:", ReadCode<&Def::security, ParseSecurity>, 0},
    {"TREASURE:", ReadNumbers<&Def::treasure>, 0},
    {"EFFECT:", ReadNumbers<&Def::effect>, 0},
    {"ISOUND:", ReadNumbers<&Def::sound>, 0},
    {"REFID:", ReadNumbers<&Def::refID>, 0},
    {"VEHICLE:", ReadVehicleItem, 0},
    {"ISCRIPT:", ReadNumbers<&Def::useScript>, 0},
    {"GSCRIPT:", ReadNumbers<&Def::getScript>, 0},
    {"GET:", ReadGet, 0},
    {"TYPE:", ReadByteCodes<&Def::typeValue>, 0},
    {"BPARAM:", ReadByteCodes<&Def::param>, 0},
    {"RES:", ReadRes, 0},
};

}  // namespace

const ObjDefSection kItemSection = MakeObjDefSection<Def>('I', "item def", ReadEntry, FreeItemDefList, kKeywords);
