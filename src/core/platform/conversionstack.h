// A large stack on which work runs in the caller's own thread: run()
// switches to it, runs the work and switches back. Deep recursion (the
// regular-expression matcher on very long lines) then has room, and work
// that must stay on the caller's thread (a GUI's event processing from
// inside the token loop) still does.
#ifndef SORVANE_PLATFORM_CONVERSIONSTACK_H
#define SORVANE_PLATFORM_CONVERSIONSTACK_H

#include <functional>
#include <memory>

namespace sorvane {

class ConversionStack {
 public:
  // A stack of the largest size the system grants; null when none. It stays
  // mapped until the last owner lets it go.
  static std::shared_ptr<ConversionStack> create();

  virtual ~ConversionStack();

  ConversionStack(const ConversionStack&) = delete;
  ConversionStack& operator=(const ConversionStack&) = delete;

  // Runs work on this stack and returns when it ended; an exception of work
  // is raised again here, on the caller's stack. A call from work itself,
  // or one whose switch fails, runs work on the caller's stack.
  virtual void run(const std::function<void()>& work) = 0;

 protected:
  ConversionStack() = default;
};

}  // namespace sorvane

#endif  // SORVANE_PLATFORM_CONVERSIONSTACK_H
