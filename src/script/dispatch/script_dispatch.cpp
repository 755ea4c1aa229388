#include "script/dispatch/script_dispatch.h"

#include <array>
#include <optional>
#include <string>

#include "framework/containers/vpi_list.h"
#include "framework/files/read_notes.h"
#include "framework/text/text_console.h"
#include "gamedata/scripts/script_keywords.h"
#include "gamedata/scripts/script_lines.h"
#include "script/commands/actions/player_action_commands.h"
#include "script/commands/area_commands.h"
#include "script/commands/assets/frame_tile_sound_commands.h"
#include "script/commands/call_commands.h"
#include "script/commands/character/character_commands.h"
#include "script/commands/combat/combat_check_commands.h"
#include "script/commands/conditions/condition_target_commands.h"
#include "script/commands/definitions/definition_commands.h"
#include "script/commands/flag_commands.h"
#include "script/commands/items/item_payment_commands.h"
#include "script/commands/iterator_commands.h"
#include "script/commands/light_wind_commands.h"
#include "script/commands/message_command.h"
#include "script/commands/party/party_commands.h"
#include "script/commands/objects/creature_commands.h"
#include "script/commands/objects/map_object_commands.h"
#include "script/commands/picture_commands.h"
#include "script/commands/positions/position_commands.h"
#include "script/commands/positions/teleport_command.h"
#include "script/commands/scriptval_command.h"
#include "script/commands/set_command.h"
#include "script/commands/sound_fx_commands.h"
#include "script/commands/state_commands.h"
#include "script/commands/tiles/tile_commands.h"
#include "script/commands/trigger_commands.h"
#include "script/commands/util_command.h"
#include "script/commands/vector/vector_commands.h"
#include "script/commands/zoom/zoom_commands.h"
#include "script/dispatch/script_call.h"
#include "script/engine/script_engine.h"

namespace {

struct HandlerRow {
  uint16_t id;
  ScriptCommandHandler handler;
};

// The handler column of the keyword table. A handler named there is declared
// by the header of its command group, included above.
constexpr HandlerRow kHandlerColumn[] = {
#define TQ_SCRIPT_KEYWORD(keyword, id, messageName, minArgs, kind, handler) {id, handler},
#include "gamedata/scripts/script_keyword_list.h"
#undef TQ_SCRIPT_KEYWORD
};

struct CommandRow {
  const ScriptKeywordInfo* info = nullptr;  // the first keyword of the ID
  ScriptCommandHandler handler = nullptr;
};

using CommandRows = std::array<CommandRow, kLastScriptCommandID + 1>;

CommandRows& Rows() {
  static CommandRows rows = [] {
    CommandRows built{};
    for (const HandlerRow& row : kHandlerColumn) {
      CommandRow& entry = built[row.id];
      if (!entry.info) entry.info = FindScriptKeyword(row.id);
      if (row.handler) entry.handler = row.handler;
    }
    return built;
  }();
  return rows;
}

}  // namespace

ScriptCommandHandler GetScriptCommandHandler(uint16_t id) { return id < Rows().size() ? Rows()[id].handler : nullptr; }

ScriptCommandHandler ReplaceScriptCommandHandler(uint16_t id, ScriptCommandHandler handler) {
  if (id >= Rows().size()) return nullptr;
  ScriptCommandHandler old = Rows()[id].handler;
  Rows()[id].handler = handler;
  return old;
}

int DoScriptCommand(CGame* game, CScriptEngine* engine, CScriptLine* line) {
  if (!line) return 1;
  const uint16_t id = line->GetCommandID();
  const CommandRow* row = id < Rows().size() ? &Rows()[id] : nullptr;
  if (!row || !row->info || !row->handler) {
    TDPrintLine("SCRIPT ERROR: Invalid command (%d)", id);
    if (engine) engine->Fail();
    return 0;
  }
  // A word of the statement that is no word of its field is named with the
  // file and line the statement was written on; a file a command reads
  // stands in front of it while it is open.
  std::optional<CReadingPlace> place;
  if (std::string where = line->Place(); !where.empty()) {
    // The statement's tag beside its line, as the engine's own errors give it.
    const CVPIList* lines = engine ? engine->GetScript() : nullptr;
    const int current = engine ? engine->GetCurrentLine() : -1;
    if (lines && current >= 0 && current < lines->GetSize() && lines->GetAt(current) == line) {
      const uint16_t tag = static_cast<uint16_t>(lines->GetIDAt(current));  // narrow: a tag keeps its 16 bits
      where += " (the statement under tag " + std::to_string(tag) + ")";
    }
    place.emplace([where] { return where; });
  }
  CScriptCall call(game, engine, line, row->info);
  // A game command works on the game: without one it fails here, so that no
  // handler has to ask.
  if (row->info->kind == ScriptCommandKind::kGame && !game) return call.Fail("No game");
  if (row->info->minArgs > 0 && !call.Need(row->info->minArgs)) return 0;
  return row->handler(call);
}
