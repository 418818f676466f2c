// A large write buffer in front of an output stream's own.
#ifndef SORVANE_PLATFORM_OUTPUTBUFFER_H
#define SORVANE_PLATFORM_OUTPUTBUFFER_H

#include <cstddef>
#include <cstring>
#include <memory>
#include <streambuf>

namespace sorvane {

/// Collects writes in memory and hands them to a target buffer in large
/// pieces: a writer of many small pieces pays a copy per piece instead of a
/// call into the stream layer. Usable as the buffer of an std::ostream, whose
/// writes land in the same place, in order. Nothing is passed on by the
/// destructor: the owner calls drain().
class OutputBuffer : public std::streambuf {
 public:
  explicit OutputBuffer(std::streambuf* target);
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  /// Copies the bytes in; false once a write to the target has failed (the
  /// bytes are then dropped).
  bool append(const char* data, std::size_t size) {
    if (size <= static_cast<std::size_t>(epptr() - pptr())) {
      std::memcpy(pptr(), data, size);
      pbump(static_cast<int>(size));
      return true;
    }
    return appendLarge(data, size);
  }
  /// True once a write to the target has failed.
  bool failed() const { return failed_; }
  /// Hands every byte held to the target; false when the target took fewer
  /// bytes, now or at an earlier hand-over.
  bool drain();

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* data, std::streamsize size) override;
  // drain(), then the target's own sync; -1 when either fails.
  int sync() override;

 private:
  bool appendLarge(const char* data, std::size_t size);

  std::streambuf* target_;
  // Not cleared: a page is touched only once output reaches it.
  std::unique_ptr<char[]> storage_;
  bool failed_ = false;
};

}  // namespace sorvane

#endif  // SORVANE_PLATFORM_OUTPUTBUFFER_H
