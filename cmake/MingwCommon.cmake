# What the mingw-w64 toolchain files share; THWONK_MINGW_TRIPLE names the target.
set(CMAKE_C_COMPILER ${THWONK_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${THWONK_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${THWONK_MINGW_TRIPLE}-windres)
# THWONK_WINDOWS_DEPS: where scripts/windows-deps.sh installed the static dependencies.
set(CMAKE_FIND_ROOT_PATH /usr/${THWONK_MINGW_TRIPLE} ${THWONK_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Static libraries only: the DLLs and executables carry every dependency (an import library,
# NAME.dll.a, would make them load the DLL).
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
set(ZLIB_LIBRARY /usr/${THWONK_MINGW_TRIPLE}/lib/libz.a CACHE FILEPATH "zlib, static (libz-mingw-w64-dev)")
# The runtime inside each module: nothing of the compiler's DLLs is needed beside it.
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -static -static-libgcc -static-libstdc++")
string(APPEND CMAKE_SHARED_LINKER_FLAGS_INIT " -static -static-libgcc -static-libstdc++")
string(APPEND CMAKE_MODULE_LINKER_FLAGS_INIT " -static -static-libgcc -static-libstdc++")
# 64-bit Windows code may find its stack aligned to 16 bytes only, while g++ takes it for 32 where it
# spills an AVX register: every aligned vector move is assembled as the unaligned one, which costs
# nothing on aligned addresses (scripts/windows-check.sh looks for any left in the modules).
string(APPEND CMAKE_C_FLAGS_INIT " -Wa,-muse-unaligned-vector-move")
string(APPEND CMAKE_CXX_FLAGS_INIT " -Wa,-muse-unaligned-vector-move")
# pkg-config reads only the dependencies built for this target.
if(THWONK_WINDOWS_DEPS)
  set(ENV{PKG_CONFIG_LIBDIR} ${THWONK_WINDOWS_DEPS}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
endif()
