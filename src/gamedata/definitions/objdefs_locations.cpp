// The location section of objdefs.dat: "L:" entries and their keywords.
#include <new>

#include "framework/utilities/checked_numbers.h"
#include "gamedata/definitions/keyword_tables.h"
#include "gamedata/definitions/objdefs_sections.h"

namespace {

using Def = CGLocationDef;

// ID "name" tile location-kind activation entry-value
void* ReadEntry(ObjDefFields& in, uint16_t* id) {
  Def* def = new (std::nothrow) Def;
  if (!def) return nullptr;
  // Values are taken in file order as one form: after the first read that fails the later ones
  // fail too, and their fields stay as new Def left them.
  ReadIDAndName(in, def->head);
  in.U16(&def->head.tile);
  char word[kObjDefWordSize];
  if (in.Word(word)) def->head.type = FitCode<uint16_t>(ParseLocationKind(word));
  if (in.Word(word)) def->activation = FitCode<uint8_t>(ParseActivation(word));
  // Only the low byte is kept, so 257 is stored as 1.
  in.Code8(&def->entryValue);
  *id = def->head.id;
  return def;
}

// The closing 0 of each row means that a keyword line before the first "L:" entry is ignored and
// does not end the load. The locationFlags bits are ORed in, so VEHICLES and ENTER together give
// 9.
const ObjDefKeyword kKeywords[] = {
    {"LOOK:", ReadLook<Def>, 0},
    {"VTILE:", ReadViewTile<Def>, 0},
    {"LSOUND:", ReadNumbers<&Def::sound>, 0},
    {"LFX:", ReadNumbers<&Def::fx>, 0},
    {"BMESSAGE:", ReadText<&Def::beforeMessage>, 0},
    {"AMESSAGE:", ReadText<&Def::afterMessage>, 0},
    {"WAIT:", ReadNumbers<&Def::wait>, 0},
    {"CBUFFERING", SetBits<&Def::buffering, 1>, 0},
    {"VEHICLES", SetBits<&Def::locationFlags, 1>, 0},
    {"NOBASETILE", SetBits<&Def::locationFlags, 2>, 0},
    {"AMESSAGEDARK", SetBits<&Def::locationFlags, 4>, 0},
    {"ENTER", SetBits<&Def::locationFlags, 8>, 0},
};

}  // namespace

const ObjDefSection kLocationSection =
    MakeObjDefSection<Def>('L', "location def", ReadEntry, FreeLocationDefList, kKeywords);
