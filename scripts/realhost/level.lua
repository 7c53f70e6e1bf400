-- The level of a recording: ardour7-lua level.lua FILE.wav
-- FILE is a WAV file of 16-, 24- or 32-bit integer or 32-bit float samples, any channel count.
-- Prints "LEVEL peak=P nonfinite=N frames=F" (P on a scale where full scale is 1).
io.stdout:setvbuf("no")
local path = arg[1]
local f = path and io.open(path, "rb")
if not f then
  print("LEVEL none: no file " .. tostring(path))
  os.exit(1)
end
local bytes = f:read("a")
f:close()
local at, format, channels, bits, first, length = 13
while at + 8 <= #bytes do
  local id, size = bytes:sub(at, at + 3), string.unpack("<I4", bytes, at + 4)
  if id == "fmt " then
    format, channels = string.unpack("<I2I2", bytes, at + 8)
    bits = string.unpack("<I2", bytes, at + 22)
    if format == 0xFFFE then format = string.unpack("<I2", bytes, at + 32) end
  elseif id == "data" then
    first, length = at + 8, math.min(size, #bytes - at - 7)
  end
  at = at + 8 + size + (size % 2)
end
if not (first and format and (format == 1 or (format == 3 and bits == 32))) then
  print("LEVEL none: not a WAV file of integer or float32 samples: " .. path)
  os.exit(1)
end
local width = bits // 8
local code = (format == 3) and "<f" or ("<i" .. width)
local scale = (format == 3) and 1.0 or 2.0 ^ (bits - 1)
local peak, nonfinite = 0.0, 0
for i = 0, length // width - 1 do
  local x = string.unpack(code, bytes, first + i * width) / scale
  if x ~= x or x == math.huge or x == -math.huge then
    nonfinite = nonfinite + 1
  elseif math.abs(x) > peak then
    peak = math.abs(x)
  end
end
print(string.format("LEVEL peak=%.4f nonfinite=%d frames=%d", peak, nonfinite, length // width // channels))
