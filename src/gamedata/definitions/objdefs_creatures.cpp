// The creature section of objdefs.dat: "C:" entries with their keywords and
// the creature's special power ("POWER:" and the "POWER-" lines after it).
#include <cstdint>
#include <memory>
#include <new>

#include "framework/files/data_count.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/definitions/keyword_tables.h"
#include "gamedata/definitions/objdefs_sections.h"

namespace {

using Def = CGCreatureDef;
using Power = CGCreaturePower;

// Fourteen values in four forms, straight from the file, so that they may
// stand on several lines.
void* ReadEntry(ObjDefFields& in, uint16_t* id) {
  Def* def = new (std::nothrow) Def;
  if (!def) return nullptr;
  ReadIDAndName(in, def->head);
  in.U16(&def->head.tile);
  in.U16(&def->head.type);
  in.NextForm();
  char word[kObjDefWordSize];
  if (in.Word(word)) def->moveClass = FitCode<uint16_t>(ParseTerrainType(word));
  if (in.Word(word)) def->aiMode = FitCode<uint8_t>(ParseAIMode(word));
  in.U16(&def->hpMax);
  in.S16(&def->ac);
  in.NextForm();
  in.S16(&def->attackBonus);
  in.U16(&def->damageCount);
  in.U16(&def->damageSides);
  in.S16(&def->damageBonus);
  in.NextForm();
  in.Int(&def->xp);
  in.U16(&def->killTreasure);
  *id = def->head.id;
  return def;
}

int ReadBoard(ObjDefFields& in, ObjDefState& state) {
  Def* def = CurrentRecord<Def>(state);
  if (!def) return kObjDefNoTarget;
  in.U16(&def->board1);
  in.U16(&def->board2);
  def->boardFlags |= 1;
  return kObjDefDone;
}

int ReadVehicle(ObjDefFields& in, ObjDefState& state) {
  Def* def = CurrentRecord<Def>(state);
  if (!def) return kObjDefNoTarget;
  in.U16(&def->board1);
  def->boardFlags |= 2;
  return kObjDefDone;
}

// "AREFFECT:" takes its word as atoi reads it, held to the field: an
// unreadable one gives 0.
int ReadAttackEffect(ObjDefFields& in, ObjDefState& state) {
  Def* def = CurrentRecord<Def>(state);
  if (!def) return kObjDefNoTarget;
  char word[kObjDefWordSize];
  if (in.Word(word)) StoreCode(def->attackEffect, ParseInt64(word));
  return kObjDefDone;
}

// "POWER:" "name" kind chance range duration resisting-item sound type
int ReadPower(ObjDefFields& in, ObjDefState& state) {
  Def* def = CurrentRecord<Def>(state);
  if (!def) return kObjDefNoTarget;
  auto power = std::unique_ptr<Power>(new (std::nothrow) Power);
  if (!power) return kObjDefFail;
  in.Quoted(&power->name, 1);
  char word[kObjDefWordSize];
  if (in.Word(word)) power->kind = FitCode<uint16_t>(ParsePowerKind(word));
  in.U8(&power->chance);
  in.U16(&power->range);
  in.U16(&power->duration);
  in.U16(&power->resItem);
  in.U16(&power->fx[1]);
  in.U16(&power->fx[0]);
  // The old power is the current one whenever it exists: the new one takes its place.
  delete def->power;
  def->power = power.release();
  state.power = def->power;
  return kObjDefDone;
}

int ReadIDRange(ObjDefFields& in, ObjDefState& state) {
  Power* power = state.power;
  if (!power) return kObjDefNoTarget;
  uint16_t low = 0, high = 0;
  if (!in.U16(&low)) return kObjDefDone;
  power->param1 = low;
  if (!in.U16(&high)) return kObjDefDone;
  if (high < low) power->param1 = high;
  power->param2 = high;
  return kObjDefDone;
}

// "POWER-IDRANGES: count; low-high low-high ...": a new line replaces the
// ranges; the count holds the pairs actually given.
int ReadIDRanges(ObjDefFields& in, ObjDefState& state) {
  Power* power = state.power;
  if (!power) return kObjDefNoTarget;
  // A script power's reference is its script: ranges have no place there.
  if (power->kind == kPowerKindScript) return kObjDefDone;
  char text[kObjDefWordSize];
  long long count = 0;
  int semicolon = in.ToSemicolon(text);
  if (ScanFields(text, &count) != 1) return kObjDefDone;
  // The pairs are counted in 16 bits; a negative count gives none.
  if (!CheckCountLimit("LoadCreateDefs", "POWER-IDRANGES:", count, kMaxIdListCount))
    return kObjDefDone;
  std::unique_ptr<uint16_t[]> pairs;
  int stored = 0;
  if (count > 0 && semicolon) {
    pairs.reset(new (std::nothrow) uint16_t[2 * count]());
    if (!pairs) return kObjDefFail;
    while (stored < count && in.LineWord(text, 1)) {
      // low-high, each a 16-bit ID by the code rule; a missing or lower high is the low.
      uint16_t low = 0, high = 0;
      if (!ParseFieldRange<FieldRule::kCode>(text, &low, &high) || low == 0) break;
      pairs[2 * stored] = low;
      pairs[2 * stored + 1] = high;
      ++stored;
    }
  }
  delete[] static_cast<uint16_t*>(power->reference);
  power->reference = stored ? pairs.release() : nullptr;
  power->idRangeCount = FitAmount<uint16_t>(stored);
  return kObjDefDone;
}

const ObjDefKeyword kKeywords[] = {
    {"SAVES:", ReadNumbers<&Def::saves>, 0},
    {"RANGE:", ReadNumbers<&Def::range>, 0},
    {"RANGEFX:", ReadCode<&Def::rangeFX, ParseColor>, 0},
    {"ATTACKDELAY:", ReadNumbers<&Def::attackDelay>, 0},
    {"LOOK:", ReadLook<Def>, 0},
    {"VTILE:", ReadViewTile<Def>, 0},
    {"FEARLESS", SetBits<&Def::behaviourFlags, kCreatureFearless>, 0},
    {"ZOOMRANGED", SetBits<&Def::behaviourFlags, kCreatureZoomRanged>, 0},
    {"DEFENDER", SetBits<&Def::behaviourFlags, kCreatureDefender>, 0},
    {"BOARD:", ReadBoard, 0},
    {"VEHICLE:", ReadVehicle, 0},
    {"BOARDTILE", SetBits<&Def::boardFlags, 4>, 1},
    {"MOVEEFFECT", SetBits<&Def::creatureFlags, kCreatureMoveEffect>, 1},
    {"WIND:", ReadByteCodes<&Def::wind>, 0},
    {"EGROUP:", ReadNumbers<&Def::eGroup>, 0},
    {"EGTREASURE:", ReadNumbers<&Def::egTreasure>, 0},
    {"AREFFECT:", ReadAttackEffect, 0},
    {"EPOWER:", ReadNumbers<&Def::effectPower>, 1},
    {"RESISTANCE:", ReadNumbers<&Def::resistanceGroup>, 1},
    {"KILLSCRIPT:", ReadNumbers<&Def::killScript>, 0},
    {"REFID:", ReadNumbers<&Def::refID>, 0},
    {"TYPE:", ReadByteCodes<&Def::typeValues>, 1},
    {"PLEVEL:", ReadNumbers<&Def::powerLevel>, 1},
    {"POWER:", ReadPower, 0},
    {"POWER-CHECKLOS", SetBits<&Power::checkLOS, 1>, 1},
    {"POWER-IDRANGE:", ReadIDRange, 0},
    {"POWER-IDRANGES:", ReadIDRanges, 0},
    {"POWER-SAVE:", ReadNumbers<&Power::save>, 1},
    {"POWER-DAMAGE:", ReadNumbers<&Power::damage>, 1},
    {"POWER-RESITEM:", ReadNumbers<&Power::resItem, &Power::resQuantity>, 1},
    {"POWER-RID:", ReadNumbers<&Power::resistanceID>, 1},
    {"POWER-FX:", ReadNumbers<&Power::fx>, 1},
    {"POWER-RANGEFX:", ReadCode<&Power::rangeFX, ParseColor>, 1},
    {"POWER-RIFX:", ReadNumbers<&Power::resistedFX>, 1},
};

}  // namespace

const ObjDefSection kCreatureSection =
    MakeObjDefSection<Def>('C', "creature def", ReadEntry, FreeCreatureDefList, kKeywords);
