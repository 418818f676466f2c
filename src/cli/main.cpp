// Entry point of sorvane: runs the application object and turns every
// exception that escapes it into one message and exit code 1.
#include <exception>
#include <iostream>

#include "cli/cliapp.h"
#include "platform/stringhelpers.h"

// The exit code of the run; 1 after an escaping exception.
int main(int argc, char** argv) {
  try {
    // Scoped so that the application object is gone before a report.
    sorvane::CliApp app;
    return app.run(argc, argv);
  } catch (const std::exception& error) {
    std::cerr << "sorvane: " << sorvane::printableText(error.what()) << std::endl;
  } catch (...) {
    std::cerr << "sorvane: An unknown error occurred." << std::endl;
  }
  return 1;
}
