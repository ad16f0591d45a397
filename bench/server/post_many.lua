-- wrk script: form POSTs whose bodies go round the lines of the file SHRINE_BODIES, so the
-- load spreads over many players as real traffic does.
local bodies = {}
for line in io.lines(os.getenv("SHRINE_BODIES")) do
  bodies[#bodies + 1] = line
end
local next_body = 0
local headers = { ["Content-Type"] = "application/x-www-form-urlencoded" }

function init()
  next_body = math.random(#bodies)
end

function request()
  next_body = next_body % #bodies + 1
  return wrk.format("POST", nil, headers, bodies[next_body])
end
