// Script files: text files of tagged statements, loaded whole into a script
// list (a CVPIList of CScriptLine, each under its tag, in file order) or not
// at all. The list belongs to the caller, who frees it with FreeScript.
#pragma once

class CTextCursor;

class CVPIList;

// Slots one script may declare, its -SCRIPT includes' counts added: as many
// as there are 16-bit tags. A script is loaded on every trigger and talk, so
// a larger count is refused before anything is allocated.
inline constexpr int kMaxScriptLines = 65535;

// LoadScriptFile of "DATA<dataSet>\script<id>.dat".
CVPIList* LoadNumberedScript(int dataSet, int scriptId);
// Opens the file, finds its "SCRIPT:" line and parses from there. Null, without
// a message, when the file cannot be opened or has no "SCRIPT:" line; null
// when the parse fails.
CVPIList* LoadScriptFile(const char* path, int dataSet);
// The file stands behind "SCRIPT:" (a trigger list's embedded script, or a
// script file); the line count follows. Reading ends at "END" (the file then
// stands right behind it) or at the end of the file. INCLUDE: lines read
// "DATA<dataSet>\<name>", one level deep; a name that would leave the data
// set fails the load. The caller closes the file. *fromTextAlone, when
// given, is 1 when the script came from this text alone, without a message
// (no include read, no line left out): parsing the same text again gives
// the same script and prints nothing.
CVPIList* ParseScript(CTextCursor* file, int dataSet, int* fromTextAlone = nullptr);
// Deletes every statement and the list. 0 for null.
int FreeScript(CVPIList* script);
