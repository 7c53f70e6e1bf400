-- Reads window dumps of `xwd` (X Window Dump files of four bytes a pixel, as Xvfb at depth 24 gives):
--   ardour7-lua xwd.lua BEFORE.xwd [AFTER.xwd X Y W H]
-- Prints "XWD WxH colours=N" for BEFORE (N distinct pixel values: a window nobody painted has one
-- or two), and with AFTER "XWD changed=K" (pixels of the rectangle X,Y W x H that differ).
io.stdout:setvbuf("no")

local function load(path)
  local f = io.open(path or "", "rb")
  if not f then return nil, "no file " .. tostring(path) end
  local d = f:read("a")
  f:close()
  if #d < 100 then return nil, "not a window dump: " .. path end
  local field = {}
  for i = 1, 25 do field[i] = string.unpack(">I4", d, 1 + (i - 1) * 4) end
  local headerSize, width, height, bytesPerLine, colours = field[1], field[5], field[6], field[13], field[20]
  -- Xvfb reports 24 bits a pixel and stores four bytes each.
  if field[2] ~= 7 or width < 1 or bytesPerLine ~= 4 * width then return nil, "not a dump of four bytes a pixel: " .. path end
  local first = headerSize + colours * 12 + 1
  if #d < first - 1 + height * bytesPerLine then return nil, "a window dump cut short: " .. path end
  return { data = d, first = first, width = width, height = height, stride = bytesPerLine }
end

local function pixel(image, x, y)
  local at = image.first + y * image.stride + x * 4
  return image.data:sub(at, at + 3)
end

local before, why = load(arg[1])
if not before then
  print("XWD none: " .. why)
  os.exit(1)
end
local seen, colours = {}, 0
for y = 0, before.height - 1, 2 do
  for x = 0, before.width - 1, 2 do
    local p = pixel(before, x, y)
    if not seen[p] then seen[p], colours = true, colours + 1 end
  end
end
print(string.format("XWD %dx%d colours=%d", before.width, before.height, colours))
if arg[2] then
  local after, why2 = load(arg[2])
  if not after then
    print("XWD none: " .. why2)
    os.exit(1)
  end
  local x0, y0, w, h = tonumber(arg[3]), tonumber(arg[4]), tonumber(arg[5]), tonumber(arg[6])
  local changed = 0
  for y = y0, math.min(y0 + h, before.height, after.height) - 1 do
    for x = x0, math.min(x0 + w, before.width, after.width) - 1 do
      if pixel(before, x, y) ~= pixel(after, x, y) then changed = changed + 1 end
    end
  end
  print(string.format("XWD changed=%d", changed))
end
