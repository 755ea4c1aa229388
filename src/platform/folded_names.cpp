// A directory's listing is read once for letter-case matching and kept by the
// directory's identity. It is read again when its modification time shows
// another program changed it, and when this program changes an entry in it.
// A directory changed in the last seconds is not kept at all: a second
// change within the file system's time resolution would not show.
#include "platform/folded_names.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace plat {
namespace {

// More directories than any data set and save hold; past it all are forgotten.
constexpr size_t kMaxListings = 256;
// Coarser than any file system's modification times.
constexpr time_t kSettledSeconds = 2;

struct Listing {
  timespec modified{};
  std::unordered_map<std::string, std::string> byFolded;  // folded name -> the entry's own name
};

using DirectoryId = std::pair<dev_t, ino_t>;

std::mutex g_lock;
std::map<DirectoryId, Listing> g_listings;

// Folds as strcasecmp does in the C locale.
std::string Fold(const std::string& name) {
  std::string folded = name;
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

int ReadListing(const std::string& where, Listing* listing) {
  DIR* handle = opendir(where.c_str());
  if (!handle) return 0;
  while (dirent* entry = readdir(handle)) {
    std::string own = entry->d_name;
    auto [slot, added] = listing->byFolded.try_emplace(Fold(own), own);
    if (!added && own < slot->second) slot->second = own;
  }
  closedir(handle);
  return 1;
}

std::string ParentOf(const std::string& path) {
  size_t end = path.size();
  while (end > 1 && path[end - 1] == '/') --end;  // "dir/" names dir itself
  size_t slash = path.rfind('/', end - 1);
  if (slash == std::string::npos || end == 0) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string FindFolded(const std::string& dir, const std::string& name) {
  const std::string where = dir.empty() ? "." : dir;
  struct stat info;
  if (stat(where.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return "";
  const DirectoryId id{info.st_dev, info.st_ino};
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const bool settled = now.tv_sec - info.st_mtim.tv_sec > kSettledSeconds;
  const std::string folded = Fold(name);
  std::lock_guard<std::mutex> hold(g_lock);
  auto found = g_listings.find(id);
  if (found == g_listings.end() || !SameTime(found->second.modified, info.st_mtim)) {
    Listing fresh;
    fresh.modified = info.st_mtim;
    if (!ReadListing(where, &fresh)) return "";
    if (!settled) {
      if (found != g_listings.end()) g_listings.erase(found);
      auto hit = fresh.byFolded.find(folded);
      return hit == fresh.byFolded.end() ? "" : hit->second;
    }
    if (found == g_listings.end() && g_listings.size() >= kMaxListings) g_listings.clear();
    found = g_listings.insert_or_assign(id, std::move(fresh)).first;
  }
  auto hit = found->second.byFolded.find(folded);
  return hit == found->second.byFolded.end() ? "" : hit->second;
}

void ForgetFoldedEntry(const std::string& path) {
  struct stat parent, own;
  const int haveParent = stat(ParentOf(path).c_str(), &parent) == 0;
  const int haveOwn = lstat(path.c_str(), &own) == 0 && S_ISDIR(own.st_mode);
  std::lock_guard<std::mutex> hold(g_lock);
  if (haveParent) g_listings.erase(DirectoryId{parent.st_dev, parent.st_ino});
  if (haveOwn) g_listings.erase(DirectoryId{own.st_dev, own.st_ino});
}

}  // namespace plat
