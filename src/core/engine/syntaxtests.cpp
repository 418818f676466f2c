// CodeGenerator: syntax-test assertions. This form checks no assertion.
#include "engine/codegenerator.h"

namespace sorvane {

void CodeGenerator::checkSyntaxTest(int) { testAssertionSeen = true; }

std::string CodeGenerator::testStateName(int, int) const { return "unknown_test"; }

}  // namespace sorvane
