// effects.dat: "LIST:" sizes the table, each "DEF:" starts an effect, the
// effect keywords fill it and the power keywords fill the power of the last
// "POWER:" line. Every keyword reads the rest of its line (MULTI: reads its
// IDs itself); a value that cannot be read leaves the line without effect.
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "framework/files/data_count.h"
#include "framework/files/data_file.h"
#include "framework/files/data_file_readers.h"
#include "framework/files/read_notes.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/tables/effects.h"
#include "gamedata/definitions/keyword_tables.h"
#include "gamedata/scripts/script_file.h"
#include "gamedata/objects/word_lists.h"

namespace {

// MULTI: takes at most this many member IDs.
constexpr int kMaxMultiMembers = 256;
// The effect-type word, the power kind and the power name: at most 511
// characters, the rest cut.

struct TableFreer {
  void operator()(CVPList* table) const { FreeEffectTable(table); }
};

struct EffectLoad {
  CDataFile* file = nullptr;
  int dataSet = 0;
  std::unique_ptr<CVPList, TableFreer> table;
  CGEffect* effect = nullptr;  // made by the last DEF: line
  uint16_t effectID = 0;
  CGCreaturePower* power = nullptr;  // made by the last POWER: line; a DEF: keeps it
  // Effects replaced by a later DEF: or LIST:, and powers an effect gave up
  // for a member list, live until the load ends: the current effect or power
  // may be among them.
  std::vector<std::unique_ptr<CGEffect>> droppedEffects;
  std::vector<std::unique_ptr<CGCreaturePower>> droppedPowers;

