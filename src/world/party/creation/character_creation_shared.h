// What the three creation interfaces share: the chosen values, the lookups
// in the class, race and gender lists and the hand-over into the record.
#pragma once

#include <cstdint>
#include <string>

class CGame;
class CVPIList;
struct CGClassDef;
struct CGPC;

// Screen and prompt order of the attributes: STR, AGI, STA, CHA, WIS, INT,
// as indices of CGPC::attributes.
extern const int kCCEntryAttributes[6];
// The longest name typed at the creation.
inline constexpr int kCCNameLength = 32;
// The error sound of a refused or corrected entry.
inline constexpr uint16_t kCCErrorSound = 9;

struct CCChoices {
  int attributes[6] = {};  // in entry order
  uint8_t gender = 0;
  uint16_t race = 0;
  uint16_t cls = 0;
  std::string name;
};

// The definition under the ID; null for an ID outside 1..32767 or not held.
CGClassDef* FindCCDef(CVPIList* list, long id);
// The gender whose name begins with the key's character; 0 for none.
uint8_t FindCCGenderByKey(CGame* game, int key);
// The whole line as a number; 0 for an empty line or text that is no number.
long ParseCCNumber(const char* text);
// Name, class, race, gender and attributes into the record. 1 / 0.
int StoreCCChoices(CGame* game, const CCChoices& choices, CGPC* pc);
