/*
 * Keeps one shared table of tool hooks, whose defaults are the do-nothing functions defined here.
 */
#include "ui/tool_hooks.h"

namespace {
CToolHooks g_toolHooks;
}  // namespace

int NoGameTool(CGame&) { return 1; }

int NoFrameTool(CGame&, int) { return 1; }

void NoTitleTool() {}

void NoDataSetTool(int) {}

void SetToolHooks(const CToolHooks& hooks) { g_toolHooks = hooks; }

const CToolHooks& ToolHooks() { return g_toolHooks; }
