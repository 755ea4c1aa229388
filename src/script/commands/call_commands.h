// The script commands that use other scripts and statements: Script (a
// nested run of another script file), RunCommands (statements of this script
// by their tags), RunTemplateCommands (a statement filled with values, once
// per group) and PICMD (a command text to the plug-ins).
#pragma once

class CScriptCall;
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

