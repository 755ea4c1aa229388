/*
 * Holds the one game that exported calls act on and carries out a game's queued plug-in requests.
 * The first load request creates the manager, and a command request reaches only plug-ins loaded
 * before it, so the order of the queue matters.
 */
#include "script/plugins/plugin_context.h"

#include <new>
#include <string>

#include "framework/text/text_console.h"
#include "script/plugins/plugin_manager.h"
#include "script/runners/script_layer.h"
#include "world/game/game.h"

namespace {
CGame* g_apiContext = nullptr;
}  // namespace

void SetAPIContext(CGame* game) { g_apiContext = game; }

CGame* GetAPIContext() { return g_apiContext; }

int CScriptLayerRuns::LoadConfiguredPlugIns(CGame* game) const {
  if (!game) return 1;
  for (const CPlugInRequest& request : game->plugInRequests) {
    if (request.kind == CPlugInRequest::kLoad) {
      if (!game->plugIns) {
        game->plugIns = new (std::nothrow) CPlugInManager();
        if (!game->plugIns) {
          TDPrintLine("ERROR (ReadConfigFile PLUGIN): Could not create plugin manager");
          continue;
        }
        game->plugIns->Init(kPlugInSlots);
        // Set before the first Load, because a plug-in's main routine may already call the
        // exported functions.
        SetAPIContext(game);
      }
      game->plugIns->Load(request.text.c_str(), game->dataSet);
    } else if (game->plugIns) {
      std::string reply;
      if (game->plugIns->Command(request.text.c_str(), &reply)) TDPrintLineRaw(reply.c_str());
    }
  }
  // Emptied so that a second call does not load and command everything again.
  game->plugInRequests.clear();
  return 1;
}

void CScriptLayerRuns::DeletePlugInManager(CGame* game) const {
  if (!game) return;
  // Another game may be the context by now, and it must stay so.
  if (g_apiContext == game) g_apiContext = nullptr;
  delete game->plugIns;
  game->plugIns = nullptr;
}
