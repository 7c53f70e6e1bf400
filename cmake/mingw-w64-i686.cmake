# Cross build for i686 Windows with Debian's mingw-w64 compilers (the POSIX thread model, so that
# std::thread and friends exist). Every executable and DLL carries its runtime: only Windows'
# own DLLs are imported.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(THWONK_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/MingwCommon.cmake)
# Every double operation in SSE2 registers, rounded as IEEE float64 like the 64-bit builds, never in
# the x87 unit's wider registers.
string(APPEND CMAKE_C_FLAGS_INIT " -msse2 -mfpmath=sse")
string(APPEND CMAKE_CXX_FLAGS_INIT " -msse2 -mfpmath=sse")
