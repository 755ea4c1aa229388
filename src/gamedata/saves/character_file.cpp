// The character file's sections: one table of keyword rows per section
// drives the reader and the writer, in the order the lines are written.
#include "gamedata/saves/character_file.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <type_traits>

#include "framework/files/atomic_file.h"
#include "framework/files/data_file.h"
#include "framework/files/read_notes.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "framework/containers/vp_list.h"
#include "gamedata/character/character.h"
#include "gamedata/character/container.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/id_string.h"
#include "gamedata/character/inventory.h"
#include "gamedata/objects/item_entries.h"
#include "gamedata/definitions/keyword_tables.h"
#include "gamedata/objects/objects.h"
#include "gamedata/character/pc_resistances.h"
#include "gamedata/character/point_counters.h"
#include "gamedata/rules/facing.h"
#include "gamedata/saves/save_area.h"
#include "gamedata/objects/word_lists.h"
#include "platform/system_errors.h"

namespace {

constexpr int kSpellListLimit = 4096;  // 1 to 4095 spells
constexpr int kMaxValues = 6;

struct PCLoad {
  CDataFile* reader = nullptr;
  CIDString* options = nullptr;
  // A character file of a save: a written row without all its values is
  // damage, not a row that keeps some fields.
  int strict = 0;
};

// One keyword line of a section. forms gives the values, one letter each
// (u word, s short, i int, U unsigned, as the file has them); each is read
// from the rest of the line as a whole number and held to its field by the
// store (values not given keep their field), and written " %ld" each.
struct PCRow {
  const char* keyword;
  const char* forms = "";
  void (*store)(CGPC*, const long* values, int got) = nullptr;
  int least = -1;  // the values a line must give (-1: every one of forms)
  // The values to write; 0: not written now. Null: the row's own writer, or none.
  int (*load)(const CGPC*, long* values) = nullptr;
  int (*read)(PCLoad*, CGPC*) = nullptr;  // its own reader (in place of forms and store)
  void (*write)(FILE*, const CGPC*) = nullptr;
  int ownLines = 0;  // the reader has read its lines through; the next one is not skipped
  // Written into every character file of a save: one there without it is
  // damaged. (Every character the game holds has its flags.)
  int savedAlways = 0;
};

CGCreature* Body(const CGPC* pc) { return pc->body; }
CGCreatureDef* BodyDef(const CGPC* pc) { return pc->body->def; }

int ScanForms(const char* text, const char* forms, long* values) {
  int got = 0;
  for (; text && forms[got] && got < kMaxValues; ++got) {
    int64_t value = 0;
    if (!ParseBoundedNumber(text, LONG_MIN, LONG_MAX, &value, &text)) break;
    values[got] = static_cast<long>(value);
  }
  return got;
}

// BDEF: and DEF: a tile number and a movement-class word or number and a movement-class word or number.
int ReadTileAndClass(PCLoad* load, uint16_t* tile, uint16_t* moveClass) {
  const char* rest = load->reader->ReadLine();
  int64_t value = 0;
  if (!rest || !ParseBoundedNumber(rest, INT64_MIN, INT64_MAX, &value, &rest)) return 1;
  StoreCodeNoted(*tile, value);
  char word[kDataFileTextSize] = "";
  if (sscanf(rest, "%4095s", word) == 1) StoreCode(*moveClass, ParseTerrainType(word));
  return 1;
}

int ReadScenarioID(PCLoad* load, CGPC*) {
  const char* word = load->reader->ReadArg();
  if (word && load->options) load->options->SetText(word);
  return 1;
}

const PCRow kGeneralRows[] = {
    {.keyword = "BDEF:",
     .forms = "uu",
     .load =
         [](const CGPC* pc, long* v) {
           v[0] = pc->baseTile;
           v[1] = pc->baseMoveClass;
           return 1;
         },
     .read = [](PCLoad* load, CGPC* pc) { return ReadTileAndClass(load, &pc->baseTile, &pc->baseMoveClass); }},
    {.keyword = "DEF:",
     .forms = "uu",
     .load =
         [](const CGPC* pc, long* v) {
           v[0] = BodyDef(pc)->head.tile;
           v[1] = BodyDef(pc)->moveClass;
           return 1;
         },
     .read =
         [](PCLoad* load, CGPC* pc) { return ReadTileAndClass(load, &BodyDef(pc)->head.tile, &BodyDef(pc)->moveClass); }},
    {.keyword = "POS:",
     .forms = "ussu",
     .store =
         [](CGPC* pc, const long* v, int got) {
           if (got > 0) StoreCodeNoted(pc->map, v[0]);
           if (got > 1) StoreCodeNoted(Body(pc)->head.x, v[1]);
           if (got > 2) StoreCodeNoted(Body(pc)->head.y, v[2]);
           StoreCode(Body(pc)->head.facing, got > 3 ? v[3] : static_cast<long long>(kFacingNone));
         },
     .least = 3,
     .load =
         [](const CGPC* pc, long* v) {
           v[0] = pc->map;
           v[1] = Body(pc)->head.x;
           v[2] = Body(pc)->head.y;
           v[3] = Body(pc)->head.facing;
           return 1;
         }},
    {.keyword = "SCENID:", .read = ReadScenarioID},  // written by SavePC when it is given one
};

// ---- !CHARACTER rows that need more than numbers ------------------------------------

int ReadName(PCLoad* load, CGPC* pc) {
  const char* rest = load->reader->ReadLine();
  if (!rest || rest[0] != ' ') return 1;
  while (*rest == ' ') ++rest;
  if (*rest) BodyDef(pc)->head.SetName(rest);
  return 1;
}

void WriteName(FILE* file, const CGPC* pc) {
  const char* name = BodyDef(pc)->head.name;
  fprintf(file, "NAME: %s\n", name ? name : "");
}

void WriteSleepEx(FILE* file, const CGPC* pc) {
  if (pc->pcFlags & kPCSleepEx) fputs("SLEEPEX\n", file);
}

int ReadMorale(PCLoad* load, CGPC* pc) { return LoadPCMoraleOpenFile(load->reader, pc); }
void WriteMorale(FILE* file, const CGPC* pc) { SavePCMoraleOpenFile(file, pc); }
int ReadPointMods(PCLoad* load, CGPC* pc) { return LoadPCMListOpenFile(load->reader, &pc->pointMods); }
void WritePointMods(FILE* file, const CGPC* pc) {
  if (pc->pointMods && pc->pointMods->GetHead()) SavePCMListOpenFile(file, pc->pointMods);
}
int ReadFlags(PCLoad* load, CGPC* pc) { return LoadCreateBListOpenFile(load->reader, &pc->flags); }
// Always written, a record without flags as none: the line is one the
// reader of a save requires.
void WriteFlags(FILE* file, const CGPC* pc) {
  if (pc->flags) SaveBListOpenFile(file, pc->flags);
  else fputs("FLAGS: 0\n", file);
}
int ReadResistances(PCLoad* load, CGPC* pc) { return LoadPCResListOpenFile(load->reader, &pc->resistances); }
void WriteResistances(FILE* file, const CGPC* pc) {
  if (pc->resistances && pc->resistances->GetHead()) SavePCResListOpenFile(file, pc->resistances);
}

int ReadVehicle(PCLoad* load, CGPC* pc) { return LoadVehicleEntry(load->reader, &pc->vehicle); }
void WriteVehicle(FILE* file, const CGPC* pc) {
  if (pc->vehicle) SaveVehicleEntry(file, pc->vehicle);
}

// The cargo block is read whole even without a vehicle, so that its lines
// are not taken for the character's own.
int ReadCargo(PCLoad* load, CGPC* pc) {
  CIContainer* cargo = LoadContainerEntries(load->reader);
  if (!pc->vehicle) {
    TDPrintLine("ERROR (LoadPC): Could not load vehicle inventory, no vehicle object defined; ignoring");
    delete cargo;
    return 1;
  }
  if (!cargo) return 0;
  delete pc->vehicle->cargo;
  pc->vehicle->cargo = cargo;
  return 1;
}

void WriteCargo(FILE* file, const CGPC* pc) {
  const CGVehicle* vehicle = pc->vehicle;
  if (vehicle && vehicle->cargo && (!vehicle->def || vehicle->def->cargoCapacity != 0))
    SaveContainerEntries(file, vehicle->cargo);
}

int ReadVehicleAmmo(PCLoad* load, CGPC* pc) {
  if (!pc->vehicle) {
    TDPrintLine("ERROR (LoadPC): Could not load vehicle readied ammo, no vehicle object defined; ignoring");
    return 1;
  }
  const char* rest = load->reader->ReadLine();
  int64_t ammo = 0;
  if (rest && ParseBoundedNumber(rest, INT64_MIN, INT64_MAX, &ammo)) StoreAmountNoted(pc->vehicle->ammo, ammo);
  return 1;
}

void WriteVehicleAmmo(FILE* file, const CGPC* pc) {
  if (pc->vehicle && pc->vehicle->ammo) fprintf(file, "VAMMO: %d\n", pc->vehicle->ammo);
}

int ReadVehicleName(PCLoad* load, CGPC* pc) {
  if (!pc->vehicle) {
    TDPrintLine("ERROR (LoadPC): Could not load vehicle name, no vehicle object defined; ignoring");
    return 1;
  }
  free(pc->vehicle->name);
  pc->vehicle->name = ReadQuotedString(load->reader->GetFile());
  return 1;
}

void WriteVehicleName(FILE* file, const CGPC* pc) {
  if (pc->vehicle) SaveVehicleName(file, pc->vehicle);
}

int ReadSpells(PCLoad* load, CGPC* pc) {
  uint16_t* values = nullptr;
  int16_t count = 0;
  if (!ReadSizedWordArray(load->reader->GetFile(), &values, &count, kSpellListLimit)) {
    TDPrintLine("ERROR (LoadPC SPELLS): Failed to read list");
    return 0;
  }
  auto spells = std::unique_ptr<CWList>(new (std::nothrow) CWList);
  if (!spells) {
    delete[] values;
    TDPrintLine("ERROR (LoadPC SPELLS): Failed to create list object");
    return 0;
  }
  spells->Attach(values, count, count);
  delete pc->knownSpells;
  pc->knownSpells = spells.release();
  return 1;
}

void WriteSpells(FILE* file, const CGPC* pc) {
  const CWList* spells = pc->knownSpells;
  if (!spells || spells->GetCount() < 1) return;
  fputs("SPELLS: ", file);
  WriteSizedWordArray(file, spells->GetItems(), FitAmount<int16_t>(spells->GetCount()));
}

// Rows written only while a value is not 0.
int WhenSet(long value) { return value != 0; }

// Rows of a single field of the body or its definition (Part gives which):
// the first value read goes into it by the field's rule; written while it
// is not 0.
template <FieldRule kRule, auto Part, auto Field>
void StoreOne(CGPC* pc, const long* values, int got) {
  using FieldType = std::remove_reference_t<decltype(Part(pc)->*Field)>;
  if (got > 0) Part(pc)->*Field = FitByRule<kRule, FieldType>(values[0]);
}

template <auto Part, auto Field>
int LoadOneWhenSet(const CGPC* pc, long* values) {
  values[0] = Part(pc)->*Field;
  return WhenSet(values[0]);
}

const PCRow kCharacterRows[] = {
    {.keyword = "NAME:", .read = ReadName, .write = WriteName},
    {.keyword = "TYPE:",
     .forms = "uuu",
     .store =
         [](CGPC* pc, const long* v, int got) {
           if (got > 0) StoreCodeNoted(pc->classID, v[0]);
           if (got > 1) StoreCodeNoted(pc->raceID, v[1]);
           if (got > 2) StoreCodeNoted(pc->genderID, v[2]);
         },
     .load =
         [](const CGPC* pc, long* v) {
           v[0] = pc->classID;
           v[1] = pc->raceID;
           v[2] = pc->genderID;
           return 1;
         }},
    {.keyword = "LVLXP:",
     .forms = "ii",
     .store =
         [](CGPC* pc, const long* v, int got) {
           if (got > 0) StoreAmountNoted(pc->level, v[0]);
           if (got > 1) StoreAmountNoted(pc->experience, v[1]);
         },
     .load =
         [](const CGPC* pc, long* v) {
           v[0] = pc->level;
           v[1] = pc->experience;
           return 1;
         }},
    {.keyword = "ATTRIB:",
     .forms = "uuuuuu",
     .store =
         [](CGPC* pc, const long* v, int got) {
           for (int i = 0; i < got; ++i) StoreAmountNoted(pc->attributes[i], v[i]);
         },
     .load =
         [](const CGPC* pc, long* v) {
           for (int i = 0; i < 6; ++i) v[i] = pc->attributes[i];
           return 1;
         }},
    {.keyword = "BCSTATS:",
     .forms = "uuuus",
     .store =
         [](CGPC* pc, const long* v, int got) {
           for (int i = 0; i < got; ++i) StoreAmountNoted(pc->baseCombat[i], v[i]);
         },
     .load =
         [](const CGPC* pc, long* v) {
           for (int i = 0; i < 5; ++i) v[i] = pc->baseCombat[i];
           return 1;
         }},
    {.keyword = "CSTATS:",
     .forms = "uuuuu",
     .store =
         [](CGPC* pc, const long* v, int got) {
           CGCreatureDef* def = BodyDef(pc);
           if (got > 0) StoreAmountNoted(def->ac, v[0]);
           if (got > 1) StoreAmountNoted(def->attackBonus, v[1]);
           if (got > 2) StoreAmountNoted(def->damageCount, v[2]);
           if (got > 3) StoreAmountNoted(def->damageSides, v[3]);
           if (got > 4) StoreAmountNoted(def->damageBonus, v[4]);
         },
     .load =
         [](const CGPC* pc, long* v) {
           const CGCreatureDef* def = BodyDef(pc);
           v[0] = def->ac;
           v[1] = def->attackBonus;
           v[2] = def->damageCount;
           v[3] = def->damageSides;
           v[4] = def->damageBonus;
           return 1;
         }},
    {.keyword = "RANGE:",
     .forms = "u",
     .store = StoreOne<FieldRule::kAmount, BodyDef, &CGCreatureDef::range>,
     .load = LoadOneWhenSet<BodyDef, &CGCreatureDef::range>},
    {.keyword = "ATTACKDELAY:",
     .forms = "u",
     .store = StoreOne<FieldRule::kAmount, BodyDef, &CGCreatureDef::attackDelay>,
     .load = LoadOneWhenSet<BodyDef, &CGCreatureDef::attackDelay>},
    {.keyword = "AREFFECT:",
     .forms = "u",
     .store = StoreOne<FieldRule::kCode, BodyDef, &CGCreatureDef::attackEffect>,
     .load = LoadOneWhenSet<BodyDef, &CGCreatureDef::attackEffect>},
    {.keyword = "SAVES:",
     .forms = "uuu",
     .store =
         [](CGPC* pc, const long* v, int got) {
           for (int i = 0; i < got; ++i) StoreAmountNoted(BodyDef(pc)->saves[i], v[i]);
         },
     .load =
         [](const CGPC* pc, long* v) {
           for (int i = 0; i < 3; ++i) v[i] = BodyDef(pc)->saves[i];
           return 1;
         }},
    {.keyword = "HP:",
     .forms = "uu",
     .store =
         [](CGPC* pc, const long* v, int got) {
           if (got > 0) StoreAmountNoted(Body(pc)->hp, v[0]);
           if (got > 1) StoreAmountNoted(BodyDef(pc)->hpMax, v[1]);
         },
     .load =
         [](const CGPC* pc, long* v) {
           v[0] = Body(pc)->hp;
           v[1] = BodyDef(pc)->hpMax;
           return 1;
         }},
    {.keyword = "SP:",
     .forms = "uu",
     .store =
         [](CGPC* pc, const long* v, int got) {
           if (got > 0) StoreAmountNoted(pc->spellPoints, v[0]);
           if (got > 1) StoreAmountNoted(pc->maxSpellPoints, v[1]);
         },
     .load =
         [](const CGPC* pc, long* v) {
           v[0] = pc->spellPoints;
           v[1] = pc->maxSpellPoints;
           return WhenSet(v[1]);
         }},
    {.keyword = "CONDITION:",
     .forms = "uuuu",
     .store =
         [](CGPC* pc, const long* v, int got) {
           CGCreature* body = Body(pc);
           if (got > 0) StoreAmountNoted(body->armsParalysed, v[0]);
           if (got > 1) StoreAmountNoted(body->legsParalysed, v[1]);
           if (got > 2) StoreCodeNoted(body->poisoned, v[2]);
           if (got > 3) StoreCodeNoted(body->asleep, v[3]);
         },
     .load =
         [](const CGPC* pc, long* v) {
           const CGCreature* body = Body(pc);
           v[0] = body->armsParalysed;
           v[1] = body->legsParalysed;
           v[2] = body->poisoned;
           v[3] = body->asleep;
           return 1;
         }},
    {.keyword = "POISON:",
     .forms = "u",
     .store = StoreOne<FieldRule::kAmount, Body, &CGCreature::poison>,
     .load = LoadOneWhenSet<Body, &CGCreature::poison>},
    {.keyword = "SLEEP:",
     .forms = "uu",
     .store =
         [](CGPC* pc, const long* v, int got) {
           if (got > 0) StoreAmountNoted(Body(pc)->sleep[0], v[0]);
           if (got > 1) StoreAmountNoted(Body(pc)->sleep[1], v[1]);
         },
     .load =
         [](const CGPC* pc, long* v) {
           v[0] = Body(pc)->sleep[0];
           v[1] = Body(pc)->sleep[1];
           return WhenSet(Body(pc)->asleep);
         }},
    {.keyword = "SLEEPEX",
     .read =
         [](PCLoad*, CGPC* pc) {
           pc->pcFlags |= kPCSleepEx;
           return 1;
         },
     .write = WriteSleepEx},
    {.keyword = "EQUIPMENT:",
     .forms = "uuu",
     .store =
         [](CGPC* pc, const long* v, int got) {
           if (got > 0) StoreCodeNoted(pc->equipment.weapon, v[0]);
           if (got > 1) StoreCodeNoted(pc->equipment.armour, v[1]);
           if (got > 2) StoreCodeNoted(pc->equipment.spell, v[2]);
         },
     .load =
         [](const CGPC* pc, long* v) {
           v[0] = pc->equipment.weapon;
           v[1] = pc->equipment.armour;
           v[2] = pc->equipment.spell;
           return 1;
         }},
    {.keyword = "SHIELD:",
     .forms = "u",
     .store =
         [](CGPC* pc, const long* v, int got) {
           if (got > 0) StoreCodeNoted(pc->equipment.shield, v[0]);
         },
     .load =
         [](const CGPC* pc, long* v) {
           v[0] = pc->equipment.shield;
           return WhenSet(v[0]);
         }},
    {.keyword = "AMMO:",
     .forms = "u",
     .store =
         [](CGPC* pc, const long* v, int got) {
           if (got > 0) StoreCodeNoted(pc->equipment.ammo, v[0]);
         },
     .load =
         [](const CGPC* pc, long* v) {
           v[0] = pc->equipment.ammo;
           return WhenSet(v[0]);
         }},
    {.keyword = "INVWEIGHT:",
     .forms = "UU",
     .store =
         [](CGPC* pc, const long* v, int got) {
           if (got > 0) StoreAmountNoted(pc->carriedWeight, v[0]);
           if (got > 1) StoreAmountNoted(pc->weightCapacity, v[1]);
         },
     .load =
         [](const CGPC* pc, long* v) {
           v[0] = pc->carriedWeight;
           v[1] = pc->weightCapacity;
           return 1;
         }},
    {.keyword = "MORALE:", .read = ReadMorale, .write = WriteMorale},
    {.keyword = "POINTCM:", .read = ReadPointMods, .write = WritePointMods},
    {.keyword = "FLAGS:", .read = ReadFlags, .write = WriteFlags, .savedAlways = 1},
    {.keyword = "VAC:",
     .forms = "u",
     .store =
         [](CGPC* pc, const long* v, int got) {
           if (got > 0) StoreAmountNoted(pc->vehicleAC, v[0]);
         },
     .load =
         [](const CGPC* pc, long* v) {
           v[0] = pc->vehicleAC;
           return int{pc->vehicleAC >= 0};
         }},
    {.keyword = "AMMORQ:",
     .forms = "uu",
     .store =
         [](CGPC* pc, const long* v, int got) {
           if (got > 0) StoreCodeNoted(pc->ammoRequired[0], v[0]);
           if (got > 1) StoreCodeNoted(pc->ammoRequired[1], v[1]);
         },
     .load =
         [](const CGPC* pc, long* v) {
           v[0] = pc->ammoRequired[0];
           v[1] = pc->ammoRequired[1];
           return WhenSet(v[0] | v[1]);
         }},
    {.keyword = "RESIST:", .read = ReadResistances, .write = WriteResistances},
    {.keyword = "CDEF:",
     .forms = "u",
     .store = StoreOne<FieldRule::kCode, Body, &CGCreature::defID>,
     .load = LoadOneWhenSet<Body, &CGCreature::defID>},
    {.keyword = "NPCDEF:",
     .forms = "u",
     .store = StoreOne<FieldRule::kCode, Body, &CGCreature::npcID>,
     .load = LoadOneWhenSet<Body, &CGCreature::npcID>},
    {.keyword = "ID:",
     .forms = "u",
     .store =
         [](CGPC* pc, const long* v, int got) {
           if (got > 0) StoreCodeNoted(pc->id, v[0]);
         },
     .load =
         [](const CGPC* pc, long* v) {
           v[0] = pc->id;
           return WhenSet(v[0]);
         }},
    {.keyword = "V:", .read = ReadVehicle, .write = WriteVehicle},
    {.keyword = "INV:", .read = ReadCargo, .write = WriteCargo, .ownLines = 1},
    {.keyword = "VAMMO:", .read = ReadVehicleAmmo, .write = WriteVehicleAmmo},
    {.keyword = "VNAME:", .read = ReadVehicleName, .write = WriteVehicleName},
    {.keyword = "SPELLS:", .read = ReadSpells, .write = WriteSpells},
};

template <size_t N>
const PCRow* FindRow(const PCRow (&rows)[N], const char* keyword) {
  for (const PCRow& row : rows)
    if (strcmp(row.keyword, keyword) == 0) return &row;
  return nullptr;
}

int ReadRow(const PCRow& row, PCLoad* load, CGPC* pc) {
  if (row.read) return row.read(load, pc);
  long values[kMaxValues] = {};
  const char* rest = load->reader->ReadLine();
  const int got = ScanForms(rest, row.forms, values);
  const int all = static_cast<int>(strlen(row.forms));
  // In a save, a row the writer writes whole is damage when it is short; in a
  // scenario's own file a word where a number stands, or a line short of its
  // values, is named and the fields it does not give keep theirs.
  if (load->strict && row.load && got < all) return 0;
  if (got < all) NoteScanStop(row.keyword, rest, got, row.least < 0 ? all : row.least);
  if (row.store) row.store(pc, values, got);
  return 1;
}

template <size_t N>
void WriteRows(FILE* file, const PCRow (&rows)[N], const CGPC* pc) {
  for (const PCRow& row : rows) {
    if (row.write) {
      row.write(file, pc);
      continue;
    }
    long values[kMaxValues] = {};
    if (!row.load || !row.load(pc, values)) continue;
    fputs(row.keyword, file);
    for (int i = 0; row.forms[i]; ++i) fprintf(file, " %ld", values[i]);
    fputs("\n", file);
  }
}

enum class Section { kGeneral, kCharacter, kInventory };

// One line of the inventory section. 1 / 0.
// The game never saves a stack below 0: a save's pack that holds one is
// damaged (it would load as data, a purse of -5 gold).
int HoldsStackBelowZero(const CGInventory* inventory) {
  const CVPList* items = inventory ? inventory->items : nullptr;
  for (int index = 0; items && index < items->GetSize(); ++index) {
    const auto* item = static_cast<const CGItem*>(items->GetAt(index));
    if (item && item->quantity < 0) return 1;
  }
  return 0;
}

int ReadInventoryLine(const char* keyword, PCLoad* load, CGPC* pc, CLastItem* last) {
  if (strcmp(keyword, "INV:") == 0) {
    if (!pc->inventory) pc->inventory = new CGInventory;
    int minimum = load->options ? load->options->GetID() : 0;
    const int ok = LoadInventoryOpenFile(load->reader, pc->inventory, last, minimum);
    return ok && !(load->strict && HoldsStackBelowZero(pc->inventory));
  }
  if (strcmp(keyword, "INVEX:") == 0) {
    if (!pc->inventory || !pc->inventory->items) return 0;
    const int ok = LoadInventoryEntry(load->reader, pc->inventory->items, last);
    return ok && !(load->strict && HoldsStackBelowZero(pc->inventory));
  }
  return LoadInventorySecEntries(keyword, load->reader, last);
}

}  // namespace

