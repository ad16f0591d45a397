-- wrk script: one form POST, the body taken from SHRINE_BODY; with SHRINE_REQUESTS set, the
-- thread stops after that many replies (run it with one connection to count exactly).
wrk.method = "POST"
wrk.body = os.getenv("SHRINE_BODY") or ""
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"

local limit = tonumber(os.getenv("SHRINE_REQUESTS") or "")
local replies = 0
if limit then
  response = function()
    replies = replies + 1
    if replies >= limit then
      wrk.thread:stop()
    end
  end
end
