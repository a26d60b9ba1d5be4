// Resources, memory blocks and streams over blocks.
#include "platform/resource_stream.h"

#include <atomic>
#include <cstring>
#include <cwchar>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "platform/resource_images.h"

// Imitates the Windows calls for resources, global memory and streams over it. A PNG resource goes
// from FindResourceW through LoadResource to LockResource, while GlobalAlloc makes blocks with
// bytes of their own. Both kinds are entered in one locked set of live blocks, which the block
// functions consult before they touch a handle. BlockStream reads a block through those same
// functions.
struct HRSRC__ {
  const std::vector<std::uint8_t>* Bytes;
};

struct HGLOBAL__ {
  std::vector<std::uint8_t> Bytes;
  // A loaded resource's block points at the resource's bytes and is never freed.
  const std::vector<std::uint8_t>* Resource = nullptr;
  int Locks = 0;
};

namespace {

std::mutex& BlockLock() {
  static std::mutex lock;
  return lock;
}
std::unordered_set<const HGLOBAL__*>& Blocks() {
  static std::unordered_set<const HGLOBAL__*> blocks;
  return blocks;
}
// Looks the address up without following it, so a freed or foreign handle can be refused.
bool IsBlock(HGLOBAL block) {
  std::lock_guard<std::mutex> hold(BlockLock());
  return block && Blocks().count(block) != 0;
}
HGLOBAL AddBlock(HGLOBAL block) {
  std::lock_guard<std::mutex> hold(BlockLock());
  Blocks().insert(block);
  return block;
}

// Windows passes a numeric id in place of a name pointer, as a value below 0x10000.
bool IsIntResource(LPCWSTR name) {
  return reinterpret_cast<ULONG_PTR>(name) < 0x10000;
}

class BlockStream final : public IStream {
 public:
  BlockStream(HGLOBAL block, bool deleteOnRelease) : Block(block), DeleteOnRelease(deleteOnRelease) {}
  ULONG AddRef() override { return ++Refs; }
  ULONG Release() override {
    // Kept in a local, since the member is gone once the stream deletes itself.
    ULONG left = --Refs;
    if (left == 0) {
      if (DeleteOnRelease) GlobalFree(Block);
      delete this;
    }
    return left;
  }
  HRESULT Read(void* buffer, ULONG bytes, ULONG* read) override {
    if (!buffer && bytes > 0) return E_INVALIDARG;
    std::size_t size = GlobalSize(Block);
    auto* data = static_cast<const std::uint8_t*>(GlobalLock(Block));
    // With 10 bytes in the block and Position at 8, a request for 4 yields 2. At the end it yields
    // 0 and still S_OK, so readers must watch the count.
    std::size_t n = Position < size ? std::min<std::size_t>(bytes, size - Position) : 0;
    if (n > 0) std::memcpy(buffer, data + Position, n);
    GlobalUnlock(Block);
    Position += n;
    if (read) *read = static_cast<ULONG>(n);
    return S_OK;
  }

 private:
  HGLOBAL Block;
  bool DeleteOnRelease;
  std::atomic<ULONG> Refs{1};
  std::size_t Position = 0;
};

}  // namespace

HRSRC FindResourceW(HMODULE, LPCWSTR name, LPCWSTR type) {
  if (!IsIntResource(name) || !type || IsIntResource(type) || std::wcscmp(type, L"PNG") != 0) return nullptr;
  const int id = static_cast<int>(reinterpret_cast<ULONG_PTR>(name));
  const std::vector<std::uint8_t>* bytes = platform::FindPngResource(id);
  if (!bytes) return nullptr;
  static std::mutex lock;
  static std::map<int, HRSRC__> found;
  std::lock_guard<std::mutex> hold(lock);
  // Map entries keep their address as others are added, so the handle stays good and a repeated
  // search returns the same one.
  HRSRC__& r = found[id];
  r.Bytes = bytes;
  return &r;
}

DWORD SizeofResource(HMODULE, HRSRC resource) {
  return resource ? static_cast<DWORD>(resource->Bytes->size()) : 0;
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
  if (!resource) return nullptr;
  static std::mutex lock;
  static std::map<const std::vector<std::uint8_t>*, std::unique_ptr<HGLOBAL__>> loaded;
  std::lock_guard<std::mutex> hold(lock);
  // One block for each byte vector, however often it is loaded; the map owns it.
  std::unique_ptr<HGLOBAL__>& block = loaded[resource->Bytes];
  if (!block) {
    block = std::make_unique<HGLOBAL__>();
    block->Resource = resource->Bytes;
    AddBlock(block.get());
  }
  return block.get();
}

LPVOID LockResource(HGLOBAL resource) {
  if (!IsBlock(resource) || !resource->Resource) return nullptr;
  return const_cast<std::uint8_t*>(resource->Resource->data());
}

BOOL FreeResource(HGLOBAL) {
  // Loaded blocks are shared, so nothing is freed; for this call zero means success.
  return FALSE;
}

HGLOBAL GlobalAlloc(UINT, std::size_t bytes) {
  auto* block = new HGLOBAL__;
  block->Bytes.assign(bytes, 0);
  return AddBlock(block);
}

LPVOID GlobalLock(HGLOBAL block) {
  if (!IsBlock(block)) return nullptr;
  ++block->Locks;
  if (block->Resource) return const_cast<std::uint8_t*>(block->Resource->data());
  return block->Bytes.data();
}

BOOL GlobalUnlock(HGLOBAL block) {
  if (!IsBlock(block) || block->Locks == 0) return FALSE;
  // TRUE means still locked. The last unlock returns FALSE, just as a refused handle does.
  return --block->Locks > 0;
}

std::size_t GlobalSize(HGLOBAL block) {
  if (!IsBlock(block)) return 0;
  return block->Resource ? block->Resource->size() : block->Bytes.size();
}

HGLOBAL GlobalFree(HGLOBAL block) {
  // Failure hands the block back, success gives nullptr. A resource's block belongs to the map in
  // LoadResource and must not be deleted here.
  if (!IsBlock(block) || block->Resource) return block;
  {
    std::lock_guard<std::mutex> hold(BlockLock());
    // Taken out of the set before the delete, so IsBlock does not vouch for memory already gone.
    Blocks().erase(block);
  }
  delete block;
  return nullptr;
}

HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, IStream** stream) {
  if (!stream) return E_INVALIDARG;
  *stream = nullptr;
  // Without a block the stream gets an empty one of its own.
  const bool own = block == nullptr;
  // The caller holds no handle to this block, so the stream frees it whatever deleteOnRelease
  // says.
  if (own) block = GlobalAlloc(GMEM_MOVEABLE, 0);
  if (!IsBlock(block)) return E_INVALIDARG;
  *stream = new BlockStream(block, own || deleteOnRelease != FALSE);
  return S_OK;
}
