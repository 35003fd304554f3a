# GoogleTest for the test programs, and talvoro_gtest() to register one.
#
# On Linux the tests use Debian's GoogleTest package and every test case is
# a ctest test of its own. Cross-built for Windows, GoogleTest is built from
# Debian's sources (no package ships it for mingw-w64), and each test
# program is one ctest test run under Wine: a Wine start costs far more than
# a test case, so the program runs all of its cases at once.
set(TALVORO_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH
    "GoogleTest sources for the Windows build (Debian package googletest)")

if(WIN32)
  if(NOT EXISTS ${TALVORO_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt)
    message(FATAL_ERROR "No GoogleTest sources in "
      "${TALVORO_GOOGLETEST_SOURCE_DIR}: install the packages of "
      "scripts/packages/build-windows.txt (googletest among them)")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  # SYSTEM: its headers are not held to the project's warnings.
  add_subdirectory(${TALVORO_GOOGLETEST_SOURCE_DIR}
                   ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  # At the Windows presets' Release flags (-O3) mingw-w64 takes about as
  # long for GoogleTest and the tests' own code as for the whole program:
  # they are built unoptimised. The code under test keeps the preset's.
  target_compile_options(gtest PRIVATE -O0)
  target_compile_options(gtest_main PRIVATE -O0)
  find_program(TALVORO_WINE wine)
else()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# talvoro_gtest(TARGET LABEL label): registers the GoogleTest program TARGET
# with ctest under `label` (core for the portable core's tests, posix or
# windows for the core's tests that only one platform can run).
function(talvoro_gtest target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LABEL" "")
  if(WIN32)
    if(TALVORO_WINE)
      set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR
                   ${TALVORO_WINE})
    endif()
    # Unoptimised and as one unit, which compiles in a fraction of the
    # time; the code under test keeps the preset's flags.
    target_compile_options(${target} PRIVATE -O0)
    set_property(TARGET ${target} PROPERTY UNITY_BUILD ON)
    add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
    set_tests_properties(${target} PROPERTIES LABELS ${arg_LABEL}
                         TIMEOUT 300)
  else()
    gtest_discover_tests(${target} PROPERTIES LABELS ${arg_LABEL})
  endif()
endfunction()
