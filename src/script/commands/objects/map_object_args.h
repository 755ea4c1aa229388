// What the map-object and creature commands share in reading their
// arguments and in moving an object from one cell to another.
#pragma once

#include <cstdint>

class CGame;
class CScriptCall;

// "first-last" read as two unsigned 16-bit numbers preset to 0; a last
// below the first (or none) makes a range of the first alone. 0 when an
// end fits 16 bits neither way: the range names no object.
int ReadObjectIDRange(const char* text, uint16_t* first, uint16_t* last);

// The object-map kind of a type argument's first letter: C 1, V 2, L 3,
// I 4; 0 for any other.
uint16_t ObjectKindOfLetter(const char* type);

// A condition word with its own "!": the word after it, and whether it inverts.
struct CCondition {
  const char* word;
  int inverted;
};
CCondition ReadCondition(const char* text);

// The object's position and state, whatever its kind; 0 when the list
// holds no object there.
struct CObjectPlace {
  void* object = nullptr;
  int16_t* x = nullptr;
  int16_t* y = nullptr;
  uint8_t* state = nullptr;
};
int GetObjectPlace(CGame* game, uint16_t kind, uint16_t index, CObjectPlace* place);

// Moves the object's own entry (wherever it lies in its stack) from its
// cell to the top of another, and both cells' overlay tiles after it. The
// failures take the command's error path with its keyword: "Could not
// remove object from %d %d", "Could not place object at %d %d", "Could not
// move object from %d %d to %d %d"; "Could not draw next object at %d %d"
// is only printed. 1 moved, 0 failed.
int MoveObjectEntry(CScriptCall& call, uint16_t kind, uint16_t index, int fromX, int fromY, int toX, int toY);
