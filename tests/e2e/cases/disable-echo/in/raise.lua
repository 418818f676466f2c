-- Raises an error from the token hook of every definition it extends.
Description = "Raises from a hook"
Categories = {}

local function install(description)
  Decorate = function(token) error("raised in a hook") end
end

Plugins = {
  { Type = "lang", Chunk = install },
}
