// The cell a neighbouring-cell command (look, talk, offer, move, unlock)
// acts on: its echo, then a direction key.
#pragma once

class CGame;

// Prints the echo without a line end and reads a direction (Space, the
// party's own cell, only when here is allowed). 1 with the step; 0 when the
// key was no direction or Space was refused: the prompt is shown then.
int AskNeighbourStep(CGame* game, const char* echo, int allowHere, int* dx, int* dy);
