#pragma once

// The program's name and version, as the quick help and `tarquell --version`
// print it. Header only: the launcher uses it without linking the engine.
inline constexpr const char* kProgramVersionLine = "Tarquell Engine v2.0";
