// The one QApplication of the GUI test program, made on first use.
#ifndef SORVANE_TESTS_UNIT_GUI_TEST_APPLICATION_H
#define SORVANE_TESTS_UNIT_GUI_TEST_APPLICATION_H

#include <QApplication>

namespace guitest {

// Makes the application unless one exists; returns nothing.
inline void ensureApplication() {
  if (QApplication::instance()) return;
  static int argc = 1;
  static char name[] = "unit_gui";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
}

// A base that makes the application before any widget member.
struct WithApplication {
  WithApplication() { ensureApplication(); }
};

}  // namespace guitest

#endif  // SORVANE_TESTS_UNIT_GUI_TEST_APPLICATION_H
