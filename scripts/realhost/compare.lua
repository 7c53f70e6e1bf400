-- Compares a host's recording with the reference render, sample for sample:
--   ardour7-lua compare.lua RECORDING.wav REFERENCE.wav TOLERANCE
-- Both are stereo float32 WAV files of one rate. Prints "COMPARE PASS|FAIL ..." last; a recording
-- that is silent, shifted, truncated or off by more than TOLERANCE (largest sample difference)
-- fails.
io.stdout:setvbuf("no")
local recording, reference, tolerance = arg[1], arg[2], tonumber(arg[3] or "")

-- The interleaved float32 samples of a stereo WAV file, and its rate.
local function read_stereo(path)
  local f = io.open(path, "rb")
  if not f then return nil, "no file " .. path end
  local d = f:read("a")
  f:close()
  if d:sub(1, 4) ~= "RIFF" or d:sub(9, 12) ~= "WAVE" then return nil, "not a WAV file: " .. path end
  local pos, fmt, channels, rate, bits, data, size = 13
  while pos + 8 <= #d do
    local id, length = d:sub(pos, pos + 3), string.unpack("<I4", d, pos + 4)
    if id == "fmt " then
      fmt, channels, rate = string.unpack("<I2I2I4", d, pos + 8)
      bits = string.unpack("<I2", d, pos + 22)
      if fmt == 0xFFFE then fmt = string.unpack("<I2", d, pos + 32) end
    elseif id == "data" then
      data, size = pos + 8, math.min(length, #d - pos - 7)
    end
    pos = pos + 8 + length + (length % 2)
  end
  if not data or fmt ~= 3 or bits ~= 32 or channels ~= 2 then return nil, "not stereo float32: " .. path end
  local samples = {}
  for i = 1, size // 4 do samples[i] = string.unpack("<f", d, data + (i - 1) * 4) end
  return samples, rate
end

local function main()
  if not (recording and reference and tolerance) then
    return false, "usage: compare.lua RECORDING.wav REFERENCE.wav TOLERANCE"
  end
  local got, gotRate = read_stereo(recording)
  if not got then return false, gotRate end
  local want, wantRate = read_stereo(reference)
  if not want then return false, wantRate end
  if gotRate ~= wantRate then return false, string.format("rate %d, not %d", gotRate, wantRate) end
  if #got < #want then return false, string.format("truncated: %d of %d frames", #got // 2, #want // 2) end

  -- The difference where the recording lines up with the reference, and at nearby shifts.
  local function largest(shift)
    local worst = 0.0
    for i = 1, #want do
      local j = i + 2 * shift
      local x = (j >= 1 and j <= #got) and got[j] or 0.0
      local difference = math.abs(x - want[i])
      if difference ~= difference then return math.huge end
      if difference > worst then worst = difference end
    end
    return worst
  end
  local peak = 0.0
  for i = 1, #want do peak = math.max(peak, math.abs(want[i])) end
  local heard = 0.0
  for i = 1, #want do heard = math.max(heard, math.abs(got[i])) end
  if heard == 0.0 then return false, "the recording is silent" end
  local aligned = largest(0)
  local summary = string.format("%d frames, largest difference %.3g (tolerance %.3g, reference peak %.3g)",
    #want // 2, aligned, tolerance, peak)
  if aligned <= tolerance then return true, summary end
  for shift = 1, 64 do
    for _, s in ipairs({ shift, -shift }) do
      if largest(s) <= tolerance then return false, summary .. string.format("; shifted by %d frames", s) end
    end
  end
  return false, summary
end

local ok, passed, message = xpcall(main, debug.traceback)
if not ok then
  print("COMPARE FAIL Lua error: " .. tostring(passed))
  os.exit(1)
end
print((passed and "COMPARE PASS " or "COMPARE FAIL ") .. message)
os.exit(passed and 0 or 1)
