// Memory for arrays that grow with the longest line.
#ifndef SORVANE_PLATFORM_LARGEBUFFER_H
#define SORVANE_PLATFORM_LARGEBUFFER_H

#include <cstddef>

namespace sorvane {

/// A block of memory that only grows. Blocks of several megabytes are asked
/// for in huge pages where the system offers them: touching such a block
/// then costs a few page faults instead of one for every 4 KB.
class LargeBuffer {
 public:
  LargeBuffer() = default;
  ~LargeBuffer();
  LargeBuffer(const LargeBuffer&) = delete;
  LargeBuffer& operator=(const LargeBuffer&) = delete;

  /// At least bytes of memory, aligned for any type; what it held before is
  /// lost when it has to grow. Throws std::bad_alloc when none is left.
  void* reserve(std::size_t bytes);
  /// The memory reserved last (null before the first reserve).
  void* data() const { return data_; }

 private:
  void release();

  void* data_ = nullptr;
  std::size_t size_ = 0;
  bool mapped_ = false;  // from mmap, not malloc
};

}  // namespace sorvane

#endif  // SORVANE_PLATFORM_LARGEBUFFER_H
