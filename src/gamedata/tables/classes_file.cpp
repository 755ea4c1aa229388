// classes.dat: each section a "LIST: <count>" line, then "C:" entries with
// their keyword lines, up to the next "LIST:" (the following section) or the
// end of the file. The races follow a line "RACES", the genders a line
// "GENDER". Numbers are read straight from the file unless a keyword reads
// the rest of its line.
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <type_traits>

#include "framework/files/data_count.h"
#include "framework/files/data_file.h"
#include "framework/files/data_file_readers.h"
#include "framework/files/read_notes.h"
#include "framework/files/text_cursor.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "framework/containers/vpi_list.h"
#include "gamedata/tables/classes.h"

namespace {

constexpr int kNameSize = 64;  // a name of at most 63 characters; the rest is cut

// One value straight from the file, read whole and held at its field's
// edges: every number here is an amount (a step, a percent, a rating) but
// the codes read by ReadCodeNumber. What is no number there is named
// (read_notes.h). 1 / 0.
template <class T>
int ReadOne(CTextCursor* file, T* out) {
  int64_t value = 0;
  if (!ReadNumberNoted(file, &value)) return 0;
  StoreAmountNoted(*out, value);
  return 1;
}

// Reads values while they can be read; the number read.
template <class T, size_t N>
int ReadSome(CTextCursor* file, T (&fields)[N]) {
  size_t read = 0;
  while (read < N && ReadOne(file, &fields[read])) ++read;
  return static_cast<int>(read);
}
int ReadSome(CTextCursor* file, CGClassCombat& combat) {
  int read = 0, ok = 1;
  auto next = [&](auto* field) {
    if (ok && (ok = ReadOne(file, field))) ++read;
  };
  next(&combat.hp);
  next(&combat.ac);
  next(&combat.attackBonus);
  next(&combat.damageCount);
  next(&combat.damageSides);
  next(&combat.damageBonus);
  return read;
}
template <class T>
int ReadSome(CTextCursor* file, T& field) {
  return ReadOne(file, &field);
}

// A keyword's numbers into one field (or array of fields); 0 when the first
// cannot be read.
template <auto Member>
int ReadNumbers(CDataFile& file, CGClassDef& def) {
  return ReadSome(file.GetFile(), def.*Member) > 0;
}

// A byte code (a level type, an attribute, a caster type): its low byte.
template <auto Member>
int ReadCodeNumber(CDataFile& file, CGClassDef& def) {
  return ReadByteValue(file.GetFile(), &(def.*Member));
}

// Two amounts of the rest of the line.
template <auto Member>
int ReadLinePair(CDataFile& file, CGClassDef& def) {
  int64_t values[2] = {};
  const int got = ScanFields(file.ReadLine(), &values[0], &values[1]);
  for (int i = 0; i < got; ++i) StoreAmountNoted((def.*Member)[i], values[i]);
  return got >= 1;
}

int ReadItemTypes(CDataFile& file, CGClassDef& def) {
  uint8_t* values = nullptr;
  int16_t count = 0;
  if (!ReadSizedByteArray(file.GetFile(), &values, &count, 256)) {
    TDPrintLine("ERROR (LoadCreateClassList ITEMTYPES): Failed");
    return 0;
  }
  def.itemTypes.reset(values);
  def.itemTypeCount = FitAmount<uint16_t>(count);
  return 1;
}

int ReadSpellList(CDataFile& file, std::unique_ptr<uint16_t[]>* list, uint16_t* count, const char* failure) {
  uint16_t* values = nullptr;
  int16_t read = 0;
  if (!ReadSizedWordArray(file.GetFile(), &values, &read, 4096)) {
    TDPrintLine("%s", failure);
    return 0;
  }
  list->reset(values);
  *count = FitAmount<uint16_t>(read);
  return 1;
}

int ReadSkills(CDataFile& file, CGClassDef& def) {
  uint8_t* values = nullptr;
  uint16_t allocated = 0;
  // Each triple: the skill's ID (a code), its value and its level divisor (amounts).
  static constexpr FieldRule kSkillRules[3] = {FieldRule::kCode, FieldRule::kAmount, FieldRule::kAmount};
  if (!ReadSizedByteArraySW(file.GetFile(), &values, 0, &allocated, nullptr, 3, kSkillRules)) {
    TDPrintLine("ERROR (LoadCreateClassList SKILLS): Failed");
    return 0;
  }
  def.skills.reset(values);
  def.skillBytes = allocated;
  return 1;
}

struct ClassKeyword {
  const char* word;
  int (*read)(CDataFile& file, CGClassDef& def);  // 0 ends the load
};

const ClassKeyword kKeywords[] = {
    {"LEVELTYPE:", ReadCodeNumber<&CGClassDef::levelType>},
    {"ATTRIB:", ReadNumbers<&CGClassDef::attributes>},
    {"BCSTATS:", ReadNumbers<&CGClassDef::baseCombat>},
    {"LCSTATS:", ReadNumbers<&CGClassDef::levelCombat>},
    {"PLAC:", ReadNumbers<&CGClassDef::acStep>},
    {"PLAB:", ReadNumbers<&CGClassDef::abStep>},
    {"PLDDB:", ReadNumbers<&CGClassDef::dbStep>},
    {"BSAVES:", ReadNumbers<&CGClassDef::baseSaves>},
    {"LSAVES:", ReadNumbers<&CGClassDef::levelSaves>},
    {"PLSAVES:", ReadNumbers<&CGClassDef::saveSteps>},
    {"ITEMTYPES:", ReadItemTypes},
    {"SPATTRIB:", ReadCodeNumber<&CGClassDef::spellAttribute>},
    {"SPMOD:", ReadNumbers<&CGClassDef::spellPercent>},
    {"SPELLS:",
     [](CDataFile& file, CGClassDef& def) {
       return ReadSpellList(file, &def.spells, &def.spellCount, "ERROR (LoadCreateClassList SPELLS): Failed");
     }},
    {"STSPELLS:",
     [](CDataFile& file, CGClassDef& def) {
       return ReadSpellList(file, &def.startSpells, &def.startSpellCount,
                            "ERROR (LoadCreateClassList STARTSPELLS): Failed");
     }},
    {"CASTERTYPE:", ReadCodeNumber<&CGClassDef::casterType>},
    {"CASTERSAVEMOD:", ReadNumbers<&CGClassDef::casterSaveMod>},
    {"CASTERDURMOD:",
     [](CDataFile& file, CGClassDef& def) {
       return ReadLinePair<&CGClassDef::casterDurationMod>(file, def);
     }},
    {"CPCMMAX:",
     [](CDataFile& file, CGClassDef& def) {
       return ReadLinePair<&CGClassDef::moraleMax>(file, def);
     }},
    {"SKILLS:", ReadSkills},
    {"TRAPS:", ReadNumbers<&CGClassDef::traps>},
    {"AREFFECT:", ReadNumbers<&CGClassDef::attackEffect>},
};

const ClassKeyword* FindKeyword(const char* word) {
  for (const ClassKeyword& keyword : kKeywords)
    if (strcmp(keyword.word, word) == 0) return &keyword;
  return nullptr;
}

struct ListFreer {
  void operator()(CVPIList* list) const { FreeClassList(list); }
};

class ClassLoad {
 public:
  int Init(int count) {
    list_.reset(new (std::nothrow) CVPIList);
    return list_ && list_->Init(count, 0);
  }

