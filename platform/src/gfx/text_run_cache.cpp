// The runs of set text kept over all fonts, least recently used let go first.
#include "text_run_cache.h"

#include <functional>
#include <utility>

#include "test_support/test_seams.h"

namespace platform {
namespace {

// A window's first paint sets about 250 texts; the bound keeps those of a paint with room for the
// numbers that change, fills within the first minute of edits and holds about half a megabyte.
constexpr std::size_t kMostRunsKept = 512;

}  // namespace

TextRunCache& TextRunCache::Shared() {
  static TextRunCache* const cache = new TextRunCache(kMostRunsKept);
  return *cache;
}

std::size_t TextRunCache::KeyHash::operator()(const Key& key) const {
  return std::hash<std::string>{}(key.Text) ^ (std::hash<const FontFace*>{}(key.Font) * 31);
}

std::shared_ptr<const FontFace::Run> TextRunCache::Find(const FontFace* font, const std::string& utf8) {
  std::lock_guard<std::mutex> hold(Lock);
  const auto found = Runs.find(Key{font, utf8});
  if (found == Runs.end()) return nullptr;
  Recent.splice(Recent.begin(), Recent, found->second.Place);
  return found->second.Run;
}

void TextRunCache::Keep(const FontFace* font, const std::string& utf8,
                        std::shared_ptr<const FontFace::Run> run) {
  std::lock_guard<std::mutex> hold(Lock);
  const auto [at, added] = Runs.try_emplace(Key{font, utf8});
  if (added) {
    Recent.push_front(&at->first);
    at->second.Place = Recent.begin();
    ++KeptCount;
  } else {
    Recent.splice(Recent.begin(), Recent, at->second.Place);
  }
  at->second.Run = std::move(run);
  while (Runs.size() > MostKept) {
    Runs.erase(*Recent.back());
    Recent.pop_back();
  }
}

void TextRunCache::Forget(const FontFace* font) {
  std::lock_guard<std::mutex> hold(Lock);
  for (auto it = Runs.begin(); it != Runs.end();) {
    if (it->first.Font != font) {
      ++it;
      continue;
    }
    Recent.erase(it->second.Place);
    it = Runs.erase(it);
  }
}

std::size_t TextRunCache::Size() const {
  std::lock_guard<std::mutex> hold(Lock);
  return Runs.size();
}

std::size_t TextRunCache::KeptSoFar() const {
  std::lock_guard<std::mutex> hold(Lock);
  return KeptCount;
}

}  // namespace platform

namespace platform::test {

std::size_t TextRunsKept() {
  return TextRunCache::Shared().Size();
}

std::size_t TextRunsSet() {
  return TextRunCache::Shared().KeptSoFar();
}

}  // namespace platform::test
