/*
 * Gathers small writes in one block and passes them on when the next piece does not fit or a drain
 * is requested. Stream calls also go through append(), which keeps the order. A short write sets
 * failed_ for good.
 */
#include "platform/outputbuffer.h"

namespace sorvane {

namespace {
constexpr std::size_t kCapacity = 64 * 1024;
}

OutputBuffer::OutputBuffer(std::streambuf* target) : target_(target), storage_(new char[kCapacity]) {
  setp(storage_.get(), storage_.get() + kCapacity);
  // A null target counts as failed from the start, so no later call dereferences it.
  if (!target_) failed_ = true;
}

bool OutputBuffer::drain() {
  const std::streamsize held = pptr() - pbase();
  if (held > 0 && !failed_ && target_->sputn(pbase(), held) != held)
    failed_ = true;
  // Done after a failure too: the held bytes are dropped.
  setp(storage_.get(), storage_.get() + kCapacity);
  return !failed_;
}

bool OutputBuffer::appendLarge(const char* data, std::size_t size) {
  if (!drain())
    return false;
  // The buffer is empty after drain(), so 65536 bytes still fit; larger pieces skip the copy.
  if (size <= kCapacity) {
    std::memcpy(pptr(), data, size);
    pbump(static_cast<int>(size));
    return true;
  }
  const auto length = static_cast<std::streamsize>(size);
  if (target_->sputn(data, length) != length)
    failed_ = true;
  return !failed_;
}

OutputBuffer::int_type OutputBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof()))
    return drain() ? traits_type::not_eof(c) : traits_type::eof();
  const char byte = traits_type::to_char_type(c);
  return append(&byte, 1) ? c : traits_type::eof();
}

std::streamsize OutputBuffer::xsputn(const char* data, std::streamsize size) {
  if (size <= 0)
    return 0;
  return append(data, static_cast<std::size_t>(size)) ? size : 0;
}

int OutputBuffer::sync() {
  if (!drain())
    return -1;
  return target_->pubsync() == 0 ? 0 : -1;
}

}  // namespace sorvane
