// CodeGenerator: the two-pass plug-in and the style definition file. This
// form writes neither file and has no style appendix.
#include "engine/codegenerator.h"

namespace sorvane {

bool CodeGenerator::writeTwoPassPlugin(const std::string&) { return false; }

bool CodeGenerator::writeStyleFile(const std::string&) { return embedStyle; }

std::string CodeGenerator::buildStyleAppendix() { return std::string(); }

}  // namespace sorvane
