set(THWONK_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

# thwonk_platform_sources(VAR): drops from the list VAR the files of other platforms. A file whose
# name ends in "Win.cpp" is Windows' own; one ending in "Posix.cpp" or "X11.cpp" (and the X11
# window, XWindow.cpp) is Linux's.
function(thwonk_platform_sources var)
  set(srcs ${${var}})
  if(WIN32)
    list(FILTER srcs EXCLUDE REGEX "(Posix|X11|/XWindow)\\.cpp$")
    # windows.h defines names (RegisterClass, ...) that must not reach another file of a combined unit.
    set(windows_files ${srcs})
    list(FILTER windows_files INCLUDE REGEX "Win\\.cpp$")
    if(windows_files)
      set_source_files_properties(${windows_files} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  else()
    list(FILTER srcs EXCLUDE REGEX "Win\\.cpp$")
  endif()
  set(${var} ${srcs} PARENT_SCOPE)
endfunction()

# thwonk_library(NAME DIR [EXCLUDE files...] [DEPS libs...])
# A static library from every .cpp in DIR (not recursive) that is this platform's, linking DEPS
# publicly.
function(thwonk_library name dir)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;DEPS;SOURCES" ${ARGN})
  if(ARG_SOURCES)
    set(srcs ${ARG_SOURCES})
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
    foreach(ex IN LISTS ARG_EXCLUDE)
      list(REMOVE_ITEM srcs ${dir}/${ex})
    endforeach()
    thwonk_platform_sources(srcs)
  endif()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# thwonk_tests(NAME DIRS LIBS...): one GoogleTest executable from the .cpp files of DIRS (one folder
# or a list of folders).
function(thwonk_tests name dirs)
  set(srcs)
  foreach(dir IN LISTS dirs)
    file(GLOB dir_srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND srcs ${dir_srcs})
  endforeach()
  thwonk_platform_sources(srcs)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  # The tests' own code needs neither an optimised build's full optimisation nor its full debug
  # info (what they exercise is the libraries', built as the build type says): that halves the
  # compile time of GoogleTest's expansions.
  # In a Debug tree (the sanitizer tree raises its libraries to -O1) they stay at -O0, which compiles
  # them in about 60 % of the time.
  target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O1 -g1> $<$<CONFIG:Release>:-O1>
    $<$<CONFIG:Debug>:-O0>)
  if(THWONK_CI)
    # A tree built once for one run: -O0 compiles them in about 70 % of -O1's time.
    target_compile_options(${name} PRIVATE -O0)
  endif()
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE THWONK_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
  if(THWONK_UNITY)
    # g++ takes a fixture in an anonymous namespace for one in a header once its file is included
    # into a combined unit; each test file still keeps its own.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${THWONK_UNITY_BATCH})
    target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  if(WIN32)
    # Under Wine each process costs a start of its own: the executable runs whole, as one test.
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "THWONKVORRIM_DATA_DIR=${CMAKE_SOURCE_DIR}/tests/data/userdata")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "THWONKVORRIM_DATA_DIR=${CMAKE_SOURCE_DIR}/tests/data/userdata")
  endif()
endfunction()

# thwonk_vst3_bundle(NAME SOURCES files... [LIBS libs...] [OUTPUT_DIR dir] [URL text] [EMAIL text]
#                    [PRODUCT_WEB_PAGE text] [PRODUCT_WEB_PAGE_FALLBACK text]
#                    [SOCIAL_WEB_PAGE text] [SOCIAL_WEB_PAGE_FALLBACK text])
# A plug-in deliverable: a shared library NAME.so inside the bundle folder
# OUTPUT_DIR/NAME.vst3/Contents/<processor>-linux/ (OUTPUT_DIR defaults to the build's bin folder).
# Only GetPluginFactory, ModuleEntry and ModuleExit are exported; URL and EMAIL set the factory's web and
# contact addresses; the WEB_PAGE arguments the about page's link addresses (each may be empty, which
# leaves that link unopened), defined for the module's sources as THWONK_<argument>.
function(thwonk_vst3_bundle name)
  set(web_pages PRODUCT_WEB_PAGE PRODUCT_WEB_PAGE_FALLBACK SOCIAL_WEB_PAGE SOCIAL_WEB_PAGE_FALLBACK)
  cmake_parse_arguments(ARG "" "OUTPUT_DIR;URL;EMAIL;${web_pages}" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_OUTPUT_DIR)
    set(ARG_OUTPUT_DIR ${CMAKE_BINARY_DIR}/bin)
  endif()
  add_library(${name} MODULE ${ARG_SOURCES})
  thwonk_link_audio_path(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} thwonk_vst3)
  if(WIN32)
    # Windows: a DLL named NAME.vst3 in Contents/x86_64-win/; the module's .def file names its
    # exports (GetPluginFactory, InitDll, ExitDll).
    set_target_properties(${name} PROPERTIES
      PREFIX ""
      SUFFIX ".vst3"
      LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIR}/${name}.vst3/Contents/x86_64-win)
  else()
    set_target_properties(${name} PROPERTIES
      PREFIX ""
      SUFFIX ".so"
      LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIR}/${name}.vst3/Contents/${CMAKE_SYSTEM_PROCESSOR}-linux
      CXX_VISIBILITY_PRESET hidden
      VISIBILITY_INLINES_HIDDEN ON)
    target_link_options(${name} PRIVATE "LINKER:--version-script=${THWONK_CMAKE_DIR}/vst3-exports.map")
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${THWONK_CMAKE_DIR}/vst3-exports.map)
  endif()
  if(ARG_URL)
    target_compile_definitions(${name} PRIVATE THWONK_FACTORY_URL="${ARG_URL}")
  endif()
  if(ARG_EMAIL)
    target_compile_definitions(${name} PRIVATE THWONK_FACTORY_EMAIL="${ARG_EMAIL}")
  endif()
  foreach(setting IN LISTS web_pages)
    # Given at all, even empty, it replaces the plug-in's own address.
    if(DEFINED ARG_${setting} OR ${setting} IN_LIST ARG_KEYWORDS_MISSING_VALUES)
      target_compile_definitions(${name} PRIVATE THWONK_${setting}="${ARG_${setting}}")
    endif()
  endforeach()
