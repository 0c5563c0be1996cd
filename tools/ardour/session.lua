-- One round of a real host's session life, run by ardour7-lua with the dummy audio backend:
--   ZURE_ROUND_STEP=create : a new session, the instrument on a MIDI track, one parameter set,
--                            save, close.
--   ZURE_ROUND_STEP=reopen : the saved session loaded in a new process, the parameter read back,
--                            saved again and closed.
-- Prints "round ok" at the end; a hang or a crash shows as its absence.
local folder = os.getenv ("ZURE_ROUND_FOLDER")
local name = os.getenv ("ZURE_ROUND_NAME")
local step = os.getenv ("ZURE_ROUND_STEP")
local parameter = 1
local value = 0.625

AudioEngine:set_backend ("None (Dummy)", "", "")

local function instrument ()
    for route in Session:get_routes ():iter () do
        local processor = route:nth_plugin (0)
        if not processor:isnil () then
            return processor
        end
    end
    return nil
end

if step == "create" then
    assert (create_session (folder, name, 48000), "no session")
    local tracks = Session:new_midi_track (ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1),
        ARDOUR.ChanCount (ARDOUR.DataType ("audio"), 2), true, ARDOUR.PluginInfo (), nil, nil, 1, "Drums",
        ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
    local plugin = ARDOUR.LuaAPI.new_plugin (Session, "ZURE DRUMS", ARDOUR.PluginType.VST3, "")
    assert (not plugin:isnil (), "the instrument is not installed")
    assert (tracks:front ():to_route ():add_processor_by_index (plugin, 0, nil, true) == 0, "not added")
    assert (ARDOUR.LuaAPI.set_processor_param (plugin, parameter, value), "not set")
else
    assert (load_session (folder, name), "no session to reopen")
    local plugin = instrument ()
    assert (plugin ~= nil, "the instrument is gone")
    local now = ARDOUR.LuaAPI.get_processor_param (plugin, parameter)
    assert (math.abs (now - value) < 1e-3, "the parameter came back as " .. tostring (now))
end

Session:save_state ("", false, false, false, false, false)
close_session ()
print ("round ok")
