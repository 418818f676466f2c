// Tab stops of the outputs with masked white space.
#include "generators/tabstops.h"

namespace sorvane {

void expandTabsByDefault(LineWrapper& wrapper) {
  if (wrapper.replacesTabs()) return;
  wrapper.setReplaceTabs(true);
  wrapper.setTabWidth(kDefaultTabWidth);
}

}  // namespace sorvane
