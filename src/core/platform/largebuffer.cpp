/*
 * Keeps one reusable block, from mmap for large requests and from malloc otherwise. A request that
 * fits gets the current block back; a larger one frees it first, so earlier pointers become
 * invalid.
 */
#include "platform/largebuffer.h"

#include <cstdlib>
#include <new>

#include <sys/mman.h>

namespace sorvane {

namespace {
constexpr std::size_t kHugePage = 2 * 1024 * 1024;
}

LargeBuffer::~LargeBuffer() { release(); }

void LargeBuffer::release() {
  if (!data_)
    return;
  if (mapped_)
    munmap(data_, size_);
  else
    std::free(data_);
  data_ = nullptr;
  size_ = 0;
  mapped_ = false;
}

void* LargeBuffer::reserve(std::size_t bytes) {
  if (bytes <= size_ && data_)
    return data_;
  release();
  // From 4 MiB up: 5 MiB becomes a 6 MiB mapping. A failed mmap falls through to malloc.
  if (bytes >= 2 * kHugePage) {
    // Whole huge pages; the advice is a wish the system may ignore.
    const std::size_t size = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block != MAP_FAILED) {
      madvise(block, size, MADV_HUGEPAGE);
      data_ = block;
      size_ = size;
      mapped_ = true;
      return data_;
    }
  }
  // malloc(0) may return null, which would look like a failure here.
  data_ = std::malloc(bytes == 0 ? 1 : bytes);
  if (!data_)
    throw std::bad_alloc();
  size_ = bytes;
  return data_;
}

}  // namespace sorvane