  const char* Rest() { return file->ReadLine(); }
};

// Up to three numbers from the rest of the line, each stored when read by
// its field's rule (AsAmount, AsCode). 1 when the first was read.
template <class... Fields>
int ScanNumbers(const char* rest, Fields... fields) {
  static_assert(sizeof...(fields) <= 3);
  // Fewer than the fields: what stopped the scan is named.
  return ScanNoted("", rest, static_cast<int>(sizeof...(fields)), fields...) >= 1;
}

int IsSpace(char c) { return c == ' ' || c == '\t'; }

// Blanks, then one word cut to size - 1 characters; the cursor passes the
// whole word. 1 when there was one.
int TakeWord(const char** cursor, char* out, int size) {
  const char* p = *cursor;
  while (IsSpace(*p)) ++p;
  int length = 0;
  for (; *p && !IsSpace(*p); ++p)
    if (length < size - 1) out[length++] = *p;
  out[length] = 0;
  *cursor = p;
  return length > 0;
}

// Blanks, then a quoted text up to the closing quote (or the line end), cut
// to limit characters. 1 when it holds any.
int TakeQuoted(const char** cursor, std::string* out, size_t limit) {
  const char* p = *cursor;
  while (IsSpace(*p)) ++p;
  if (*p != '"') return 0;
  const char* close = strchr(p + 1, '"');
  out->assign(p + 1, close ? close : p + 1 + strlen(p + 1));
  *cursor = close ? close + 1 : p + 1 + out->size();
  if (out->size() > limit) out->resize(limit);
  return !out->empty();
}

// A word of at most 63 characters through a keyword table.
template <class Field>
void ScanCode(const char* rest, Field* field, int (*parse)(const char*)) {
  char word[64];
  if (rest && TakeWord(&rest, word, sizeof word)) *field = static_cast<Field>(parse(word));
}

// A quoted text into an owned text.
void ScanText(const char* rest, char** field) {
  std::string text;
  if (!rest || !TakeQuoted(&rest, &text, std::string::npos)) return;
  free(*field);
  *field = AllocStringOrNull(text.c_str());
}

int ReadList(EffectLoad& load) {
  long long count = 0;
  if (ScanNoted("LIST:", load.Rest(), 1, &count) != 1) return 1;
  if (!CheckCountRange("LoadEffectTable", "LIST:", count, 0, kMaxIdListCount)) {
    return 0;
  }
  auto table = std::unique_ptr<CVPList, TableFreer>(new (std::nothrow) CVPList);
  if (!table || !table->Init(static_cast<int>(count))) return 0;
  if (load.table) {
    for (int position = 1; position <= load.table->GetSize(); ++position)
      load.droppedEffects.emplace_back(static_cast<CGEffect*>(load.table->GetAt(position - 1)));
    delete load.table.release();  // its effects are held above
  }
  load.table = std::move(table);
  return 1;
}

int ReadDef(EffectLoad& load) {
  if (!load.table) return 0;
  uint16_t id = 0;
  char word[kDataFileTokenSize] = "";
  const char* rest = load.Rest();
  if (ScanNotedFrom("DEF:", &rest, 1, AsCode(&id)) < 1) return 1;
  TakeWord(&rest, word, sizeof word);
  if (id < 1 || id > load.table->GetSize()) return 0;
  CGEffect* effect = new (std::nothrow) CGEffect;
  if (!effect) return 0;
  effect->type = FitCode<uint16_t>(ParseEffectType(word));
  if (void* old = load.table->GetAt(id - 1)) load.droppedEffects.emplace_back(static_cast<CGEffect*>(old));
  load.table->Set(id, effect);
  load.effect = effect;
  load.effectID = id;
  return 1;
}

// The effect's reference goes before another takes its place. A power is
// kept aside, as it may still be the current power.
void DropReference(EffectLoad& load) {
  CGEffect* effect = load.effect;
  if (!effect->reference) return;
  if (effect->type == kEffectPower)
    load.droppedPowers.emplace_back(static_cast<CGCreaturePower*>(effect->reference));
  else if (effect->type == kEffectMulti)
    delete static_cast<CWORDList*>(effect->reference);
  effect->reference = nullptr;
}

int ReadMulti(EffectLoad& load) {
  CWORDList* members = LoadCreateWORDListOpenFile(load.file->GetFile(), kMaxMultiMembers);
  if (!members) return 1;
  DropReference(load);
  load.effect->type = kEffectMulti;
  load.effect->reference = members;
  return 1;
}

// kind "name" number: the number has no field and is passed over.
int ReadPower(EffectLoad& load) {
  char kind[kDataFileTokenSize];
  std::string name;
  const char* rest = load.Rest();
  if (!rest || !TakeWord(&rest, kind, sizeof kind)) return 1;
  int named = TakeQuoted(&rest, &name, kDataFileTokenSize - 1);
  CGCreaturePower* power = new (std::nothrow) CGCreaturePower;
  if (!power) return 0;
  power->ownerEffect = load.effectID;
  power->kind = FitCode<uint16_t>(ParsePowerKind(kind));
  if (named) power->name = AllocStringOrNull(name.c_str());
  DropReference(load);
  load.effect->type = kEffectPower;
  load.effect->reference = power;
  load.power = power;
  return 1;
}

int ReadSaveReduction(EffectLoad& load) {
  int32_t value = 0;
  if (ScanFields(load.Rest(), &value) != 1) return 1;
  if (value < 0 || value >= 100) {
    TDPrintLine("ERROR (LoadEffectTable): Invalid save reduction %d", value);
    return 1;
  }
  StoreCodeNoted(load.power->param1, value);
  return 1;
}

// The power's reference is its script; only a script power may hold one.
int ReadPowerScript(EffectLoad& load) {
  uint16_t id = 0;
  if (ScanNotingPast(load.Rest(), AsCode(&id)) != 1 || id == 0) return 1;
  CGCreaturePower* power = load.power;
  CVPIList* script = power->kind == kPowerKindScript ? LoadNumberedScript(load.dataSet, id) : nullptr;
  if (!script) {
    TDPrintLine("ERROR (LoadEffectTable): Could not load external script %d (effect %d)", id, load.effectID);
    return 1;
  }
  FreeScript(static_cast<CVPIList*>(power->reference));
  power->reference = script;
  return 1;
}

// What a keyword needs before it can act: lines that find nothing end the
// load, but for kPowerOrIgnore, whose line is then ignored.
enum Needs { kNothing, kEffect, kPower, kPowerOrIgnore };

struct EffectKeyword {
  const char* word;
  Needs needs;
  int (*read)(EffectLoad& load);  // 0 ends the load
};

#define POWER_FIELD(body) [](EffectLoad& load) { CGCreaturePower& p = *load.power; body; return 1; }

const EffectKeyword kKeywords[] = {
    {"LIST:", kNothing, ReadList},
    {"DEF:", kNothing, ReadDef},
    {"MESSAGE:", kEffect, [](EffectLoad& load) { ScanText(load.Rest(), &load.effect->message); return 1; }},
    {"SCRIPT:", kEffect,
     [](EffectLoad& load) {
       if (ScanNumbers(load.Rest(), AsCode(&load.effect->refID))) load.effect->hasScript = 1;
       return 1;
     }},
    {"REFID:", kEffect, [](EffectLoad& load) { ScanNumbers(load.Rest(), AsCode(&load.effect->refID)); return 1; }},
    {"MULTI:", kEffect, ReadMulti},
    {"TRAPMULTI", kEffect, [](EffectLoad& load) { load.effect->flags |= kEffectTrapMulti; return 1; }},
    {"POWER:", kEffect, ReadPower},
    {"SAVE:", kPower, POWER_FIELD(ScanNumbers(load.Rest(), AsAmount(&p.save)))},  // a difficulty
    {"RESITEM:", kPower, POWER_FIELD(ScanNumbers(load.Rest(), AsCode(&p.resItem), AsAmount(&p.resQuantity)))},
    {"RESREPITEM:", kPower, POWER_FIELD(ScanNumbers(load.Rest(), AsCode(&p.resReplaceItem)))},
    {"RID:", kPower, POWER_FIELD(ScanNumbers(load.Rest(), AsCode(&p.resistanceID)))},
    {"RID", kPower, POWER_FIELD(p.resistanceID = load.effectID)},
    // The bonus is a signed amount the word holds as its bits (-1 is 65535).
    {"DAMAGE:", kPower,
     POWER_FIELD(ScanNumbers(load.Rest(), AsAmount(&p.damage[0]), AsAmount(&p.damage[1]), AsCode(&p.damage[2])))},
    {"FREQUENCY:", kPower, POWER_FIELD(ScanNumbers(load.Rest(), AsAmount(&p.frequency)))},
    {"TURNRATE:", kPower, POWER_FIELD(ScanNumbers(load.Rest(), AsAmount(&p.turnRate)))},
    {"DURATION:", kPower, POWER_FIELD(ScanNumbers(load.Rest(), AsAmount(&p.duration)))},
    {"PLEVEL:", kPower, POWER_FIELD(ScanNumbers(load.Rest(), AsAmount(&p.level)))},
    {"FX:", kPower, POWER_FIELD(ScanNumbers(load.Rest(), AsCode(&p.fx[0]), AsCode(&p.fx[1])))},
    {"RIFX:", kPower, POWER_FIELD(ScanNumbers(load.Rest(), AsCode(&p.resistedFX[0]), AsCode(&p.resistedFX[1])))},
    {"CHANCE:", kPower, POWER_FIELD(ScanNumbers(load.Rest(), AsAmount(&p.chance)))},
    {"RANGE:", kPower, POWER_FIELD(ScanNumbers(load.Rest(), AsAmount(&p.range)))},
    {"CHECKLOS", kPower, POWER_FIELD(p.checkLOS = 1)},
    {"IDRANGE:", kPowerOrIgnore, POWER_FIELD(ScanNumbers(load.Rest(), AsCode(&p.param1), AsCode(&p.param2)))},
    {"WPARAM:", kPower, POWER_FIELD(ScanNumbers(load.Rest(), AsCode(&p.param1), AsCode(&p.param2)))},
    {"RANGEFX:", kPower, POWER_FIELD(ScanCode(load.Rest(), &p.rangeFX, ParseColor))},
    {"SAVETYPE:", kPower, POWER_FIELD(ScanCode(load.Rest(), &p.saveType, ParseSaveType))},
    {"PMESSAGE:", kPower, POWER_FIELD(ScanText(load.Rest(), &p.message))},
    {"MODTYPE:", kPower, POWER_FIELD(ScanCode(load.Rest(), &p.param2, ParseModifierTarget))},
    {"SAVERED:", kPower, ReadSaveReduction},
    {"PCPL:", kPower, POWER_FIELD(ScanNumbers(load.Rest(), AsCode(&p.param2)))},
    {"DOINITIALFX", kPower, POWER_FIELD(p.flags |= 1)},
    {"DOSAVE", kPower, POWER_FIELD(p.flags |= 2)},
    {"FLAG1", kPower, POWER_FIELD(p.flags |= 4)},
    {"FLANK", kPower, POWER_FIELD(p.flags |= 8)},
    {"PSCRIPT:", kPower, ReadPowerScript},
};

#undef POWER_FIELD

const EffectKeyword* FindKeyword(const char* word) {
  for (const EffectKeyword& keyword : kKeywords)
    if (strcmp(keyword.word, word) == 0) return &keyword;
  return nullptr;
}

// 1 at the end of the file, 0 when a line ended the load.
int ReadEffects(EffectLoad& load) {
  while (const char* word = load.file->NextKeyword()) {
    if (const EffectKeyword* keyword = FindKeyword(word)) {
      int found = keyword->needs == kNothing || (keyword->needs == kEffect ? load.effect != nullptr : load.power != nullptr);
      if (!found && keyword->needs != kPowerOrIgnore) return 0;
      if (found && !keyword->read(load)) return 0;
    } else {
      load.file->NotePassedOver(word);
    }
    load.file->SkipLine();
  }
  return 1;
}

}  // namespace

int LoadEffectTable(CVPList** table, const char* path, int dataSet) {
  if (table) *table = nullptr;
  DebugMsg("Loading effects table");
  CDataFile file;
  if (!table || !file.Open(path)) {
    DebugMsg("WARNING (LoadEffectTable): Could not open file: %s", path ? path : "");
    return 0;
  }
  return LoadEffectTable(table, file, dataSet);
}

int LoadEffectTable(CVPList** table, CDataFile& file, int dataSet) {
  if (!table) return 0;
  *table = nullptr;
  EffectLoad load;
  load.file = &file;
  load.dataSet = dataSet;
  if (!ReadEffects(load)) return 0;
  *table = load.table.release();
  return 1;
}

int LoadEffectsFile(CVPList** table, int dataSet) {
  std::string path = "DATA" + std::to_string(dataSet) + "\\effects.dat";
  return LoadEffectTable(table, path.c_str(), dataSet);
}
