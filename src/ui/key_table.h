// The game modes' key tables: the built-in keys of the overhead and
// first-person views, and what each key-map command id does in each view.
// A row names the command's entry point; a null entry means the key or the
// command is not this view's.
#pragma once

#include <cstdint>
#include <span>

class CGame;
class CGameUI;

using KeyCommand = int (*)(CGameUI& ui, CGame& game);

struct CBuiltInKey {
  int key;            // virtual-key code
  uint8_t modifiers;  // kKeyModCtrl or kKeyModShift that must be down; 0 = any state
  KeyCommand overhead;
  KeyCommand firstPerson;
};

// The command of a key in a view (firstPerson 0 overhead, 1 first person):
// the first row of the key whose modifiers are down. Null when the view's
// table does not hold the key.
KeyCommand FindBuiltInCommand(int key, int ctrlDown, int shiftDown, int firstPerson);
// Every row of the built-in keys, in the order they are looked up: what a
// driver that plays the game by keys draws its command keys from.
std::span<const CBuiltInKey> BuiltInKeys();
// What a key-map command id (1 to kKeyCommandCount) does in the view. Null
// for an id outside the table and for a command that is illegal there.
KeyCommand MappedCommand(int commandID, int firstPerson);
