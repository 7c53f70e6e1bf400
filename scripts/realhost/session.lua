-- One headless Ardour 7 session around one deliverable, run by scripts/realhost.sh after Ardour's
-- own scanner has put the plug-in into the scanner cache (a session only reads that cache):
--   ardour7-lua session.lua vst3|vst2 PLUGIN_PATH OUT_DIR PROGRAM_NAME
-- The session: Dummy backend at ten times real speed (the samples are those of real time), 48 kHz,
-- 120 BPM; a MIDI track plays the fixed phrase through the plug-in, an audio track records the
-- plug-in's output through Ardour's capture path (the session's own export is not used: it is not
-- reliable under ardour7-lua).
-- Writes into OUT_DIR:
--   block.txt     the engine's block size (the reference render uses the same)
--   params.txt    the plug-in's input controls as Ardour names them, one a line
--   programs.txt  the plug-in's own programs as Ardour offers them for loading, one a line
--   default.wav   the phrase with the instance as it starts (stereo float32)
--   program.wav   the phrase again after PROGRAM_NAME was loaded through Ardour's preset menu
--                 (VST3: Ardour sets the plug-in's program-change parameter; VST2: effSetProgram)
-- Prints "SESSION PASS|FAIL ..." as its last line.
io.stdout:setvbuf("no")

local kind, plugin_path, out, program_name = arg[1], arg[2], arg[3], arg[4]
local RATE = 48000
local PHRASE_FRAMES = 4 * RATE
local TICKS = 1920 -- a beat in Temporal.Beats ticks
-- The phrase of scripts/realhost.sh, in beats at 120 BPM: key, first beat, length in ticks.
local PHRASE = {
  { 60, 1, 1536 }, { 64, 2, 1536 }, { 67, 3, 1536 },
  { 48, 4, 2 * TICKS }, { 55, 4, 2 * TICKS }, { 60, 4, 2 * TICKS }, { 64, 4, 2 * TICKS },
}
local UI = ARDOUR.TransportRequestSource.TRS_UI

-- Polls `ready` every 5 ms for at most `seconds`.
local function poll(ready, seconds)
  local deadline = ARDOUR.LuaAPI.monotonic_time() + seconds * 1e6
  repeat
    if ready() then return true end
    ARDOUR.LuaAPI.usleep(5000)
  until ARDOUR.LuaAPI.monotonic_time() > deadline
  return false
end

-- A locate request may be dropped while the engine is busy: asked again until it holds.
local function move_to(sample)
  for _ = 1, 5 do
    Session:request_locate(sample, false, ARDOUR.LocateTransportDisposition.MustStop, UI)
    if poll(function() return Session:transport_stopped() and Session:transport_sample() == sample end, 5) then
      return true
    end
  end
  return false
end

local function save_lines(name, lines)
  local f = assert(io.open(out .. "/" .. name, "w"))
  for _, line in ipairs(lines) do f:write(line, "\n") end
  f:close()
end

-- The first PHRASE_FRAMES float32 samples of a mono take, missing ones as zero.
local function take_samples(path)
  local f = io.open(path, "rb")
  if not f then return nil end
  local bytes = f:read("a")
  f:close()
  local at, first, length = 13
  while at + 8 <= #bytes do
    local id, size = bytes:sub(at, at + 3), string.unpack("<I4", bytes, at + 4)
    if id == "data" then first, length = at + 8, size end
    at = at + 8 + size + (size % 2)
  end
  if not first then return nil end
  local samples = {}
  for i = 1, PHRASE_FRAMES do
    samples[i] = (i <= length // 4) and string.unpack("<f", bytes, first + (i - 1) * 4) or 0.0
  end
  return samples
end

-- A take's channel files as one stereo float32 WAV file in OUT_DIR.
local function save_take(files, name)
  local left = take_samples(files[1])
  local right = files[2] and take_samples(files[2]) or left
  if not (left and right) then return false end
  local f = assert(io.open(out .. "/" .. name, "wb"))
  local data = PHRASE_FRAMES * 8
  f:write("RIFF", string.pack("<I4", 36 + data), "WAVE", "fmt ",
    string.pack("<I4I2I2I4I4I2I2", 16, 3, 2, RATE, RATE * 8, 8, 32), "data", string.pack("<I4", data))
  local chunk = {}
  for i = 1, PHRASE_FRAMES do
    chunk[#chunk + 1] = string.pack("<ff", left[i], right[i])
    if #chunk == 8192 then f:write(table.concat(chunk)); chunk = {} end
  end
  f:write(table.concat(chunk))
  f:close()
  return true
end

-- Rolls from the start past the phrase's end with `recorder` armed; the new take's channel files.
local function record(recorder)
  local known = {}
  for r in recorder:playlist():region_list():iter() do known[r:name()] = true end
  recorder:rec_enable_control():set_value(1, PBD.GroupControlDisposition.NoGroup)
  -- Away and back: a locate makes the disk readers load the playlists afresh.
  if not (move_to(RATE) and move_to(0)) then return nil, "the transport did not locate" end
  Session:maybe_enable_record(false)
  for _ = 1, 5 do
    Session:request_roll(UI)
    if poll(function() return Session:transport_rolling() end, 5) then break end
  end
  local done = poll(function() return Session:transport_sample() >= PHRASE_FRAMES + RATE // 10 end, 120)
  Session:request_stop(false, false, UI)
  poll(function() return Session:transport_stopped() end, 30)
  Session:disable_record(false, false)
  if not done then return nil, "the transport stalled" end
  local take
  if not poll(function()
    for r in recorder:playlist():region_list():iter() do
      if not known[r:name()] then take = r end
    end
    return take ~= nil
  end, 30) then return nil, "no take was recorded" end
  local files = {}
  for c = 0, take:to_audioregion():n_channels() - 1 do files[#files + 1] = take:source(c):to_filesource():path() end
  return files
end

-- The plug-in's own programs in their order: Ardour names their presets "VST3-P:ID:NNNN" (VST3)
-- and "VST:ID:NNNN" (VST2).
local function program_list(plug, id)
  local format = (kind == "vst3") and "VST3-P:%s:%04d" or "VST:%s:%04d"
  local names = {}
  for i = 0, 4095 do
    local preset = plug:preset_by_uri(string.format(format, id, i))
    if not (preset and preset.valid) then break end
    names[#names + 1] = preset.label
  end
  return names
end

local function run()
  if not (kind and plugin_path and out and program_name) then
    return false, "usage: session.lua vst3|vst2 PLUGIN_PATH OUT_DIR PROGRAM_NAME"
  end
  local wanted = (kind == "vst3") and ARDOUR.PluginType.VST3 or ARDOUR.PluginType.LXVST
  local backend = AudioEngine:set_backend("None (Dummy)", "", "")
  if backend:isnil() then return false, "Ardour has no Dummy backend" end
  backend:set_driver("10x Speed")
  if not create_session(out .. "/session", "realhost", RATE) then return false, "no session could be made" end
  save_lines("block.txt", { tostring(backend:buffer_size()) })

  local info
  for p in ARDOUR.LuaAPI.list_plugins():iter() do
    if p.type == wanted and (p.path == plugin_path or p.path:sub(1, #plugin_path + 1) == plugin_path .. "/") then
      info = p
    end
  end
  if not info then return false, "the plug-in is not in Ardour's plug-in list" end

  local midi, audio = ARDOUR.DataType("midi"), ARDOUR.DataType("audio")
  local last, normal = ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal
  -- Every list a "new track" call returns is kept in a local while its front() is in use: front()
  -- points into the list.
  -- The synth track starts empty and gets the plug-in only once its MIDI region is loaded (a VST2
  -- instance added earlier heard no notes at normal speed), and strict I/O stays off (on, adding
  -- an instrument rebuilds the output ports and can race Ardour's deferred port removal).
  local synths = Session:new_midi_track(ARDOUR.ChanCount(midi, 1), ARDOUR.ChanCount(audio, 2), false,
    ARDOUR.PluginInfo(), nil, nil, 1, "Synth", last, normal, false, false)
  local synth = synths:front()
  -- Lua cannot make a MIDI region directly: an empty MIDI track bounced gives one on disk, its
  -- model takes the notes.
  local scratch = Session:new_midi_track(ARDOUR.ChanCount(midi, 1), ARDOUR.ChanCount(midi, 1), false,
    ARDOUR.PluginInfo(), nil, nil, 1, "Notes", last, normal, false, false)
  local notes_track = scratch:front()
  local region = notes_track:bounce_range(0, PHRASE_FRAMES, ARDOUR.InterThreadInfo(), ARDOUR.LuaAPI.nil_proc(),
    false, "phrase", false)
  if region:isnil() or region:to_midiregion():isnil() then return false, "no MIDI region could be made" end
  notes_track:set_active(false, nil)
  local model = region:to_midiregion():midi_source(0):model()
  local edit = model:new_note_diff_command("phrase")
  for _, n in ipairs(PHRASE) do -- channel 0 is MIDI channel 1
    edit:add(ARDOUR.LuaAPI.new_noteptr(0, Temporal.Beats(n[2], 0), Temporal.Beats(0, n[3]), n[1], 100))
  end
  model:apply_command(Session, edit)
  synth:playlist():add_region(region, Temporal.timepos_t(0), 1, false)
  sleep(0.5)

  local processor = ARDOUR.LuaAPI.new_plugin(Session, info.unique_id, info.type, "")
  if processor:isnil() then return false, "Ardour could not make an instance" end
  if synth:add_processor_by_index(processor, 0, nil, true) ~= 0 then return false, "the instance could not join the track" end
  local plug = processor:to_plugininsert():plugin(0)

  local params = {}
  for i = 0, plug:parameter_count() - 1 do
    if plug:parameter_is_control(i) and plug:parameter_is_input(i) then params[#params + 1] = plug:parameter_label(i) end
  end
  save_lines("params.txt", params)
  local programs = program_list(plug, info.unique_id)
  save_lines("programs.txt", programs)

  local recorders = Session:new_audio_track(2, 2, nil, 1, "Capture", last, normal, false)
  local recorder = recorders:front()
  recorder:input():disconnect_all(nil)
  recorder:output():disconnect_all(nil)
  local outputs = synth:output():n_ports():n_audio()
  if outputs < 1 then return false, "the synth track has no audio output" end
  for c = 0, 1 do recorder:input():audio(c):connect(synth:output():audio(math.min(c, outputs - 1)):name()) end

  local files, why = record(recorder)
  if not files then return false, why end
  if not save_take(files, "default.wav") then return false, "the first take could not be read" end

  local preset = plug:preset_by_label(program_name)
  if not (preset and preset.valid) then return false, "Ardour offers no program named '" .. program_name .. "'" end
  if not plug:load_preset(preset) then return false, "Ardour could not load '" .. program_name .. "'" end
  files, why = record(recorder)
  if not files then return false, why end
  if not save_take(files, "program.wav") then return false, "the second take could not be read" end
  Session:save_state("", false, false, false, false, false)
  return true, string.format("%s %s: %d input parameters, %d programs, two takes", kind, info.name, #params, #programs)
end

local ok, passed, message = xpcall(run, debug.traceback)
if not ok then
  print("SESSION FAIL Lua error: " .. tostring(passed))
else
  print((passed and "SESSION PASS " or "SESSION FAIL ") .. message)
end
