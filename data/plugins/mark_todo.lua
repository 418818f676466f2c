-- Marks the words TODO, FIXME, XXX and HACK inside comments: bold and
-- underlined in HTML, XHTML, SVG, Pango, BBCode, LaTeX and RTF output,
-- reverse video in terminal output. Other formats are left unchanged.

Description = "Marks TODO, FIXME, XXX and HACK in comments"

Categories = { "comment", "markup" }

-- Runs in each language definition's interpreter while it loads. The hook
-- keeps its state in globals: a function copied into an interpreter has no
-- upvalues but its globals.
local function installMarker(description)
  SvMarkWords = { TODO = true, FIXME = true, XXX = true, HACK = true }
  SvMarkOpen, SvMarkClose = nil, nil
  if SV_OUTPUT == SV_FORMAT_HTML or SV_OUTPUT == SV_FORMAT_XHTML then
    SvMarkOpen = '<span style="font-weight:bold;text-decoration:underline">'
    SvMarkClose = '</span>'
  elseif SV_OUTPUT == SV_FORMAT_SVG then
    SvMarkOpen = '<tspan font-weight="bold" text-decoration="underline">'
    SvMarkClose = '</tspan>'
  elseif SV_OUTPUT == SV_FORMAT_PANGO then
    SvMarkOpen = '<span weight="bold" underline="single">'
    SvMarkClose = '</span>'
  elseif SV_OUTPUT == SV_FORMAT_BBCODE then
    SvMarkOpen, SvMarkClose = '[b][u]', '[/u][/b]'
  elseif SV_OUTPUT == SV_FORMAT_LATEX then
    SvMarkOpen, SvMarkClose = '\\textbf{\\underline{', '}}'
  elseif SV_OUTPUT == SV_FORMAT_RTF then
    SvMarkOpen, SvMarkClose = '{\\b\\ul ', '}'
  elseif SV_OUTPUT == SV_FORMAT_ANSI or SV_OUTPUT == SV_FORMAT_XTERM256
      or SV_OUTPUT == SV_FORMAT_TRUECOLOR then
    SvMarkOpen, SvMarkClose = '\27[7m', '\27[27m'
  end
  if SvMarkOpen == nil then
    return
  end
  -- a definition's own Decorate hook keeps working for every other token
  SvMarkPreviousDecorate = Decorate
  Decorate = function(token, state, keywordClass, lineHasCode, line, column)
    if (state == SV_LINE_COMMENT or state == SV_BLOCK_COMMENT) and SvMarkWords[token] then
      return SvMarkOpen .. token .. SvMarkClose
    end
    if SvMarkPreviousDecorate then
      return SvMarkPreviousDecorate(token, state, keywordClass, lineHasCode, line, column)
    end
  end
end

Plugins = {
  { Type = "lang", Chunk = installMarker },
}
