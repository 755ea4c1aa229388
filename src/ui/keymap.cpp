/*
 * Reads a key-map file into a list of key definitions and splits that list in two, by whether the
 * key table marks a key as an override. LoadKeyMapLists runs the whole path: LoadKeymap parses the
 * lines, then CreateKMLists moves the definitions out and turns their key characters into
 * virtual-key codes. FindKeyDef compares against those codes, so it belongs on the split lists and
 * not on the freshly loaded one. Lists own their definitions and count positions from 1.
 */
#include "ui/keymap.h"

#include <cstring>
#include <new>
#include <string>

#include "framework/containers/vp_list.h"
#include "framework/files/data_file.h"
#include "framework/files/read_notes.h"
#include "framework/text/text_console.h"
#include "framework/text/text_input.h"
#include "framework/utilities/checked_numbers.h"
#include "platform/key_codes.h"

// ---- The list -------------------------------------------------------------------

void CKeyDefList::Init(int size) {
  // Clearing first frees the definitions already held, so a second Init starts with empty slots
  // only. A size of 0 or less leaves no slots.
  slots_.clear();
  if (size > 0) slots_.resize(static_cast<size_t>(size));
}

// The list keeps ownership; the pointer is good until the slot is taken or the list is set up
// again. Null means an empty slot or a position out of range.
CKeyDef* CKeyDefList::Get(int position) const {
  if (position < 1 || position > GetSize()) return nullptr;
  return slots_[static_cast<size_t>(position - 1)].get();
}

// Never replaces a definition: an occupied slot gives 0 just as a bad position does. The argument
// is passed by value, so on failure the definition is freed here.
int CKeyDefList::Put(int position, std::unique_ptr<CKeyDef> def) {
  if (position < 1 || position > GetSize() || slots_[static_cast<size_t>(position - 1)]) return 0;
  slots_[static_cast<size_t>(position - 1)] = std::move(def);
  return 1;
}

// Leaves the slot empty but in place, so the size and the other positions do not change while a
// caller walks the list.
std::unique_ptr<CKeyDef> CKeyDefList::Take(int position) {
  if (position < 1 || position > GetSize()) return nullptr;
  return std::move(slots_[static_cast<size_t>(position - 1)]);
}

int CKeyDefList::CountUsed() const {
  int used = 0;
  for (const auto& def : slots_) used += def ? 1 : 0;
  return used;
}

// ---- Tables ---------------------------------------------------------------------