int SavePC(const CGPC* pc, const char* path, const char* scenarioID) {
  DebugMsg("Saving PC data");
  if (!pc || !pc->body || !pc->body->def) {
    TDPrintLine("ERROR (SavePC): Missing parameter(s)");
    return 0;
  }
  // The old file stays until the new one is whole.
  CAtomicFile output;
  if (!output.Open(path)) {
    TDPrintLine("ERROR (SavePC): Could not open file: %s", ShownSavePath(path ? path : "").c_str());
    return 0;
  }
  FILE* file = output.Get();
  errno = 0;  // a write past the stream's buffer fails with its own reason
  if (fprintf(file, "%s\n\n", kDataFileHeader) < 0) {
    plat::NoteLastError(errno != 0 ? errno : EIO);
    TDPrintLine("ERROR: Failed to write to character file %s: %s", ShownSavePath(path).c_str(),
                plat::ErrorText(plat::LastError()).c_str());
    return 0;
  }
  fputs("!GENERAL\n", file);
  WriteRows(file, kGeneralRows, pc);
  // An empty ID would read back as none.
  if (scenarioID && scenarioID[0]) fprintf(file, "SCENID: %s\n", scenarioID);
  fputs("\n!CHARACTER\n", file);
  WriteRows(file, kCharacterRows, pc);
  fputs("\n!INVENTORY\n", file);
  if (!SaveInventoryOpenFile(file, pc->inventory ? pc->inventory->items : nullptr)) {
    if (!ferror(file)) return 0;  // the inventory's writer said why
    output.Discard();  // which keeps the failed write's reason
    TDPrintLine("ERROR: Failed to write to character file %s: %s", ShownSavePath(path).c_str(),
                plat::ErrorText(plat::LastError()).c_str());
    return 0;
  }
  if (!output.Commit()) {
    TDPrintLine("ERROR: Failed to write to character file %s: %s", ShownSavePath(path).c_str(),
                plat::ErrorText(plat::LastError()).c_str());
    return 0;
  }
  return 1;
}

