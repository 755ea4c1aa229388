/*
 * Decides whether a path may be written, by comparing the device and inode of what stands there
 * with those of guarded files and directories. The Guard calls fill three lists shared by the
 * whole process, and InputRefusal and OutputRefusal read them, so guards have to be in place
 * before the first question. Single inputs are matched directly; areas and input trees are matched
 * by walking up the parents of the real path. An answer is a phrase for the user, and an empty
 * string means no objection.
 */
#include "platform/output_guard.h"

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <strings.h>
#include <sys/stat.h>

#include <string>
#include <vector>

namespace plat {
namespace {

struct Guarded {
  dev_t device;
  ino_t inode;
  std::string what;
};
std::vector<Guarded> g_inputs;
std::vector<Guarded> g_areas;
std::vector<Guarded> g_inputTrees;

// What is not there at the time of the call is skipped without a word, so a file or directory has
// to exist before it is guarded.
void Guard(std::vector<Guarded>* list, const char* path, const char* what) {
  struct stat info;
  if (!path || !path[0] || stat(path, &info) != 0) return;
  list->push_back(Guarded{info.st_dev, info.st_ino, what ? what : ""});
}

// Both numbers are compared because an inode is unique only within its own device.
const Guarded* Find(const std::vector<Guarded>& list, const struct stat& info) {
  for (const Guarded& guarded : list)
    if (guarded.device == info.st_dev && guarded.inode == info.st_ino) return &guarded;
  return nullptr;
}

// The guarded directory of the list that holds the directory (or is it),
// walking up from its real path to the root.
const Guarded* Holding(const std::vector<Guarded>& list, const std::string& directory) {
  char real[PATH_MAX];
  if (list.empty() || !realpath(directory.c_str(), real)) return nullptr;
  std::string at = real;
  for (;;) {
    struct stat info;
    if (stat(at.c_str(), &info) == 0)
      if (const Guarded* area = Find(list, info)) return area;
    // From /home/a/saves the walk goes on to /home/a, /home and /; the root itself is tested
    // before the loop ends.
    const size_t slash = at.find_last_of('/');
    if (slash == std::string::npos || at == "/") return nullptr;
    at = slash == 0 ? "/" : at.substr(0, slash);
  }
}

const Guarded* AreaHolding(const std::string& directory) { return Holding(g_areas, directory); }

// "DATA<digits>", letter case ignored.
int IsDataSetName(const char* name) {
  // DATA12 and data3 pass; DATA alone and DATA1B do not.
  if (strncasecmp(name, "DATA", 4) != 0 || !name[4]) return 0;
  for (const char* c = name + 4; *c; ++c)
    if (*c < '0' || *c > '9') return 0;
  return 1;
}

// The directory a path names its entry in.
std::string ParentOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

void GuardInput(const char* path, const char* what) { Guard(&g_inputs, path, what); }

void GuardArea(const char* directory, const char* what) { Guard(&g_areas, directory, what); }

void GuardInputTree(const char* directory, const char* what) { Guard(&g_inputTrees, directory, what); }

void GuardDataSets(const char* gameDirectory) {
  const std::string base = gameDirectory && gameDirectory[0] ? gameDirectory : ".";
  DIR* entries = opendir(base.c_str());
  if (!entries) return;
  while (const dirent* entry = readdir(entries)) {
    if (!IsDataSetName(entry->d_name)) continue;
    const std::string path = base + "/" + entry->d_name;
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) continue;
    GuardInputTree(path.c_str(), (std::string("a file of the data set ") + entry->d_name).c_str());
  }
  closedir(entries);
}

void ClearOutputGuards() {
  g_inputs.clear();
  g_areas.clear();
  g_inputTrees.clear();
}

std::string InputRefusal(const std::string& path) {
  if (path.empty()) return "no file named";
  struct stat info;
  // Through every link: what would be written over is what the link leads to.
  if (stat(path.c_str(), &info) != 0) return "";
  if (const Guarded* input = Find(g_inputs, info)) return "it is " + input->what;
  char real[PATH_MAX];
  // Judged by where links lead: a link elsewhere that points to DATA1/x is refused as part of
  // DATA1. Directories skip the tree check, and a path where nothing stands has already returned
  // empty.
  if (!S_ISDIR(info.st_mode) && realpath(path.c_str(), real))
    if (const Guarded* tree = Holding(g_inputTrees, ParentOf(real))) return "it is " + tree->what;
  return "";
}

std::string OutputRefusal(const std::string& path) {
  if (path.empty()) return "no file named";
  struct stat info;
  if (stat(path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return "it is a directory";
    if (!S_ISREG(info.st_mode)) return "it is a device, a pipe or a socket";
  }
  std::string refusal = InputRefusal(path);
  if (!refusal.empty()) return refusal;
  if (stat(path.c_str(), &info) == 0) {
    // A second name of a file elsewhere, or a link: where it leads counts too.
    char real[PATH_MAX];
    if (realpath(path.c_str(), real))
      if (const Guarded* area = AreaHolding(ParentOf(real))) return "it lies in " + area->what;
  }
  // The place of the name itself counts too; for a file not yet made this is the only area check.
  if (const Guarded* area = AreaHolding(ParentOf(path))) return "it lies in " + area->what;
  return "";
}

}  // namespace plat
