Description = "Rejects one token for ever"
Plugins = {
  { Type = "lang", Chunk = function(description)
      function OnStateChange(oldState, newState, token)
        if token == "rs" then return SV_REJECT, SV_STRING end
        return newState
      end
    end },
}