  int Run(CDataFile& file) {
    while (const char* word = file.NextKeyword()) {
      if (strcmp(word, "LIST:") == 0) break;
      if (strcmp(word, "C:") == 0) {
        if (!Entry(file)) return 0;
      } else if (const ClassKeyword* keyword = FindKeyword(word)) {
        if (!current_ || !keyword->read(file, *current_)) return 0;
      } else if (strcmp(word, "RACES") != 0 && strcmp(word, "GENDER") != 0) {  // the next section's head
        file.NotePassedOver(word);
      }
      file.SkipLine();
    }
    return 1;
  }

  CVPIList* Release() { return list_.release(); }

 private:
  // ID name base-tile experience-base
  int Entry(CDataFile& file) {
    const char* rest = file.ReadLine();
    uint16_t id = 0;
    unsigned short tile = 0;
    int base = 0, nameStart = 0, nameEnd = 0;  // the name's, after the ID
    if (list_->GetSize() == 0) return 0;  // no slot to file it in
    const char* line = rest;
    if (ScanNotingPastFrom(&rest, AsCode(&id)) < 1) {
      NoteScanStop("C:", line, 0, 4);
      return 0;
    }
    sscanf(rest, " %n%*s%n", &nameStart, &nameEnd);
    auto def = std::unique_ptr<CGClassDef>(new (std::nothrow) CGClassDef);
    if (!def) return 0;
    if (nameEnd > nameStart) {
      char name[kNameSize];
      CopyUntil(name, rest + nameStart, rest + nameEnd, kNameSize);
      if (!(def->name = AllocString(name))) return 0;
      ScanNoted("C:", rest + nameEnd, 2, AsCode(&tile), AsCode(&base));
    } else {
      NoteScanStop("C:", line, 1, 4);
    }
    def->baseTile = tile;
    def->experienceBase = base;
    // The slot filled next: past the count the list starts again at the
    // first slot, and the entry there is replaced.
    delete static_cast<CGClassDef*>(list_->GetAt(added_++ % list_->GetSize()));
    current_ = def.get();
    return list_->AddNext(FitCode<int16_t>(id), def.release());
  }

  std::unique_ptr<CVPIList, ListFreer> list_;
  CGClassDef* current_ = nullptr;
  int added_ = 0;
};

}  // namespace

CVPIList* LoadCreateClassList(const char* path, const char* section) {
  DebugMsg("Loading class/%s definitions", section ? section : "");
  CDataFile file;
  if (!file.Open(path)) return nullptr;
  return LoadCreateClassList(file, section);
}

CVPIList* LoadCreateClassList(CDataFile& file, const char* section) {
  if (section && !file.FindKeyword(section)) return nullptr;
  int count = 0;
  if (!file.FindList() || !file.ReadCount("LoadCreateClassList", "LIST:", kMaxIdListCount, &count)) return nullptr;
  ClassLoad load;
  if (!load.Init(count) || !load.Run(file)) return nullptr;
  return load.Release();
}
