-- Writes every style of a theme upright: for fonts without an italic face,
-- and terminals that show italics badly.

Description = "Turns off italics in every theme style"

Categories = { "theme" }

local function upright(description)
  local names = {
    "Default", "BlockComment", "LineComment", "PreProcessor", "StringPreProc",
    "String", "Escape", "Interpolation", "Number", "Operator", "LineNum",
    "Hover", "Error", "ErrorMessage", "IndentGuide",
  }
  local function straighten(style)
    -- only styles that set italics change, so a style without any font
    -- setting keeps its format-specific custom text as it was
    if type(style) == "table" and style.Italic == true then
      style.Italic = false
    end
  end
  for _, name in ipairs(names) do
    straighten(_G[name])
  end
  for _, style in ipairs(type(Keywords) == "table" and Keywords or {}) do
    straighten(style)
  end
  for _, entry in ipairs(type(SemanticTokenTypes) == "table" and SemanticTokenTypes or {}) do
    if type(entry) == "table" then
      straighten(entry.Style)
    end
  end
end

Plugins = {
  { Type = "theme", Chunk = upright },
}
