// The texts the fonts have set (FontFace::Layout), kept for the next paint: labels draw and
// measure the same texts at every paint. The numbers a window shows keep changing, so the cache
// holds a fixed number of texts over all fonts together and lets the least recently used go.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "font_face.h"

namespace platform {

class TextRunCache {
 public:
  // The one cache of the program (any thread).
  static TextRunCache& Shared();
  explicit TextRunCache(std::size_t mostKept) : MostKept(mostKept) {}
  TextRunCache(const TextRunCache&) = delete;
  TextRunCache& operator=(const TextRunCache&) = delete;

  // The run kept for utf8 in font, made the most recently used; nullptr when none is kept.
  std::shared_ptr<const FontFace::Run> Find(const FontFace* font, const std::string& utf8);
  // Keeps run as the most recently used, letting the least recently used go when full.
  void Keep(const FontFace* font, const std::string& utf8, std::shared_ptr<const FontFace::Run> run);
  // Lets every run of a font go (the font is going).
  void Forget(const FontFace* font);
  // How many runs are kept, and how many have been kept since the start.
  std::size_t Size() const;
  std::size_t KeptSoFar() const;

 private:
  struct Key {
    const FontFace* Font = nullptr;
    std::string Text;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  struct Slot {
    std::shared_ptr<const FontFace::Run> Run;
    // The key's place in Recent (the key itself lives in the map, whose nodes stay put).
    std::list<const Key*>::iterator Place;
  };

  const std::size_t MostKept;
  mutable std::mutex Lock;
  std::unordered_map<Key, Slot, KeyHash> Runs;
  // The keys of Runs, the most recently used first.
  std::list<const Key*> Recent;
  std::size_t KeptCount = 0;
};

}  // namespace platform
