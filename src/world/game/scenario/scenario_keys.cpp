// The key table of scenario.dat and the readers of its value forms.
#include "world/game/scenario/scenario_keys.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "display/overhead/map_display.h"
#include "framework/files/read_notes.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/definitions/keyword_tables.h"
#include "world/game/game.h"
#include "world/game/scenario/scenario_config.h"
#include "world/game/script_runs.h"
#include "world/turns/wind.h"

namespace {

static_assert(kConfigTextLimit == 511, "the \"%511s\" forms below read kConfigTextLimit characters");

// The value's first word, at most kConfigTextLimit characters.
void FirstWord(const char* value, char* word) {
  word[0] = '\0';
  sscanf(value, "%511s", word);
}

template <class M>
struct FieldOf;
template <class T>
struct FieldOf<T CGame::*> {
  using Type = T;
};

// The place of the line being applied, for the messages about its value.
const std::string* g_keyWhere = nullptr;

// The key's number as atoi reads it; a value that is no number gives 0 and is named.
int64_t KeyNumber(const char* value) {
  int64_t number = 0;
  if (!ParseBoundedNumber(value, INT64_MIN, INT64_MAX, &number) && g_keyWhere)
    NoteNumbersUnread(*g_keyWhere, "", value, 0, 1);
  return number;
}

// An amount stored in the field, held to its range (PARTY 300 is 255 in a
// byte, CCPOINTS 40000 is 32767 in a signed word).
template <auto Field>
void SetAmount(CGame* game, const char* value) {
  using T = typename FieldOf<decltype(Field)>::Type;
  static_assert(std::is_integral_v<T>, "an integer key needs an integer field");
  StoreAmountNoted(game->*Field, KeyNumber(value));
}
// A code stored in the field: its bits (a byte keeps the low 8 bits).
template <auto Field>
void SetCodeNumber(CGame* game, const char* value) {
  using T = typename FieldOf<decltype(Field)>::Type;
  static_assert(std::is_integral_v<T>, "an integer key needs an integer field");
  StoreCodeNoted(game->*Field, KeyNumber(value));
}

template <auto Field>
void SetDecimal(CGame* game, const char* value) {
  static_assert(std::is_same_v<typename FieldOf<decltype(Field)>::Type, float>, "a decimal key needs a float field");
  // Held to a float's range: a larger double has no float to become.
  char* end = nullptr;
  const double number = strtod(value, &end);
  if (end == value && g_keyWhere) NoteNumbersUnread(*g_keyWhere, "", value, 0, 1);
  game->*Field = static_cast<float>(std::clamp(number, -double{FLT_MAX}, double{FLT_MAX}));
}

// A bit on when the value is not 0, off when it is.
template <auto Field, uint8_t Bit>
void SetBit(CGame* game, const char* value) {
  static_assert(std::is_same_v<typename FieldOf<decltype(Field)>::Type, uint8_t>, "bits live in a byte field");
  SetFlagBits(&(game->*Field), Bit, KeyNumber(value) != 0);
}

template <auto Field>
void SetText(CGame* game, const char* value) {
  static_assert(std::is_same_v<typename FieldOf<decltype(Field)>::Type, char*>, "a text key needs a text field");
  UpdateAllocString(&(game->*Field), value);
}

// A word of a keyword table, or a number.
template <auto Field, int (*Parse)(const char*)>
void SetCode(CGame* game, const char* value) {
  using T = typename FieldOf<decltype(Field)>::Type;
  char word[kConfigTextLimit + 1];
  FirstWord(value, word);
  game->*Field = static_cast<T>(Parse(word));
}

void SetWeightMult(CGame* game, const char* value) {
  StoreAmountNoted(game->ccWeightMult, KeyNumber(value));
  game->encumbrance = game->ccWeightMult != 0;
}

void SetWin(CGame* game, const char* value) {
  char word[kConfigTextLimit + 1];
  FirstWord(value, word);
  if (strcmp(word, "KILL") == 0)
    game->winKind = kWinKill;
  else if (strcmp(word, "FLAG") == 0)
    game->winKind = kWinFlag;
  else {
    if (g_keyWhere && word[0]) NoteUnknownWord(*g_keyWhere, word, "win condition");
    if (g_keyWhere && !word[0]) NoteUnreadLine(*g_keyWhere, "WIN line too short");
    return;
  }
  int used = 0;
  if (sscanf(value, "%511s%n", word, &used) == 1 && ScanFields(value + used, AsName(&game->winID)) != 1 && g_keyWhere)
    NoteNumbersUnread(*g_keyWhere, "WIN", value + used, 0, 1);
}

void SetStatusField(CGame* game, const char* value) {
  int32_t position = 0;
  char word[kConfigTextLimit + 1] = "";
  if (ScanFieldsFrom(&value, &position) == 1) sscanf(value, "%511s", word);
  uint8_t field = FitCode<uint8_t>(ParseSidebarField(word));
  if (position == 4)
    game->statusField4 = field;
  else if (position == 5)
    game->statusField5 = field;
  else
    TDPrintLine("ERROR (ReadConfigFile/SBFIELD): Invalid pos %d", position);
}

// The wind's switch, held by its home; a byte keeps the low 8 bits.
void SetWindKey(CGame* game, const char* value) {
  uint8_t wind = 0;
  StoreCodeNoted(wind, KeyNumber(value));
  SetWindSwitch(game, wind);
}

void SetAnimate(CGame* game, const char* value) {
  StoreCodeNoted(game->animate, KeyNumber(value));
  if (game->overhead) game->overhead->SetAnimate(game->animate);
}

void SetRetreatBaseXP(CGame* game, const char* value) {
  const int64_t number = KeyNumber(value);
  StoreAmountNoted(game->retreatCheckBaseXP, number < 0 ? 0 : number);
}

// One number: the bonus. Three: dice count, dice sides, bonus.
void SetZoomEnemies(CGame* game, const char* value) {
  // Counts, each held to its byte (300 enemies are 255, never 44).
  int64_t numbers[3] = {0, 0, 0};
  int read = ScanNoted("ZOOMENEMIES", value, 1, &numbers[0], &numbers[1], &numbers[2]);
  if (read == 1) {
    StoreAmountNoted(game->zoomEnemies[0], numbers[0]);
  } else if (read == 3) {
    StoreAmountNoted(game->zoomEnemies[1], numbers[0]);
    StoreAmountNoted(game->zoomEnemies[2], numbers[1]);
    StoreAmountNoted(game->zoomEnemies[0], numbers[2]);
  } else {
    TDPrintLine("ERROR (ReadConfigFile/ZOOMENEMIES): Use 1 or 3 params");
  }
}

// Two rates that must both be above 0; a refused pair changes neither. A
// rate past a byte is held at 255, never cut to a rate of 0.
void SetRatePair(const char* keyword, const char* value, uint8_t* first, uint8_t* second, const char* firstError,
                 const char* secondError) {
  int32_t a = 0, b = 0;
  const int got = ScanNotingPast(value, &a, &b);
  if (got < 2 && g_keyWhere) NoteNumbersUnread(*g_keyWhere, keyword, value, got, 2);
  if (a <= 0) {
    TDPrintLine(firstError, a);
  } else if (b <= 0) {
    TDPrintLine(secondError, b);
  } else {
    StoreAmountNoted(*first, a);
    StoreAmountNoted(*second, b);
  }
}

void SetLightRate(CGame* game, const char* value) {
  SetRatePair("LIGHTRATE", value, &game->lightTurns, &game->lightPerBurn, "ERROR (ReadConfigFile/LIGHTRATE): Invalid light rate %d",
              "ERROR (ReadConfigFile/LIGHTRATE): Invalid point rate %d");
}

void SetPoisonRate(CGame* game, const char* value) {
  SetRatePair("POISONRATE", value, &game->poisonDurationRate, &game->poisonDamageRate,
              "ERROR (ReadConfigFile/POISONRATE): Invalid duration rate %d",
              "ERROR (ReadConfigFile/POISONRATE): Invalid damage rate %d");
}

// Plug-ins: the libraries and commands are kept in file order until a
// message line or the end of the file, and then act. A command before the
// first library finds no manager and is dropped.
int g_plugInLinesIgnored = 0;  // CPlugInLinesIgnored alive

void AddPlugIn(CGame* game, const char* value) {
  if (g_plugInLinesIgnored) return;
  game->plugInRequests.push_back({CPlugInRequest::kLoad, value});
}

void AddPlugInCommand(CGame* game, const char* value) {
  if (g_plugInLinesIgnored) return;
  if (game->plugInRequests.empty() && !game->plugIns) return;
  game->plugInRequests.push_back({CPlugInRequest::kCommand, value});
}

void AllowCheats(CGame* game, const char*) { game->cheatsAllowed = 1; }

// Printed as it stands, never used as a format. The plug-ins of the lines
// above act first, so that their replies come before the message as the
// file orders them.
void PrintMessage(CGame* game, const char* value) {
  LoadConfiguredPlugIns(game);
  TDPrintLineRaw(value);
}

struct ScenarioKey {
  const char* key;
  void (*apply)(CGame* game, const char* value);
};

constexpr ScenarioKey kScenarioKeys[] = {
    {"CCPOINTS", SetAmount<&CGame::ccPoints>},
    {"CCMINATTRIB", SetAmount<&CGame::ccMinAttrib>},
    {"CCMAXATTRIB", SetAmount<&CGame::ccMaxAttrib>},
    {"CCABMULT", SetDecimal<&CGame::ccABMult>},
    {"CCDDBMULT", SetDecimal<&CGame::ccDDBMult>},
    {"CCSAVEMOD", SetAmount<&CGame::ccSaveMod>},
    {"CCWEIGHTMULT", SetWeightMult},
    {"PCATTRIBMOD", SetAmount<&CGame::pcAttribMod>},
    {"STARTMAP", SetCodeNumber<&CGame::startMap>},
    {"WIN", SetWin},
    {"FOOD", SetAmount<&CGame::foodPeriod>},
    {"NOFOODDAMAGE", SetAmount<&CGame::noFoodDamage>},
    {"OFFER", SetAmount<&CGame::offer>},
    {"FPTURNINGFREE", SetCodeNumber<&CGame::fpTurningFree>},
    {"ITEMTERRAINCAP", SetCodeNumber<&CGame::itemTerrainCap>},
    {"NOEVILXP", SetBit<&CGame::optionBits, kOptionNoEvilXP>},
    {"VERBOSITY", SetCodeNumber<&CGame::verbosity>},
    {"TEXTPAUSE", SetAmount<&CGame::textPause>},
    {"STATS", SetCodeNumber<&CGame::statsType>},
    {"SBFIELD", SetStatusField},
    {"STRREADY", SetText<&CGame::readyText>},
    {"STRWEAR", SetText<&CGame::wearText>},
    {"EQUIPTYPE", SetCodeNumber<&CGame::equipType>},
    {"FXATTACK", SetCodeNumber<&CGame::fxAttack>},
    {"FXDELAY", SetAmount<&CGame::fxDelay>},
    {"AIDIAGONAL", SetCodeNumber<&CGame::aiDiagonal>},
    {"AIMOVETYPE", SetCodeNumber<&CGame::aiMoveType>},
    {"AIATTACKTYPE", SetCode<&CGame::attackType, ParseAIAttackType>},
    {"AIRETREATTYPE", SetCodeNumber<&CGame::retreatType>},
    {"AINOWANDERFREQ", SetAmount<&CGame::noWanderFreq>},
    {"AIDOGROUPRETREAT", SetBit<&CGame::aiBits, kAIGroupRetreat>},
    {"AIDOGROUPDISBAND", SetBit<&CGame::aiBits, kAIGroupDisband>},
    {"VISIBILITY", SetAmount<&CGame::visibility>},
    {"WIND", SetWindKey},
    {"WINDCALM", SetAmount<&CGame::windCalm>},
    {"VMTYPE", SetCodeNumber<&CGame::viewMapType>},
    {"VMCHARTILE", SetCodeNumber<&CGame::viewMapCharTile>},
    {"TURNSCRIPTDELETE", SetBit<&CGame::optionBits, kOptionTurnScriptDelete>},
    {"ANIMATE", SetAnimate},
    {"VMANIMATE", SetCodeNumber<&CGame::viewMapAnimate>},
    {"FINDENEMYDIST", SetAmount<&CGame::findEnemyDist>},
    {"ATTACKERSDEFENDED", SetBit<&CGame::aiBits, kAIAttackersDefended>},
    {"GROUPRETREAT", SetAmount<&CGame::groupRetreat>},
    {"RETREATCHECKDELAY", SetAmount<&CGame::retreatCheckDelay>},
    {"RETREATCHECKXP", SetAmount<&CGame::retreatCheckXP>},
    {"RETREATCHECKBASEXP", SetRetreatBaseXP},
    {"RETREATCHECKDISTINC", SetAmount<&CGame::retreatCheckDistInc>},
    {"ZOOMENEMIES", SetZoomEnemies},
    {"ZMSCREENLOCK", SetBit<&CGame::optionBits, kOptionZMScreenLock>},
    {"LIGHTRATE", SetLightRate},
    {"POISONRATE", SetPoisonRate},
    {"TRAPUNSKILLED", SetAmount<&CGame::trapUnskilled>},
    {"CFSAVE", SetCodeNumber<&CGame::combinedSaves>},
    {"PLUGIN", AddPlugIn},
    {"PLUGINCMD", AddPlugInCommand},
    {"CHEAT", AllowCheats},
    {"PARTY", SetAmount<&CGame::partySize>},
    {"PARTYCC", SetAmount<&CGame::partyCreateCount>},
    {"SCENARIOID", SetText<&CGame::scenarioID>},
    {"M", PrintMessage},
    // A bonus whose byte 255 (-1) is "off": the bits are what the field holds.
    {"FLANKING", SetCodeNumber<&CGame::flanking>},
};

}  // namespace

CPlugInLinesIgnored::CPlugInLinesIgnored() { ++g_plugInLinesIgnored; }
CPlugInLinesIgnored::~CPlugInLinesIgnored() { --g_plugInLinesIgnored; }

int ApplyScenarioKey(CGame* game, const char* key, const char* value, const std::string& where) {
  if (!game || !key) return 0;
  for (const ScenarioKey& row : kScenarioKeys)
    if (strcmp(row.key, key) == 0) {
      g_keyWhere = &where;
      row.apply(game, value ? value : "");
      g_keyWhere = nullptr;
      return 1;
    }
  return 0;
}
