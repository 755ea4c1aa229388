// A directory's listing is read once for letter-case matching and kept by the
// directory's identity. It is read again when its modification time shows
// another program changed it, and when this program changes an entry in it.
// A directory changed in the last seconds is not kept at all: a second
// change within the file system's time resolution would not show. Forgetting
// an entry this program changed asks nothing of the system: the listings are
// found by the path they were read through, and a directory reached through
// another spelling shows the change in its time.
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
std::unordered_map<std::string, DirectoryId> g_idByPath;  // the path a listing was read through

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

// The path as a listing is known by: no "./" before it, no "/" after it.
std::string Plain(const std::string& path) {
  size_t begin = 0;
  while (path.size() - begin > 2 && path.compare(begin, 2, "./") == 0) begin += 2;
  size_t end = path.size();
  while (end > begin + 1 && path[end - 1] == '/') --end;
  return end == begin ? "." : path.substr(begin, end - begin);
}

std::string ParentOf(const std::string& path) {
  const std::string plain = Plain(path);
  size_t slash = plain.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : plain.substr(0, slash);
}

// Called with g_lock held.
void ForgetListingAt(const std::string& path) {
  auto found = g_idByPath.find(path);
  if (found == g_idByPath.end()) return;
  g_listings.erase(found->second);
  g_idByPath.erase(found);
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
    if (found == g_listings.end() && g_listings.size() >= kMaxListings) {
      g_listings.clear();
      g_idByPath.clear();
    }
    found = g_listings.insert_or_assign(id, std::move(fresh)).first;
    g_idByPath.insert_or_assign(Plain(where), id);
  }
  auto hit = found->second.byFolded.find(folded);
  return hit == found->second.byFolded.end() ? "" : hit->second;
}

void ForgetFoldedEntry(const std::string& path) {
  if (path.empty()) return;
  std::lock_guard<std::mutex> hold(g_lock);
  if (g_listings.empty()) return;
  ForgetListingAt(ParentOf(path));
  ForgetListingAt(Plain(path));
}

}  // namespace plat
