// Small rules the commands, scripts and loaders share: directions from the
// arrow keys, the names of directions, block states and sound events, number
// rules, comparisons of script conditions, the printed condition of a
// creature, effects inside a MULTI effect, and the field editor of the
// full-screen character creation. Dice and percent checks are in dice.h.
#pragma once

#include <cstdint>

struct CGCreature;
struct CGEffect;
struct CGPC;
class CScriptLine;
class CTextInput;
class CVPList;

// ---- Directions and names ---------------------------------------------------
// Facings and directions: 0 north, 1 east, 2 south, 3 west.
// Each prints the word of the key (without a line end) and gives the step;
// a key that is no direction prints "NOTHING!" and sets *nothing. dx, dy and
// nothing start at 0. 1.
int GetCompassDirKey(int* dx, int* dy, int* nothing, int key);
// Up ahead, Right right, Down behind, Left left of the facing.
int GetRelativeDirKey(int* dx, int* dy, int* nothing, int key, int facing);
// Waits for one key; Space is refused with "NOT HERE!" unless here is allowed. 1.
int GetDirection(int* dx, int* dy, int* nothing, int allowHere);
const char* GetDirName(int direction);
const char* GetBlockStateName(int state);
int GetSoundEventType(const char* name);  // 0 for no event name
// "No effect" for 1; else a text in a buffer valid until the next call.
const char* GetSHMsgText(int code);

// ---- Numbers ------------------------------------------------------------------
// a as a whole percentage of b; 0 for a or b negative and for b = 0.
uint16_t GetPercent(int a, int b);
// The average of a dice roll as the tools show it.
int ScaleByHalf(int count, int sides, int bonus);
// The larger distance plus half the smaller.
int ApproxDistance(int64_t dx, int64_t dy);
// The highest level LevelFromPoints gives: far beyond any scenario's levels,
// and it keeps a huge point total from costing billions of steps.
inline constexpr int kMaxPointsLevel = 65535;
// The smallest level n >= 1 whose steps 1..n cost more than the points; step
// k costs factor x (k + 1) (its low byte, at least 1). 0 for negative points;
// at most kMaxPointsLevel.
int LevelFromPoints(int points, float factor);
// Whether the value passes the operator against low..high, or an operator
// that is none of == != > >= < <= (null means ==).
enum class [[nodiscard]] ValueTest { kUnknownOperator = -1, kFails = 0, kHolds = 1 };
[[nodiscard]] ValueTest CompareValueOp(int value, const char* op, int low, int high);

// ---- Creatures, characters, effects, script arguments -------------------------------
// The condition words of the status and stats lines, ending the line.
void PrintCondition(const CGCreature* creature, const CGPC* pc);
int IsRetreatState(const CGCreature* creature);  // RETREAT, 10 or CORNERED
// The effect of the type: the effect itself, or the first member of that type
// of a MULTI effect (looked up in the effects list). *found is null when there is none.
int GetEffectByGID(CGEffect** found, CGEffect* effect, uint16_t type, const CVPList* effects);
// The percent (0 = 100) of the character's INT or WIS, by its class's SPATTRIB.
int GetPercentOfAttrib(const CGPC* pc, uint8_t percent);
// Moves *index on to the last argument before the next "-" option, or end - 1.
void SkipToNextOption(const CScriptLine* statement, int end, int* index);

// ---- Field editor ---------------------------------------------------------------
// Edits the text of a buffer of bufferSize bytes as a field of at most
// maxLength characters (0 = as many as the buffer holds); the key that ended
// it (Enter 13, Escape 27, Up 38, Down 40, or 0 on quit) to *key. 1 / 0.
int GetCCString(char* buffer, int bufferSize, int* key, CTextInput* input, int maxLength, int showPreset);
