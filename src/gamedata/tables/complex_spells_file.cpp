// cspells.dat: "LIST: <count>", then "SPELL: <id> \"<name>\"" lines, each
// followed by the spell's "SP:", "REFID:" and "BVALUE:" lines. A word that is
// no keyword is passed over and the next word read as one.
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "framework/files/data_file.h"
#include "framework/files/data_file_readers.h"
#include "framework/files/read_notes.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/tables/complex_spells.h"

namespace {

// Returns 0 to end the load. The current spell changes only once every check has passed; until
// then the unique_ptr frees a spell that is refused.
int ReadSpell(CDataFile& file, CGCSpellList& list, CGCSpell** current) {
  const char* rest = file.ReadLine();
  if (!rest) {
    NoteHere("SPELL: line too short: 0 of 2 values");
    TDPrintLine("ERROR (LoadCSpellList SPELL): Could not read line");
    return 0;
  }
  uint16_t id = 0;
  // The 4095 in the scan below must stay under this buffer's size, to leave room for the closing
  // zero.
  std::string name(kDataFileTextSize, '\0');
  // The first scan moves rest past the ID, so the second starts at the name. The name needs at
  // least one character between its quotes: "" counts as an underrun.
  if (ScanNotedFrom("SPELL:", &rest, 1, AsCode(&id)) < 1 || sscanf(rest, " \"%4095[^\"]\"", name.data()) < 1) {
    TDPrintLine("ERROR (LoadCSpellList SPELL): Argument underrun");
    return 0;
  }
  auto spell = std::unique_ptr<CGCSpell>(new (std::nothrow) CGCSpell);
  if (!spell) {
    TDPrintLine("ERROR (LoadCSpellList SPELL): Could not create complex spell object");
    return 0;
  }
  // With 10 slots, IDs 1 to 10 are accepted; 0 and 11 end the load.
  if (id < 1 || id > list.spells.GetSize()) {
    TDPrintLine("ERROR (LoadCSpellList SPELL): Could not add object to list");
    return 0;
  }
  spell->name = AllocStringOrNull(name.c_str());
  delete list.Get(id);  // a second spell of an ID replaces the first
  *current = spell.release();
  // Set takes the position from 1, unlike GetAt, so the ID goes in without subtracting 1.
  list.spells.Set(id, *current);
  return 1;
}

// "SP:", "REFID:" or "BVALUE:" of the current spell, read whole.
int ReadValue(CDataFile& file, CGCSpell* current, const char* name, int64_t* value) {
  // A value line ahead of the first SPELL: line has no spell to fill and ends the load.
  if (!current) {
    TDPrintLine("ERROR (LoadCSpellList %s): Spell object not defined", name);
    return 0;
  }
  const char* rest = file.ReadLine();
  if (!rest) {
    NoteHere(std::string(name) + ": line too short: 0 of 1 values");
    TDPrintLine("ERROR (LoadCSpellList %s): Could not read line", name);
    return 0;
  }
  if (ScanNoted(name, rest, 1, value) != 1) {
    TDPrintLine("ERROR (LoadCSpellList %s): Argument underrun", name);
    return 0;
  }
  return 1;
}

// Each value line fills the spell of the latest SPELL: line, so the order of lines decides which
// spell gets a value. Returns 1 at the end of the file.
int ReadSpells(CDataFile& file, CGCSpellList& list) {
  CGCSpell* current = nullptr;
  while (const char* keyword = file.NextKeyword()) {
    // Wider than the fields, so that a number such as 300 reaches the Store call whole before it
    // has to fit the one byte of spCost.
    int64_t value = 0;
    if (strcmp(keyword, "SPELL:") == 0) {
      if (!ReadSpell(file, list, &current)) return 0;
    } else if (strcmp(keyword, "SP:") == 0) {
      if (!ReadValue(file, current, "SP", &value)) return 0;
      StoreAmountNoted(current->spCost, value);
    } else if (strcmp(keyword, "REFID:") == 0) {
      if (!ReadValue(file, current, "REFID", &value)) return 0;
      StoreCodeNoted(current->refID, value);
    } else if (strcmp(keyword, "BVALUE:") == 0) {
      if (!ReadValue(file, current, "BVALUE", &value)) return 0;
      StoreCodeNoted(current->bValue, value);
    } else {
      file.NotePassedOver(keyword);  // alone: the next word is read as a keyword
    }
  }
  return 1;
}

}  // namespace

CGCSpellList* LoadCSpellList(int dataSet) {
  // Data set 2 gives "DATA2\cspells.dat".
  std::string path = "DATA" + std::to_string(dataSet) + "\\cspells.dat";
  CDataFile file;
  if (!file.Open(path.c_str())) {
    DebugMsg("WARNING (LoadCSpellList): Could not open file: %s", path.c_str());
    return nullptr;
  }
  return LoadCSpellList(file);
}

CGCSpellList* LoadCSpellList(CDataFile& file) {
  auto list = std::unique_ptr<CGCSpellList>(new (std::nothrow) CGCSpellList);
  if (!list) return nullptr;
  // The slots must exist before ReadSpells runs, since ReadSpell refuses an ID beyond the list's
  // size.
  file.ReadVPListInto(&list->spells, "LoadCSpellList");
  // On failure the unique_ptr deletes the list together with the spells read so far; on success
  // the caller takes ownership.
  if (!ReadSpells(file, *list)) return nullptr;
  return list.release();
}
