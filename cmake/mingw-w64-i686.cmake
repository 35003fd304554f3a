# Cross-compiles Talvoro for Windows with mingw-w64 (32-bit, i686).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TALVORO_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/MingwW64Common.cmake)
