-- Writes the plug-in parameter in front of every document.
Description = "Shows its parameter"
Categories = { "format" }
local function frame(description)
  function DocumentHeader(fileCount, docNumber, info)
    return "[param " .. SV_PLUGIN_PARAM .. "]\n", true
  end
end
Plugins = { { Type = "format", Chunk = frame } }
