// The four functions the engine exports for plug-ins. Each acts on the API
// context's game; none lets an exception out, and none trusts a null or
// negative argument list.
#include "script/plugins/plugin_api.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/objects/objects.h"
#include "gamedata/saves/save_area.h"
#include "gamedata/scripts/script_keywords.h"
#include "gamedata/scripts/script_lines.h"
#include "platform/exports.h"
#include "script/plugins/plugin_context.h"
#include "script/plugins/plugin_statements.h"
#include "world/game/game.h"
#include "world/game/plugin_accessors.h"

namespace {

// The replies written as numbers or texts: valid until the next query.
std::string g_reply;

// The text is copied into g_reply, so the pointer given out outlives the caller's temporary
// string. The next Reply overwrites that buffer, so two replies cannot be held at once.
const char* Reply(const std::string& text) {
  g_reply = text;
  return g_reply.c_str();
}

const char* ReplyNumber(long long value) { return Reply(std::to_string(value)); }

// A query's arguments, with null texts read as empty.
struct QueryArgs {
  int count;
  const char* const* texts;
  // An index at or past count and a null entry both read as "". The index must not be negative, as
  // only the upper end is checked; the handlers pass just 0 and 1.
  const char* Text(int index) const { return index < count && texts[index] ? texts[index] : ""; }
  int Int(int index) const { return ParseInt32(Text(index)); }
};

using QueryHandler = const char* (*)(CGame* game, const QueryArgs& args);

// Null is the normal result here, since a message has no reply. The return value alone does not
// tell it from a refused query.
const char* QueryMessage(CGame*, const QueryArgs& args) {
  TDPrintLineRaw(args.Text(0));
  return nullptr;
}

const char* QueryInput(CGame*, const QueryArgs&) {
  const char* text = TDInputString(kConsoleLineLimit);
  // The console's own pointer is passed on without a copy; only the empty text that stands in for
  // null goes through g_reply.
  return text ? text : Reply("");
}

const char* QueryInputKey(CGame*, const QueryArgs&) { return ReplyNumber(TDGetKey()); }

const char* QueryRandomInt(CGame*, const QueryArgs& args) { return ReplyNumber(RandomInt(args.Int(0), args.Int(1))); }

const char* QueryScriptTag(CGame* game, const QueryArgs&) { return ReplyNumber(GetScriptTag(game)); }

const char* QueryScriptState(CGame* game, const QueryArgs&) {
  static const char* const kStateWords[] = {"NORM", "ERROR", "ABORT", "ENC"};
  const uint8_t state = GetScriptState(game);
  // The state is the index into the words, so 1 answers "ERROR". A state of 4 or more answers null
  // instead of reading past the table.
  return state < std::size(kStateWords) ? Reply(kStateWords[state]) : nullptr;
}

const char* QueryWorkDir(CGame* game, const QueryArgs&) {
  return Reply(FormatDefaultSaveDir(FitCode<uint16_t>(GetDataID(game))));
}

const char* QueryDataDir(CGame* game, const QueryArgs&) { return Reply("DATA" + std::to_string(GetDataID(game))); }

const char* QueryFlag(CGame* game, const QueryArgs& args) {
  uint8_t value = 0;
  // A flag that holds 0 answers the text "0"; null means that GetGameFlag failed.
  return GetGameFlag(game, args.Int(0), &value) ? ReplyNumber(value) : nullptr;
}

const char* QueryDarkness(CGame* game, const QueryArgs&) { return ReplyNumber(GetDarkness(game)); }

const char* QueryItemCount(CGame* game, const QueryArgs& args) {
  uint16_t id = 0;
  if (!FitName(args.Int(0), &id)) return nullptr;  // no item has an ID past 16 bits
  const int quantity = GetInvItemCount(game, id);
  // A quantity of zero answers null, not "0", so a plug-in has to read null as having none of the
  // item.
  return quantity > 0 ? ReplyNumber(quantity) : nullptr;
}

struct QueryRow {
  const char* command;
  int minArgs;
  QueryHandler handler;
};

// Names are matched by case, and the first match wins. minArgs covers the arguments the handler
// reads: RandomInt has 2 because it uses indexes 0 and 1. A new query needs only its handler and a
// row here.
constexpr QueryRow kQueries[] = {
    {"Message", 1, QueryMessage},        {"Input", 0, QueryInput},
    {"InputKey", 0, QueryInputKey},      {"RandomInt", 2, QueryRandomInt},
    {"GetScriptTag", 0, QueryScriptTag}, {"GetScriptState", 0, QueryScriptState},
    {"GetWorkDir", 0, QueryWorkDir},     {"GetDataDir", 0, QueryDataDir},
    {"GetFlag", 1, QueryFlag},           {"GetDarkness", 0, QueryDarkness},
    {"GetItemCount", 1, QueryItemCount},
};

const char* RunQuery(CGame* game, const char* command, int argc, const char* const* argv) {
  // A null list or a count of zero or less becomes an empty list. With argc 3 and a null argv,
  // GetFlag therefore ends in the underrun message and never touches argv.
  const QueryArgs args{argv && argc > 0 ? argc : 0, argv};
  for (const QueryRow& row : kQueries) {
    if (strcmp(row.command, command) != 0) continue;
    // Only too few arguments are refused; extra ones are ignored.
    if (args.count < row.minArgs) {
      TDPrintLine("ERROR (APICommand): Argument underrun");
      return nullptr;
    }
    return row.handler(game, args);
  }
  TDPrintLine("ERROR (APICommand): Invalid command (%s)", command);
  return nullptr;
}

// Builds the statement as a local CScriptLine and runs it at once. Any failure while building
// returns 0 before anything has run.
int RunStatement(CGame* game, const char* keyword, int argc, const char* const* argv) {
  // Unlike a query, a statement with a bad list is refused, not run with no arguments: argc 2 with
  // a null argv gives 0. The upper bound keeps argc within the int16_t that InitArgs is given.
  if (argc < 0 || argc > INT16_MAX || (argc > 0 && !argv)) return 0;
  CScriptLine line;
  if (argc > 0 && !line.InitArgs(FitAmount<int16_t>(argc))) return 0;
  // A null text is skipped, which leaves that argument as InitArgs made it.
  for (int i = 0; i < argc; ++i)
    if (argv[i] && !line.SetArg(i, argv[i])) return 0;
  line.SetCommandID(GetScriptCommandID(keyword));
  // Only a result of exactly 1 counts as success; everything else reaches the plug-in as 0.
  return RunScriptCommandLine(game, &line) == 1;
}

}  // namespace

TARQUELL_EXPORT int APIAppTest(void) {
  if (!GetAPIContext()) return 0;
  try {
    return TDPrintLine("APIAppTest");
  } catch (...) {
    return 0;
  }
}

TARQUELL_EXPORT int APIMessage(const char* text, unsigned char newline) {
  if (!GetAPIContext() || !text) return 0;
  try {
    // The "%s" keeps percent signs in a plug-in's text from being taken as format directives.
    return newline ? TDPrintLineRaw(text) : TDPrint("%s", text);
  } catch (...) {
    return 0;
  }
}

TARQUELL_EXPORT const char* APICommand(const char* command, int argc, const char* const* argv) {
  CGame* game = GetAPIContext();
  if (!game || !command) return nullptr;
  // Building a reply can throw when memory runs out. The plug-in then sees null, the same as for a
  // query without an answer.
  try {
    return RunQuery(game, command, argc, argv);
  } catch (...) {
    return nullptr;
  }
}

TARQUELL_EXPORT int APIScriptCommand(const char* keyword, int argc, const char* const* argv) {
  CGame* game = GetAPIContext();
  if (!game || !keyword) return 0;
  try {
    return RunStatement(game, keyword, argc, argv);
  } catch (...) {
    return 0;
  }
}
