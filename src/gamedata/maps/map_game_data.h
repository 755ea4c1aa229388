// CGMapGameData: a map's settings and running state, read from the keyword
// lines at the head of its map file and written back as the head of the map
// file in the running game's directory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "gamedata/definitions/ai_modes.h"

// CGMapGameData::flags
inline constexpr uint8_t kMapFlagInitDone = 1;
inline constexpr uint8_t kMapFlagNoExitMapISC = 2;
inline constexpr uint8_t kMapFlagDoTriggers = 4;
inline constexpr uint8_t kMapFlagNoGroupRetreat = 8;
inline constexpr uint8_t kMapFlagZMCBack = 16;

// The creatures' move types (AIMOVETYPE of the scenario and of a map): the
// values are the data files' numbers. A map's 0 takes the scenario's type.
enum AIMoveType : uint8_t {
  kAIMoveScenarios = 0,           // a map's "not set"
  kAIMoveXFirst = 1,              // the diagonal, then x, then y
  kAIMoveEitherAxis = 2,          // the diagonal, then the axes by a coin toss
  kAIMoveSideSteps = 3,           // as 2, then the two side steps
  kAIMoveRememberSide = 4,        // side steps with a remembered side (AIDIR)
  kAIMoveRememberAxisTerrain = 5, // the axis remembered after a side step; blocking terrain ends the tries
  kAIMoveRememberAxis = 6,        // the axis remembered after a side step
};

// CGMapGameData::noVM when NOVM stands without a value.
inline constexpr uint8_t kNoVMBare = 255;

struct CGMapGameData {
  CGMapGameData() = default;
  ~CGMapGameData();  // frees the start text
  CGMapGameData(const CGMapGameData&) = delete;
  CGMapGameData& operator=(const CGMapGameData&) = delete;

  uint8_t flags = 0;
  uint8_t dark = 0;
  uint8_t wind = 0;
  int16_t food = -1;  // -1 = not set
  uint16_t encTable = 0;  // enctab<n>.dat of the data set; 0 = none
  uint8_t egTable = 0;
  uint16_t triggerList = 0;  // triglist<n>.dat
  uint16_t startScript = 0;
  uint16_t exitScript = 0;
  uint16_t turnScript = 0;
  uint8_t aiMoveType = kAIMoveScenarios;
  uint8_t aiAttackType = ai_attack_type::kUnset;  // unset (the scenario's), NORMAL, CLOSEST, ZOOM
  uint8_t aiAttackMapVehicle = 0;
  uint8_t rangedAttack = 0;
  uint8_t noVM = 0;
  uint8_t noRepGroup = 0;
  uint8_t rangedRetreat = 0;
  uint8_t security = 0;  // SAFE 101, UNSAFE 102
  uint16_t zmFloor = 0;
  uint16_t zmWall = 0;
  uint8_t zmCWOS = 0;
  uint16_t zmStartScript = 0;
  char* startText = nullptr;  // BSTART:, owned (malloc'd)
  uint8_t upActivation = 0;
  uint16_t upMap = 0;
  uint8_t downActivation = 0;
  uint16_t downMap = 0;
  uint16_t exitMap = 0;
  uint16_t exitX = 0;
  uint16_t exitY = 0;
  uint16_t exitObject = 0;
  uint8_t save = 0;
  uint16_t group = 0;  // save\Buffer<n>
  uint8_t mBuffer = 0;
  uint8_t fBuffer = 0;
  uint8_t useCBuffering = 0;
  int32_t encCount = 0;  // the encounter table's current count while the map is left
  int16_t crTurn = 0;
  int16_t pcRep = 0;
  uint8_t partySplit = 0;  // NEVER 1, ALLOWED 2, ALWAYS 3, ECHECK 4, HOSTILE 5
  uint16_t psTrigger = 0;
};

// Reads the game-data lines of a map file (up to its first object list) into
// a new record; GINCLUDE: names a file of the data set. Null when the file
// cannot be opened. With damage given (a file of a save, which the writer
// wrote whole), a line that holds fewer values than the writer writes is
// damage: null, with *damage saying which line ("a damaged DARK: line").
std::unique_ptr<CGMapGameData> LoadMapGameDat(const char* path, int dataSet, std::string* damage = nullptr);
std::unique_ptr<CGMapGameData> LoadMapGameDatDataMap(int dataSet, int mapID);  // DATA<n>\map<m>.dat
// DATA<n>\<name>.dat; a name that would leave the data set's directory is refused.
std::unique_ptr<CGMapGameData> LoadMapGameDatNamed(int dataSet, const char* name);
// save\Default<n>\map<m>.dat, read as a file of a save.
std::unique_ptr<CGMapGameData> LoadMapGameDatSaveMap(int dataSet, int mapID, std::string* damage);

// Creates (truncates) the file and writes the header and the game-data lines.
// 1, or 0 with a message.
int SaveMapGameDat(const CGMapGameData* data, const char* path);
// The same lines written to an open file (the start of a map save file). 1 / 0.
int WriteMapGameDat(FILE* file, const CGMapGameData* data);
int SaveMapGameDatSaveMap(const CGMapGameData* data, int dataSet, int mapID);

