// The scenario configuration of a data set, read into the game object:
// scenario.dat (else scenario1.dat) with its rules and options, version.dat
// with the scenario's save-format version, and DefaultsLast.dat with the
// default inventory order.
//
// scenario.dat has a line syntax of its own (not the data-file reader's):
//   KEY: value          the value after the colon and its blanks
//   KEY: "value "       a quoted value, blanks kept
//   KEY value           the value with its leading blank (numbers don't mind)
//   KEY                 no value (CHEAT)
//   # ...               a comment line; "/*" ... "*/" a comment block
//   INCLUDE: [-NOWARN] name   DATA<n>\name read in place, one level deep
// A line starting with a blank or empty is skipped; keys are exact and
// case-sensitive, and a key no row names is ignored (scenario_keys.cpp).
#pragma once

#include <string>

class CGame;

// Keys and values are read up to this many characters; the rest of a longer
// one is passed over.
inline constexpr int kConfigTextLimit = 511;

// Reads DATA<n>\scenario.dat, else DATA<n>\scenario1.dat, into the game.
// 0 when neither opens (the defaults stand), else 1.
int ReadConfigFile(CGame* game);
// While one lives, the configuration's PLUGIN and PLUGINCMD lines are passed
// over: for reading the file again in a game whose plug-ins were loaded and
// told already.
class CPlugInLinesIgnored {
 public:
  CPlugInLinesIgnored();
  ~CPlugInLinesIgnored();
  CPlugInLinesIgnored(const CPlugInLinesIgnored&) = delete;
  CPlugInLinesIgnored& operator=(const CPlugInLinesIgnored&) = delete;
};
// The key and value of one line as the reader sees them (no line end). 0
// when the key is empty (the line is skipped).
int SplitConfigLine(const std::string& line, std::string* key, std::string* value);

// DATA<n>\version.dat: its "SAVE:" word becomes the save version. 1.
int LoadScenarioVersionFile(CGame* game);
// DATA<n>\DefaultsLast.dat; with a keyword only its lines are looked at.
// "INVORDER:" loads the default inventory order while the game has none.
// 1 when the file is missing or read, 0 when an order failed to load.
int LoadGameDefaultsLastFile(CGame* game, const char* keyword);
