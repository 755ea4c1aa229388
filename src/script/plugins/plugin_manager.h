// The plug-in manager: the loaded plug-in libraries' command entry points,
// in load order, and the one loader of a plug-in library.
//
// A plug-in is native code that a scenario brings along, so it is loaded
// only from inside the scenario's own data set (DATA<n>\...); any other path
// is refused. Libraries are never unloaded: a plug-in may still be on the
// call stack, and its texts may still be in use.
#pragma once

#include <memory>
#include <string>

// What every plug-in library exports with C linkage.
using PlugInMainFunction = int (*)();
using PlugInCommandFunction = const char* (*)(const char* command);

inline constexpr int kPlugInSlots = 256;

class CPlugInManager {
 public:
  CPlugInManager() = default;
  CPlugInManager(const CPlugInManager&) = delete;
  CPlugInManager& operator=(const CPlugInManager&) = delete;

  // count empty slots; 1 (0 with its message when memory fails).
  int Init(int slotCount);
  // The library into the first empty slot, for the data set dataSet. 1 / 0,
  // each failure with its message.
  int Load(const char* path, int dataSet);
  // The text to every loaded plug-in in slot order; the first reply, copied
  // at once. 1 with *reply, 0 when no plug-in answers.
  int Command(const char* text, std::string* reply) const;
  int GetSlotCount() const { return slotCount_; }

 private:
  int slotCount_ = 0;
  std::unique_ptr<PlugInCommandFunction[]> slots_;
};

// Loads the library, calls its APIPlugInMain and gives the library; null
// with the message on any failure. The path must lie inside DATA<dataSet>.
void* PlugInLoad(const char* path, int dataSet);

// 1 when the path, as a scenario names it, is a file inside DATA<dataSet>:
// it begins with that directory, has no "." or ".." part, and does not lead
// out of it through a link.
int IsPlugInPathInsideDataSet(const char* path, int dataSet);
