# The tests of the Windows tree, run under Wine (scripts/windows-check.sh): the engine's and the
# programs' executables, as on Linux. The rest (the plug-in, the editor, the formats, the tools)
# is checked on Windows through thwonk.exe and the deliverables themselves.
set(engine_test_dirs)
foreach(concept record core blocks curves waveforms voice effects)
  list(APPEND engine_test_dirs ${CMAKE_CURRENT_SOURCE_DIR}/engine/${concept})
endforeach()
thwonk_tests(engine_tests "${engine_test_dirs}" thwonk_test_support)
thwonk_tests(programs_tests ${CMAKE_CURRENT_SOURCE_DIR}/programs thwonk_programs)
