# Cross-compiles Talvoro for Windows with mingw-w64 (64-bit, x86_64).
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TALVORO_MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/MingwW64Common.cmake)
