// The transcript: what every text display printed, written to a file when
// the launcher asks for one.
#pragma once

#include <string>
#include <vector>

namespace plat {

// source tells displays apart; an unfinished line of one source is written
// when another source prints, or at the end.
void TranscriptText(int source, const char* text, int count);
void TranscriptLineEnd(int source);
void TranscriptErase(int source, int count);
// Writes the source's unfinished line, if it has one.
void TranscriptBreak(int source);
// While a sink is set, every line any display prints goes into it instead of
// the transcript, whether or not one is written, and the lines left
// unfinished when it was set wait untouched until it is taken away (null):
// work that prints on the way leaves the transcript as it was.
void TranscriptCapture(std::vector<std::string>* sink);

}  // namespace plat