int SavePCDefault(const CGPC* pc, uint16_t dataSet) {
  std::string path = FormatSaveFilePath(dataSet, GetPCFileName());
  return SavePC(pc, path.c_str(), nullptr);
}

int LoadPC(CGPC* pc, const char* path, CIDString* options) {
  DebugMsg("Loading PC data");
  if (!pc || !pc->body || !pc->body->def) {
    TDPrintLine("ERROR (LoadPC): Missing parameter(s)");
    return 0;
  }
  CDataFile reader;
  if (!reader.Open(path)) {
    TDPrintLine("ERROR (LoadPC): Could not open file: %s", ShownSavePath(path ? path : "").c_str());
    return 0;
  }
  PCLoad load;
  load.reader = &reader;
  load.options = options;
  load.strict = IsFileOfASave(path);
  // Nothing marks the end of the pack: a cut at a line end cannot be told
  // from a shorter pack, but a cut inside a line can.
  if (load.strict && IsCutInsideALine(reader)) return ReportBadSaveFile(path, "cut short inside its last line");
  Section section = Section::kGeneral;
  CLastItem last;
  // The sections met: a character file of a save was written with all
  // three, and one without them is damaged (cut short, or no character file).
  int sections = 0;
  std::set<std::string> missingAlways;
  for (const PCRow& row : kGeneralRows)
    if (row.savedAlways) missingAlways.insert(row.keyword);
  for (const PCRow& row : kCharacterRows)
    if (row.savedAlways) missingAlways.insert(row.keyword);
  while (const char* read = reader.NextKeyword()) {
    const std::string line = read;  // the reader's token is reused
    const char* keyword = line.c_str();
    int ok = 1;
    int skip = 1;
    if (strcmp(keyword, "!GENERAL") == 0) {
      section = Section::kGeneral;
      sections |= 1;
    } else if (strcmp(keyword, "!CHARACTER") == 0) {
      section = Section::kCharacter;
      sections |= 2;
    } else if (strcmp(keyword, "!INVENTORY") == 0) {
      section = Section::kInventory;
      sections |= 4;
    } else if (section == Section::kInventory) {
      const int lineNumber = reader.GetFile()->LineAt(reader.GetFile()->Position());
      ok = ReadInventoryLine(keyword, &load, pc, &last);
      // The writer writes each item at its own place in the list: an entry
      // outside it is damage, never an item to drop in silence.
      if (ok && load.strict && last.outside)
        return ReportBadSaveFile(path, ("line " + std::to_string(lineNumber) + ": item " + std::to_string(last.outsideID) +
                                        " lies outside its inventory of " + std::to_string(last.outsideOf))
                                           .c_str());
    } else if (const PCRow* row = section == Section::kGeneral ? FindRow(kGeneralRows, keyword)
                                                               : FindRow(kCharacterRows, keyword)) {
      ok = ReadRow(*row, &load, pc);
      skip = !row->ownLines;
      if (row->savedAlways) missingAlways.erase(row->keyword);
    } else {
      reader.NotePassedOver(keyword);
    }
    if (!ok) return load.strict ? ReportBadSaveFile(path, ("a damaged " + line + " line").c_str()) : 0;
    if (skip) reader.SkipLine();
  }
  // A scenario's own character files may leave sections out; the game's
  // saves never do.
  if (sections != 7 && IsFileOfASave(path)) {
    const char* missing = !(sections & 1) ? "no !GENERAL section" : !(sections & 2) ? "no !CHARACTER section" : "no !INVENTORY section";
    return ReportBadSaveFile(path, missing);
  }
  if (!missingAlways.empty() && IsFileOfASave(path))
    return ReportBadSaveFile(path, ("no " + *missingAlways.begin() + " line").c_str());
  return 1;
}

int LoadPCDefault(CGPC* pc, uint16_t dataSet, CIDString* options) {
  std::string path = FormatSaveFilePath(dataSet, GetPCFileName());
  return LoadPC(pc, path.c_str(), options);
}
