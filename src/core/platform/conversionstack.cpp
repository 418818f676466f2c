// The large stack of the token loop: an anonymous mapping entered with
// swapcontext in the caller's thread.
#include "platform/conversionstack.h"

#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstddef>
#include <exception>

// AddressSanitizer keeps its own record of the stack in use; a switch to
// the conversion stack it does not know about makes every unwind through
// that stack look like an overflow.
#if defined(__SANITIZE_ADDRESS__)
#define SV_ASAN_FIBERS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SV_ASAN_FIBERS 1
#endif
#endif
#ifdef SV_ASAN_FIBERS
#include <dlfcn.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace sorvane {

namespace {

// Sizes tried for the conversion stack, largest first. The matcher of the
// regular-expression library recurses once per repetition of a group, so a
// user pattern on a very long line needs a deep stack. The memory is only
// reserved: pages are taken as the recursion reaches them.
constexpr std::size_t kStackSizes[] = {std::size_t(1) << 30, std::size_t(256) << 20,
                                       std::size_t(64) << 20};
// Top part of the stack whose pages stay after a document; deeper pages
// are given back.
constexpr std::size_t kStackKept = std::size_t(8) << 20;

// The stack as a private anonymous mapping with a guard page at its low
// end, entered with swapcontext.
class MappedStack final : public ConversionStack {
 public:
  // A stack of the largest size the system grants; null when none.
  static std::shared_ptr<ConversionStack> create() {
    const long page = sysconf(_SC_PAGESIZE);
    const std::size_t guard = page > 0 ? static_cast<std::size_t>(page) : 4096;
    for (std::size_t size : kStackSizes) {
      void* base = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
      if (base == MAP_FAILED)
        continue;
      // The lowest page stays unmapped: an overflow faults instead of
      // writing into other memory.
      if (mprotect(base, guard, PROT_NONE) != 0) {
        munmap(base, size);
        continue;
      }
      return std::shared_ptr<ConversionStack>(new MappedStack(static_cast<char*>(base), size, guard));
    }
    return nullptr;
  }

  ~MappedStack() override { munmap(base_, size_); }

  void run(const std::function<void()>& work) override {
    if (active_ || !prepareContext(&callee_)) {
      work();
      return;
    }
    callee_.uc_stack.ss_sp = base_ + guard_;
    callee_.uc_stack.ss_size = size_ - guard_;
    callee_.uc_link = &caller_;
    makecontext(&callee_, &MappedStack::entry, 0);
    work_ = &work;
    error_ = nullptr;
    active_ = true;
    running() = this;
#ifdef SV_ASAN_FIBERS
    void* fakeStack = nullptr;
    __sanitizer_start_switch_fiber(&fakeStack, base_ + guard_, size_ - guard_);
#endif
    const int switched = switchContext(&caller_, &callee_);
#ifdef SV_ASAN_FIBERS
    __sanitizer_finish_switch_fiber(fakeStack, nullptr, nullptr);
#endif
    active_ = false;
    running() = nullptr;
    if (switched != 0) {
      work();
      return;
    }
    // Pages below the top part go back to the system.
    if (size_ > kStackKept + guard_)
      madvise(base_ + guard_, size_ - kStackKept - guard_, MADV_DONTNEED);
    std::exception_ptr error = error_;
    error_ = nullptr;
    if (error)
      std::rethrow_exception(error);
  }

 private:
  MappedStack(char* base, std::size_t size, std::size_t guard)
      : base_(base), size_(size), guard_(guard) {}

  // getcontext for a context that makecontext then points at entry(); it
  // is never resumed at the getcontext call itself.
  __attribute__((noinline)) static bool prepareContext(ucontext_t* context) {
    return getcontext(context) == 0;
  }

  // swapcontext; with AddressSanitizer the C library's own, since the
  // sanitizer's wrapper warns in every process and the switch is announced
  // to it by the fiber calls around it.
  static int switchContext(ucontext_t* from, const ucontext_t* to) {
#ifdef SV_ASAN_FIBERS
    using Swap = int (*)(ucontext_t*, const ucontext_t*);
    static const Swap real = [] {
      void* libc = dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD);
      return libc ? reinterpret_cast<Swap>(dlsym(libc, "swapcontext")) : nullptr;
    }();
    if (real)
      return real(from, to);
#endif
    return swapcontext(from, to);
  }

  // The stack whose run() is switching in this thread.
  static MappedStack*& running() {
    thread_local MappedStack* current = nullptr;
    return current;
  }

  // First function on the stack; returning resumes the caller (uc_link).
  static void entry() {
    MappedStack* self = running();
#ifdef SV_ASAN_FIBERS
    const void* callerBottom = nullptr;
    std::size_t callerSize = 0;
    __sanitizer_finish_switch_fiber(nullptr, &callerBottom, &callerSize);
#endif
    try {
      (*self->work_)();
    } catch (...) {
      self->error_ = std::current_exception();
    }
#ifdef SV_ASAN_FIBERS
    // This stack's frames end here: no fake stack is kept for it.
    __sanitizer_start_switch_fiber(nullptr, callerBottom, callerSize);
#endif
  }

  char* base_;
  std::size_t size_;
  std::size_t guard_;
  ucontext_t caller_{};
  ucontext_t callee_{};
  const std::function<void()>* work_ = nullptr;
  std::exception_ptr error_;
  bool active_ = false;
};

}  // namespace

ConversionStack::~ConversionStack() = default;

std::shared_ptr<ConversionStack> ConversionStack::create() { return MappedStack::create(); }

}  // namespace sorvane