endfunction()

# thwonk_vst2_module(NAME OUTPUT_NAME file SOURCES files... [LIBS libs...]): a VST2 deliverable,
# OUTPUT_NAME.so (Windows: .dll) in the build's bin/vst2 folder, apart from the VST3 bundle. Only
# VSTPluginMain and main are exported (on Windows a .def file among the sources names them).
function(thwonk_vst2_module name)
  cmake_parse_arguments(ARG "" "OUTPUT_NAME" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} thwonk_vst2)
  # Its own sources carry link-time bodies like the libraries': the 32-bit mingw linker reports
  # template instances defined both in a plain object and in link-time ones as defined twice.
  thwonk_audio_path(${name})
  thwonk_link_audio_path(${name})
  set_target_properties(${name} PROPERTIES
    OUTPUT_NAME ${ARG_OUTPUT_NAME}
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/vst2)
  if(NOT WIN32)
    set_target_properties(${name} PROPERTIES
      SUFFIX ".so"
      CXX_VISIBILITY_PRESET hidden
      VISIBILITY_INLINES_HIDDEN ON)
    target_link_options(${name} PRIVATE "LINKER:--version-script=${THWONK_CMAKE_DIR}/vst2-exports.map")
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${THWONK_CMAKE_DIR}/vst2-exports.map)
  endif()
endfunction()

# Lets target load the instrument's bundle of this build tree: its path in the compile definition
# named definition, and building target builds the bundle too. The bundle's target may be defined
# later in the tree, so the dependency is added once the whole tree is read.
function(thwonk_uses_plugin_bundle target definition)
  target_compile_definitions(${target} PRIVATE ${definition}="${CMAKE_BINARY_DIR}/bin/ThwonkVorrim.vst3")
  # A deferred call reads its arguments when it runs: the target's name is written in now.
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL thwonk_depend_on_plugin_bundle [[${target}]])")
endfunction()

function(thwonk_depend_on_plugin_bundle target)
  if(TARGET ThwonkVorrim)
    add_dependencies(${target} ThwonkVorrim)
  endif()
endfunction()

# thwonk_audio_path(targets...): the code that runs for every sample is built at -O3 in optimised
# trees. Its bits stay those of -O2: no fast-math, and the baseline target has no fused multiply-add
# (the wide voice kernels switch it off themselves). With g++ its objects also carry link-time
# bodies, so the deliverables inline across the engine's files; the tests and tools link the
# plain code of the same objects.
set(THWONK_LTO_ON $<AND:$<BOOL:${THWONK_LTO}>,$<CONFIG:Release,RelWithDebInfo>,$<CXX_COMPILER_ID:GNU>>)
function(thwonk_audio_path)
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release,RelWithDebInfo>:-O3>
                                             $<${THWONK_LTO_ON}:-flto=auto -ffat-lto-objects>)
  endforeach()
endfunction()

# thwonk_link_audio_path(target): a deliverable links the audio path with link-time optimisation.
function(thwonk_link_audio_path target)
  target_link_options(${target} PRIVATE $<${THWONK_LTO_ON}:-O3 -flto=auto -ffp-contract=off>)
endfunction()
