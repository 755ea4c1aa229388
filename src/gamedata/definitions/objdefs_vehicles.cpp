// The vehicle section of objdefs.dat: "V:" entries and their keywords. A
// vehicle either holds cargo or is carried as an item, never both.
#include <cmath>
#include <new>

#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/definitions/keyword_tables.h"
#include "gamedata/definitions/objdefs_sections.h"

namespace {

using Def = CGVehicleDef;

// A vehicle may slow the party's timers this many times over and no more.
constexpr float kMaxVehicleSpeedFactor = 256.0f;

// ID "name" tile type movement-class speed-factor entry-value
void* ReadEntry(ObjDefFields& in, uint16_t* id) {
  Def* def = new (std::nothrow) Def;
  if (!def) return nullptr;
  ReadIDAndName(in, def->head);
  in.U16(&def->head.tile);
  in.U16(&def->head.type);
  char word[kObjDefWordSize];
  if (in.Word(word)) def->moveClass = FitCode<uint16_t>(ParseTerrainType(word));
  float speed = def->speed;
  if (in.Float(&speed)) {
    // The factor multiplies the turn timers' 16-bit intervals, which are then
    // truncated to whole turns: it must be a number those can hold.
    if (std::isfinite(speed) && speed >= 0.0f && speed <= kMaxVehicleSpeedFactor)
      def->speed = speed;
    else
      TDPrintLine("ERROR (LoadCreateDefs): Invalid speed factor %g for vehicle %d (not in 0-%g)", speed,
                  def->head.id, static_cast<double>(kMaxVehicleSpeedFactor));
  }
  in.U16(&def->entryValue);
  *id = def->head.id;
  return def;
}

int ReadPortableItem(ObjDefFields& in, ObjDefState& state) {
  Def* def = CurrentRecord<Def>(state);
  if (!def) return kObjDefNoTarget;
  uint16_t item = 0;
  if (!in.U16(&item)) return kObjDefDone;
  if (def->cargoCapacity > 0) {
    TDPrintLine("ERROR (LoadCreateDefs): A vehicle that holds cargo may not be portable");
    return kObjDefDone;
  }
  def->portableItem = item;
  return kObjDefDone;
}

int ReadCargoCapacity(ObjDefFields& in, ObjDefState& state) {
  Def* def = CurrentRecord<Def>(state);
  if (!def) return kObjDefNoTarget;
  int32_t capacity = 0;
  if (!in.Int(&capacity)) return kObjDefDone;
  if (def->portableItem != 0) {
    TDPrintLine("ERROR (LoadCreateDefs): A portable vehicle may not hold cargo");
    return kObjDefDone;
  }
  def->cargoCapacity = capacity;
  return kObjDefDone;
}

const ObjDefKeyword kKeywords[] = {
    {"LOOK:", ReadLook<Def>, 0},
    {"VTILE:", ReadViewTile<Def>, 0},
    {"VLTERRAIN:", ReadNumbers<&Def::flightClass>, 0},
    {"VSOUND:", ReadNumbers<&Def::sounds>, 0},
    {"ITEMS:", ReadNumbers<&Def::items>, 0},
    {"ITEMDEF:", ReadPortableItem, 0},
    {"CARGOCAP:", ReadCargoCapacity, 0},
    {"HP:", ReadNumbers<&Def::hpMax>, 0},
    {"AC:", ReadNumbers<&Def::ac>, 0},
    {"WIND:", ReadByteCodes<&Def::wind>, 0},
    {"TYPE:", ReadByteCodes<&Def::typeValue>, 0},
};

}  // namespace

const ObjDefSection kVehicleSection =
    MakeObjDefSection<Def>('V', "vehicle def", ReadEntry, FreeVehicleDefList, kKeywords);
