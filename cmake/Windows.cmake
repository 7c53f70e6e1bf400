# The cross build for Windows (scripts/build.sh windows, toolchain files cmake/mingw-w64-*.cmake):
# the deliverables, thwonk.exe and the engine's and programs' tests, run under Wine.

# The editor's images are drawn by the artwork tool of a Linux tree (it runs at build time).
set(THWONK_ARTWORK_TOOL "" CACHE FILEPATH "The artwork tool of a Linux build tree (build/default/bin/artwork)")
if(NOT EXISTS "${THWONK_ARTWORK_TOOL}")
  message(FATAL_ERROR "A Windows tree draws its images with a Linux tree's artwork tool: "
                      "-DTHWONK_ARTWORK_TOOL=PATH (scripts/build.sh windows builds one)")
endif()
add_executable(artwork IMPORTED GLOBAL)
set_target_properties(artwork PROPERTIES IMPORTED_LOCATION "${THWONK_ARTWORK_TOOL}")

# The 32-bit tree makes only what 32-bit hosts load: the VST2 deliverable.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(THWONK_DELIVERABLES_ONLY ON)
endif()
# The plug-in declarations and the editor's font are Debian's (dpf-source, fonts-liberation2) on the
# building machine: found there, outside the cross toolchain's root.
find_path(THWONK_TRAVESTY_DIR travesty/base.h PATHS /usr/share/dpf/distrho/src NO_CMAKE_FIND_ROOT_PATH)
find_path(THWONK_VST2_DECLARATIONS_DIR xaymar-vst2/vst.h PATHS /usr/share/dpf/distrho/src NO_CMAKE_FIND_ROOT_PATH)
find_path(THWONK_FONT_DIR LiberationSans-Regular.ttf
  PATHS /usr/share/fonts/truetype/liberation2 /usr/share/fonts/truetype/liberation NO_CMAKE_FIND_ROOT_PATH)
find_file(THWONK_FONT_FILE LiberationSans-Regular.ttf
  PATHS /usr/share/fonts/truetype/liberation2 /usr/share/fonts/truetype/liberation NO_CMAKE_FIND_ROOT_PATH)
find_file(THWONK_FONT_LICENCE copyright PATHS /usr/share/doc/fonts-liberation2 NO_CMAKE_FIND_ROOT_PATH)
# CLI11 is a header-only library: Debian's serves, through a link in the tree (the folder that holds
# it holds the Linux C library's headers too).
find_path(THWONK_CLI11_DIR CLI/CLI.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/cli11)
file(CREATE_LINK ${THWONK_CLI11_DIR}/CLI ${CMAKE_BINARY_DIR}/cli11/CLI SYMBOLIC)
add_library(CLI11::CLI11 INTERFACE IMPORTED GLOBAL)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/cli11)
# The C library's names of mathematical constants (M_PI), which glibc declares by default.
add_compile_definitions(_USE_MATH_DEFINES)
