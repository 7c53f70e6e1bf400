# Cross build for x86_64 Windows with Debian's mingw-w64 compilers (the POSIX thread model, so that
# std::thread and friends exist). Every executable and DLL carries its runtime: only Windows'
# own DLLs are imported.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(THWONK_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/MingwCommon.cmake)
