// The scenario's key map: keymap.dat of the data set binds keys of its own to
// player commands. Its definitions are split into the override-key list,
// which the overhead and first-person handlers try before their built-in
// keys, and the unused-key list, tried only for keys their tables lack.
//
// keymap.dat: a "LIST:" count, then one definition a line: a key token, a
// command name, and optionally C (Ctrl) and S (Shift).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CTextInput;

// CKeyDef::modifiers: the keys that must be down; 0 = any state.
inline constexpr uint8_t kKeyModShift = 2;
inline constexpr uint8_t kKeyModCtrl = 4;
inline constexpr int kKeyCommandCount = 50;

struct CKeyDef {
  uint8_t key = 0;        // while loading the key's character, in the split lists its virtual-key code
  uint8_t modifiers = 0;  // kKeyModShift | kKeyModCtrl
  uint8_t command = 0;    // 1 to kKeyCommandCount; 0 = a name the table lacks
};

// 1-based slots in file order; the list owns its definitions and frees them
// with itself.
class CKeyDefList {
 public:
  CKeyDefList() = default;
  CKeyDefList(const CKeyDefList&) = delete;
  CKeyDefList& operator=(const CKeyDefList&) = delete;

  void Init(int size);  // size empty slots; what was held is freed
  int GetSize() const { return static_cast<int>(slots_.size()); }
  CKeyDef* Get(int position) const;  // null for an empty slot or outside
  // Into an empty slot; 0 outside the slots or on a held one (def then freed).
  int Put(int position, std::unique_ptr<CKeyDef> def);
  std::unique_ptr<CKeyDef> Take(int position);  // the slot is left empty
  int CountUsed() const;

 private:
  std::vector<std::unique_ptr<CKeyDef>> slots_;
};

using KeyDefListPtr = std::unique_ptr<CKeyDefList>;

// The command id of a name (exact, case-sensitive), or 0.
int GetKeyCommandID(const char* name);
// A key character to its virtual-key code and list (1 = override, 0 =
// unused). 0 for a character outside the table.
int TranslateKMKey(uint8_t key, uint8_t* keyCode, int* isOverride);

// Null when the file cannot be opened (silently) or fails to load (with its
// messages and "ERROR (LoadKeymap): Failed").
KeyDefListPtr LoadKeymap(const char* path);
KeyDefListPtr LoadScenarioKeymap(int dataSet);  // "DATA%d\keymap.dat"
// Moves the definitions of loaded, in file order, into a new unused-key and a
// new override-key list of exactly the size needed (none for no definition),
// their keys translated. 1 / 0 (with a message; nothing is handed out).
int CreateKMLists(CKeyDefList* loaded, KeyDefListPtr* unused, KeyDefListPtr* overrides);
// 1 when there is no key map to use (both outputs left as they are) or both
// lists were built; 0 when splitting failed.
int LoadKeyMapLists(int dataSet, KeyDefListPtr* unused, KeyDefListPtr* overrides);

// The first definition of the key code whose modifiers are all down as the
// keyboard input reports them (a null input has none down); empty slots are
// passed over. Null when none matches.
const CKeyDef* FindKeyDef(const CKeyDefList* list, int keyCode, const CTextInput* input);
