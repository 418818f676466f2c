// Tab stops of the outputs that write every blank as a space string of
// their own (LaTeX, TeX, SVG): there a tab would count as one blank, so its
// lines are read with tabs expanded to stops.
#ifndef SORVANE_GENERATORS_TABSTOPS_H
#define SORVANE_GENERATORS_TABSTOPS_H

#include "engine/linewrapper.h"

namespace sorvane {

// The tab stop distance of those outputs when none is given.
constexpr unsigned kDefaultTabWidth = 4;

// Switches tab replacement on with kDefaultTabWidth unless it is on
// already; a width given later (configureWrapping) replaces it.
void expandTabsByDefault(LineWrapper& wrapper);

}  // namespace sorvane

#endif  // SORVANE_GENERATORS_TABSTOPS_H