namespace {

// The command names in id order: id = index + 1.
constexpr const char* kCommandNames[kKeyCommandCount] = {
    "LEFT",      "RIGHT",      "UP",         "DOWN",      "ATTACK",      "BOARD",     "CAST",      "DESCEND",
    "DROP",      "ENTER",      "FIRE",       "GET",       "WARP",        "IGNITE",    "INVENTORY", "JUMP",
    "CLIMB",     "LAUNCH",     "LOOK",       "MAGIC",     "MOVENPC",     "NEGATE",    "OFFER",     "PASS",
    "PARTY",     "QUITSAVE",   "QUITNOSAVE", "READY",     "REST",        "STEAL",     "TALK",      "UNLOCK",
    "USE",       "USEINV",     "USEVEH",     "VIEW",      "WEAR",        "EXIT",      "YELL",      "STATS",
    "STATSLIST", "SGO",        "SGOSELECT",  "SGONMET",   "SGONATTACK",  "SGOHP",     "SGODISABLED",
    "SGODELAY",  "SGOALLY",    "SGOCREATURE",
};

// Key characters, their virtual-key codes and their list. A code of 0 keeps
// the character as its own code.
struct KeyRow {
  // An inclusive range of characters. A range needs code 0, because a nonzero code would give all
  // its characters the same key.
  char first, last;
  uint8_t code;
  bool isOverride;
};
// Letters and digits can keep their own character as the code because their virtual-key codes
// equal the upper-case ASCII values. Lower-case letters are in no row and so are not valid keys.
constexpr KeyRow kKeyRows[] = {
    {'A', 'Z', 0, true},
    {'\t', '\t', 0, true},
    {'\r', '\r', 0, true},
    {' ', ' ', 0, true},
    {'-', '-', VK_OEM_MINUS, true},
    {'=', '=', VK_OEM_PLUS, true},
    {'0', '9', 0, false},
    {'\b', '\b', 0, false},
    {'\'', '\'', VK_OEM_7, false},
    {',', ',', VK_OEM_COMMA, false},
    {'.', '.', VK_OEM_PERIOD, false},
    {'/', '/', VK_OEM_2, false},
    {';', ';', VK_OEM_1, false},
    {'[', '[', VK_OEM_4, false},
    {'\\', '\\', VK_OEM_5, false},
    {']', ']', VK_OEM_6, false},
    {'`', '`', VK_OEM_3, false},
};

// Key tokens that name a key without a printable character of its own.
struct KeyName {
  const char* name;
  char key;
};
constexpr KeyName kKeyNames[] = {{"SB", ' '}, {"TAB", '\t'}, {"BS", '\b'}, {"RET", '\r'}};

const KeyRow* FindKeyRow(uint8_t key) {
  for (const KeyRow& row : kKeyRows)
    if (key >= FitCode<uint8_t>(row.first) && key <= FitCode<uint8_t>(row.last)) return &row;
  return nullptr;
}

// A key token's character: one printable character of the table, or a key
// name. 0 for anything else (the line is skipped).
int ReadKeyToken(const char* token, uint8_t* key) {
  // A one-character token must be printable and in the table, so "A" is taken and "a" is refused.
  // Space and the control characters have to be written by name, such as SB or TAB.
  if (token[0] != 0 && token[1] == 0) {
    auto c = FitCode<uint8_t>(token[0]);
    if (c <= ' ' || !FindKeyRow(c)) return 0;
    *key = c;
    return 1;
  }
  for (const KeyName& name : kKeyNames) {
    if (strcmp(token, name.name) == 0) {
      *key = FitCode<uint8_t>(name.key);
      return 1;
    }
  }
  return 0;
}

// The modifier tokens after the command name: C and S; longer tokens are
// passed over. 0 after the message for another single character.
int ReadModifiers(CDataFile* file, uint8_t* modifiers) {
  // Reads to the end of the line's arguments. Repeating a letter does no harm, since each one only
  // sets its bit.
  while (const char* token = file->ReadArg()) {
    if (token[0] == 0) continue;
    if (token[1] != 0) {
      NoteUnknownWordHere(token, "key modifier (C or S)");
      continue;
    }
    if (token[0] == 'C') {
      *modifiers |= kKeyModCtrl;
    } else if (token[0] == 'S') {
      *modifiers |= kKeyModShift;
    } else {
      NoteUnknownWordHere(token, "key modifier (C or S)");
      TDPrintLine("ERROR (LoadKeymap): Invalid token: %c", token[0]);
      return 0;
    }
  }
  return 1;
}

// One definition line after its key token. 1 / 0 (with its message).
int ReadDefinition(CDataFile* file, uint8_t key, CKeyDefList* list, int position) {
  const char* command = file->ReadArg();
  if (!command) {
    NoteHere("key line too short: no command");
    TDPrintLine("ERROR (LoadKeymap): Could not read command token");
    return 0;
  }
  // An unknown command is noted but kept as id 0, so the definition still fills its position in
  // the list and the load goes on.
  uint8_t commandId = FitCode<uint8_t>(GetKeyCommandID(command));
  if (commandId == 0) NoteUnknownWordHere(command, "key command");
  uint8_t modifiers = 0;
  if (!ReadModifiers(file, &modifiers)) return 0;
  std::unique_ptr<CKeyDef> def(new (std::nothrow) CKeyDef);
  if (!def) {
    TDPrintLine("ERROR (LoadKeymap): Could not create definition object");
    return 0;
  }
  def->key = key;
  def->modifiers = modifiers;
  def->command = commandId;
  // Fails when the position lies beyond the size the file declared: with room for two, the third
  // definition ends the whole load.
  if (!list->Put(position, std::move(def))) {
    TDPrintLine("ERROR (LoadKeymap): Could not add object to list");
    return 0;
  }
  return 1;
}

KeyDefListPtr NewList(int size) {
  KeyDefListPtr list(new (std::nothrow) CKeyDefList);
  if (list) list->Init(size);
  return list;
}

}  // namespace

// The match is exact and case-sensitive: "LEFT" gives 1, "left" gives 0.
int GetKeyCommandID(const char* name) {
  if (!name) return 0;
  for (int i = 0; i < kKeyCommandCount; ++i)
    if (strcmp(name, kCommandNames[i]) == 0) return i + 1;
  return 0;
}

// Either output may be null when the caller needs only the other. '-' becomes VK_OEM_MINUS, while
// 'A' has code 0 in its row and stays 'A'.
int TranslateKMKey(uint8_t key, uint8_t* keyCode, int* isOverride) {
  const KeyRow* row = FindKeyRow(key);
  if (!row) {
    TDPrintLine("ERROR (TranslateKMKey): Invalid key %d", key);
    return 0;
  }
  if (keyCode) *keyCode = row->code ? row->code : key;
  if (isOverride) *isOverride = row->isOverride ? 1 : 0;
  return 1;
}

// ---- Loading --------------------------------------------------------------------

