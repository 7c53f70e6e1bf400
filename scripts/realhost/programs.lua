-- The instrument's parameters and programs as Ardour 7 sees them, and a program chosen through the
-- program-change parameter, run by scripts/realhost.sh after the shared real-host check has scanned
-- the bundle (this session only reads Ardour's scanner cache):
--   ardour7-lua programs.lua PLUGIN_PATH OUT_DIR PROGRAM_NAME
-- Writes OUT_DIR/params.txt (the input controls' names, one a line), OUT_DIR/programs.txt (the
-- programs' names, one a line), OUT_DIR/default.wav and OUT_DIR/program.wav (stereo float32, the
-- fixed phrase with the default program, then after PROGRAM_NAME was loaded as a preset), and
-- OUT_DIR/block.txt (the engine's block size). Prints "RESULT PASS|FAIL ..." last.
--
-- The session is the one of the shared tool: Dummy backend at 10x speed, 48 kHz, 120 BPM, a MIDI
-- track playing the phrase through the plug-in into a recording audio track.
io.stdout:setvbuf("no")

local ppath, outdir, program = arg[1], arg[2], arg[3]
local SR, BEAT = 48000, 24000
local LEN = 8 * BEAT
local NOTES = { -- key, start beat, length in ticks (1920 per beat)
  { 60, 1, 1536 }, { 64, 2, 1536 }, { 67, 3, 1536 },
  { 48, 4, 3840 }, { 55, 4, 3840 }, { 60, 4, 3840 }, { 64, 4, 3840 } }
local TRS = ARDOUR.TransportRequestSource.TRS_UI

local function wait_until(cond, seconds)
  local t0 = ARDOUR.LuaAPI.monotonic_time()
  while not cond() do
    if ARDOUR.LuaAPI.monotonic_time() - t0 > seconds * 1e6 then return false end
    ARDOUR.LuaAPI.usleep(5000)
  end
  return true
end

local function locate(pos)
  for _ = 1, 5 do
    Session:request_locate(pos, false, ARDOUR.LocateTransportDisposition.MustStop, TRS)
    if wait_until(function() return Session:transport_stopped() and Session:transport_sample() == pos end, 5) then
      return true
    end
  end
  return false
end

-- Records from 0 to LEN (plus a margin) into a new take on rec; the take's file paths.
local function capture(rec)
  local before = {}
  for r in rec:playlist():region_list():iter() do before[r:name()] = true end
  rec:rec_enable_control():set_value(1, PBD.GroupControlDisposition.NoGroup)
  if not (locate(SR) and locate(0)) then return nil, "transport did not locate" end
  Session:maybe_enable_record(false)
  for _ = 1, 5 do
    Session:request_roll(TRS)
    if wait_until(function() return Session:transport_rolling() end, 5) then break end
  end
  local rolled = wait_until(function() return Session:transport_sample() >= LEN + SR // 10 end, 120)
  Session:request_stop(false, false, TRS)
  wait_until(function() return Session:transport_stopped() end, 30)
  Session:disable_record(false, false)
  if not rolled then return nil, "transport stalled" end
  local take
  if not wait_until(function()
    for r in rec:playlist():region_list():iter() do if not before[r:name()] then take = r end end
    return take ~= nil
  end, 30) then return nil, "no take was recorded" end
  local paths = {}
  for c = 0, take:to_audioregion():n_channels() - 1 do paths[#paths + 1] = take:source(c):to_filesource():path() end
  return paths
end

-- The first LEN samples of a mono float32 take.
local function read_mono(path)
  local f = io.open(path, "rb")
  if not f then return nil end
  local d = f:read("a")
  f:close()
  local pos, data, size = 13
  while pos + 8 <= #d do
    local id, length = d:sub(pos, pos + 3), string.unpack("<I4", d, pos + 4)
    if id == "data" then data, size = pos + 8, length end
    pos = pos + 8 + length + (length % 2)
  end
  local out = {}
  for i = 1, LEN do out[i] = (i <= size // 4) and string.unpack("<f", d, data + (i - 1) * 4) or 0.0 end
  return out
end

local function write_take(paths, file)
  local l = read_mono(paths[1])
  local r = paths[2] and read_mono(paths[2]) or l
  if not (l and r) then return false end
  local f = assert(io.open(outdir .. "/" .. file, "wb"))
  f:write("RIFF", string.pack("<I4", 36 + LEN * 8), "WAVE", "fmt ",
    string.pack("<I4I2I2I4I4I2I2", 16, 3, 2, SR, SR * 8, 8, 32), "data", string.pack("<I4", LEN * 8))
  local parts = {}
  for i = 1, LEN do
    parts[#parts + 1] = string.pack("<ff", l[i], r[i])
    if #parts == 4096 then f:write(table.concat(parts)); parts = {} end
  end
  f:write(table.concat(parts))
  f:close()
  return true
end

local function write_lines(file, lines)
  local f = assert(io.open(outdir .. "/" .. file, "w"))
  for _, line in ipairs(lines) do f:write(line, "\n") end
  f:close()
end

local function main()
  if not (ppath and outdir and program) then return false, "usage: programs.lua PLUGIN_PATH OUT_DIR PROGRAM_NAME" end
  local backend = AudioEngine:set_backend("None (Dummy)", "", "")
  if backend:isnil() then return false, "no Dummy backend" end
  backend:set_driver("10x Speed")
  if not create_session(outdir .. "/session", "programs", SR) then return false, "could not create a session" end
  write_lines("block.txt", { tostring(backend:buffer_size()) })

  local pi
  for p in ARDOUR.LuaAPI.list_plugins():iter() do
    if p.type == ARDOUR.PluginType.VST3 and (p.path == ppath or p.path:sub(1, #ppath + 1) == ppath .. "/") then pi = p end
  end
  if not pi then return false, "plug-in not in Ardour's plug-in list" end

  local midi, audio = ARDOUR.DataType("midi"), ARDOUR.DataType("audio")
  local order, normal = ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal
  -- Each returned list stays alive while its front() is used.
  local tracks = Session:new_midi_track(ARDOUR.ChanCount(midi, 1), ARDOUR.ChanCount(audio, 2), false,
    ARDOUR.PluginInfo(), nil, nil, 1, "Synth", order, normal, false, false)
  local synth = tracks:front()
  local helpers = Session:new_midi_track(ARDOUR.ChanCount(midi, 1), ARDOUR.ChanCount(midi, 1), false,
    ARDOUR.PluginInfo(), nil, nil, 1, "Notes", order, normal, false, false)
  local helper = helpers:front()
  local region = helper:bounce_range(0, LEN, ARDOUR.InterThreadInfo(), ARDOUR.LuaAPI.nil_proc(), false, "phrase", false)
  if region:isnil() or region:to_midiregion():isnil() then return false, "could not make a MIDI region" end
  helper:set_active(false, nil)
  local model = region:to_midiregion():midi_source(0):model()
  local cmd = model:new_note_diff_command("phrase")
  for _, n in ipairs(NOTES) do
    cmd:add(ARDOUR.LuaAPI.new_noteptr(0, Temporal.Beats(n[2], 0), Temporal.Beats(0, n[3]), n[1], 100))
  end
  model:apply_command(Session, cmd)
  synth:playlist():add_region(region, Temporal.timepos_t(0), 1, false)
  sleep(0.5)

  local proc = ARDOUR.LuaAPI.new_plugin(Session, pi.unique_id, pi.type, "")
  if proc:isnil() then return false, "Ardour could not instantiate the plug-in" end
  if synth:add_processor_by_index(proc, 0, nil, true) ~= 0 then return false, "could not add it to the track" end
  local plug = proc:to_plugininsert():plugin(0)

  local names = {}
  for i = 0, plug:parameter_count() - 1 do
    if plug:parameter_is_control(i) and plug:parameter_is_input(i) then names[#names + 1] = plug:parameter_label(i) end
  end
  write_lines("params.txt", names)
  -- The programs of the plug-in's program list, as Ardour offers them for loading.
  local programs = {}
  for i = 0, 1023 do
    local preset = plug:preset_by_uri(string.format("VST3-P:%s:%04d", pi.unique_id, i))
    if not preset or not preset.valid then break end
    programs[#programs + 1] = preset.label
  end
  write_lines("programs.txt", programs)

  local recs = Session:new_audio_track(2, 2, nil, 1, "Capture", order, normal, false)
  local rec = recs:front()
  rec:input():disconnect_all(nil)
  rec:output():disconnect_all(nil)
  local outs = synth:output():n_ports():n_audio()
  for c = 0, 1 do rec:input():audio(c):connect(synth:output():audio(math.min(c, outs - 1)):name()) end

  local first, why = capture(rec)
  if not first then return false, why end
  if not write_take(first, "default.wav") then return false, "could not read the first take" end
  local preset = plug:preset_by_label(program)
  if not preset or not preset.valid then return false, "no program named '" .. program .. "'" end
  if not plug:load_preset(preset) then return false, "Ardour could not load the program '" .. program .. "'" end
  local second, why2 = capture(rec)
  if not second then return false, why2 end
  if not write_take(second, "program.wav") then return false, "could not read the second take" end
  Session:save_state("", false, false, false, false, false)
  return true, string.format("%d input parameters, %d programs, '%s' loaded", #names, #programs, program)
end

local ok, okmain, msg = xpcall(main, debug.traceback)
if not ok then print("RESULT FAIL Lua error: " .. tostring(okmain)) else print((okmain and "RESULT PASS " or "RESULT FAIL ") .. msg) end
