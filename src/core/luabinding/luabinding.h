// The Lua binding: values, interpreter states, key paths and errors.
#ifndef SORVANE_LUABINDING_LUABINDING_H
#define SORVANE_LUABINDING_LUABINDING_H

#include "luabinding/luaconvert.h"
#include "luabinding/luaerror.h"
#include "luabinding/luakeypath.h"
#include "luabinding/luanative.h"
#include "luabinding/luastate.h"
#include "luabinding/luavalue.h"

#endif
