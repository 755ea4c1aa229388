// The script commands that use other scripts and statements: Script (a
// nested run of another script file), RunCommands (statements of this script
// by their tags), RunTemplateCommands (a statement filled with values, once
// per group) and PICMD (a command text to the plug-ins).
#pragma once

class CGame;
class CScriptCall;
class CScriptEngine;
class CScriptLine;

int ScriptScript(CScriptCall& call);
int ScriptRunCommands(CScriptCall& call);
int ScriptRunTemplateCommands(CScriptCall& call);
int ScriptPICMD(CScriptCall& call);

// A statement run for RunCommands or RunTemplateCommands on the caller's
// engine, without a redraw. Statements that call statements nest only so
// deep on one engine (a statement that calls itself would never end), which
// counts them: deeper, a message and 0. Else DoScriptLine's result.
int RunCalledStatement(CScriptCall& call, CScriptLine* line);

// When the script object is a statement of the script the engine runs (as
// InventorySelect -SETARGCOMMAND leaves it), it is cleared: for the runners
// when a run ends, so that no statement of a freed script is kept.
void ReleaseScriptStatement(CGame* game, const CScriptEngine* engine);
