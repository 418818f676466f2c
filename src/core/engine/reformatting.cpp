// CodeGenerator: reformatting through Artistic Style. This form creates no
// formatter: reformatting stays off and the input is read as it is.
#include "engine/codegenerator.h"

namespace sorvane {

bool CodeGenerator::enableReformatting(const std::string&) { return false; }

void CodeGenerator::prepareReformatter() {}

}  // namespace sorvane
