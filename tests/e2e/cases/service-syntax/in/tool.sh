#!/usr/bin/env mini
end
