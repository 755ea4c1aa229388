// The transcript: what every text display printed, written to a file when
// the launcher asks for one.
#pragma once

namespace plat {

// source tells displays apart; an unfinished line of one source is written
// when another source prints, or at the end.
void TranscriptText(int source, const char* text, int count);
void TranscriptLineEnd(int source);
void TranscriptErase(int source, int count);
// Writes the source's unfinished line, if it has one.
void TranscriptBreak(int source);

}  // namespace plat