KeyDefListPtr LoadKeymap(const char* path) {
  CDataFile file;
  if (!file.Open(path)) return nullptr;
  KeyDefListPtr list = NewList(0);
  if (!list) {
    TDPrintLine("ERROR (LoadKeymap): Could not create list object");
    TDPrintLine("ERROR (LoadKeymap): Failed");
    return nullptr;
  }
  // The LIST: count sizes the list as every list of the data files is sized.
  CVPList sizing;
  file.ReadVPListInto(&sizing, "LoadKeymap");
  // The list gets its slots before any definition is read, because Put can fill slots but not add
  // them.
  list->Init(sizing.GetSize());
  int position = 0;
  while (const char* token = file.NextKeyword()) {
    uint8_t key = 0;
    // A line with an unknown key is noted and skipped without using up a position; ++position runs
    // only for a recognised key.
    if (!ReadKeyToken(token, &key)) {
      file.NotePassedOver(token);
    } else if (!ReadDefinition(&file, key, list.get(), ++position)) {
      TDPrintLine("ERROR (LoadKeymap): Failed");
      return nullptr;
    }
    file.SkipLine();
  }
  return list;
}

KeyDefListPtr LoadScenarioKeymap(int dataSet) {
  std::string path = "DATA" + std::to_string(dataSet) + "\\keymap.dat";
  return LoadKeymap(path.c_str());
}

// Works in two passes: the first counts each kind and checks the keys, the second moves the
// definitions. Failing in the first pass leaves the loaded list whole; after success it holds only
// empty slots. The outputs are set at the very end, so a failure leaves them as they were.
int CreateKMLists(CKeyDefList* loaded, KeyDefListPtr* unused, KeyDefListPtr* overrides) {
  if (!loaded || !unused || !overrides) {
    TDPrintLine("ERROR (CreateKMLists): Missing param(s)");
    return 0;
  }
  int overrideCount = 0, unusedCount = 0;
  for (int position = 1; position <= loaded->GetSize(); ++position) {
    const CKeyDef* def = loaded->Get(position);
    if (!def) continue;
    int isOverride = 0;
    if (!TranslateKMKey(def->key, nullptr, &isOverride)) return 0;
    (isOverride ? overrideCount : unusedCount) += 1;
  }
  KeyDefListPtr overrideList, unusedList;
  // A list is made only when it has something to hold, so either output can be null after success.
  // FindKeyDef accepts a null list.
  if (overrideCount && !(overrideList = NewList(overrideCount))) {
    TDPrintLine("ERROR (CreateKMLists): Could not create override key list object");
    return 0;
  }
  if (unusedCount && !(unusedList = NewList(unusedCount))) {
    TDPrintLine("ERROR (CreateKMLists): Could not create unused key list object");
    return 0;
  }
  int overrideNext = 0, unusedNext = 0;
  for (int position = 1; position <= loaded->GetSize(); ++position) {
    if (!loaded->Get(position)) continue;
    std::unique_ptr<CKeyDef> def = loaded->Take(position);
    int isOverride = 0;
    // The key goes in by value, so the same field can receive the code. The first pass has already
    // accepted each key, so the result needs no test. A definition must be translated only once,
    // as a code like VK_OEM_MINUS is not itself a key character.
    TranslateKMKey(def->key, &def->key, &isOverride);
    if (isOverride && !overrideList->Put(++overrideNext, std::move(def))) {
      TDPrintLine("ERROR (CreateKMLists): Could not add def object to override key list object at position %d",
                  overrideNext);
      return 0;
    }
    if (!isOverride && !unusedList->Put(++unusedNext, std::move(def))) {
      TDPrintLine("ERROR (CreateKMLists): Could not add def object to unused key list object at position %d",
                  unusedNext);
      return 0;
    }
  }
  *overrides = std::move(overrideList);
  *unused = std::move(unusedList);
  return 1;
}

int LoadKeyMapLists(int dataSet, KeyDefListPtr* unused, KeyDefListPtr* overrides) {
  KeyDefListPtr loaded = LoadScenarioKeymap(dataSet);
  // A null list counts as success with no key map: the caller gets 1 and both outputs stay
  // untouched.
  if (!loaded) return 1;
  return CreateKMLists(loaded.get(), unused, overrides);
}

// Returns the first definition that fits, in list order. Without an input object no modifier
// counts as down, so only definitions that ask for none can match.
const CKeyDef* FindKeyDef(const CKeyDefList* list, int keyCode, const CTextInput* input) {
  if (!list) return nullptr;
  uint8_t down = 0;
  if (input && input->IsShiftDown()) down |= kKeyModShift;
  if (input && input->IsCtrlDown()) down |= kKeyModCtrl;
  for (int position = 1; position <= list->GetSize(); ++position) {
    const CKeyDef* def = list->Get(position);
    // The modifiers asked for must be down and others are ignored. A plain definition therefore
    // also matches with Ctrl held, and hides a Ctrl definition of the same key that comes after
    // it.
    if (def && def->key == keyCode && (def->modifiers & down) == def->modifiers) return def;
  }
  return nullptr;
}
