// What a check of the application at the end of a run needs of the shell
// (app_shell.cpp): whether a command is in progress, and a way to fail the run.
#pragma once

// 1 while a nested loop (a key or line wait, a pause) waits for messages,
// that is while a command is in progress; 0 in the outer loop, between commands.
int IsInNestedWait();
// The run ends as failed: RunExeMain gives 0 however the run ended.
void FailRun();
