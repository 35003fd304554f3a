# talvoro_openjtalk_target(): the static library talvoro_openjtalk, Open
# JTalk 1.11's text-processing libraries (BSD-3: NJD, accent sandhi,
# devoicing, long vowels, full-context labels) compiled from Debian's source
# package open-jtalk 1.11-3, which scripts/fetch-openjtalk-source downloads,
# checks and unpacks into build/sources/ at the first configure. The bundled
# mecab/ and the bin/ program are left out: MeCab is the system's libmecab.
function(talvoro_openjtalk_target)
  if(TARGET talvoro_openjtalk)
    return()
  endif()
  set(TALVORO_OPENJTALK_SOURCE_CACHE "${PROJECT_SOURCE_DIR}/build/sources"
    CACHE PATH "Where the Open JTalk source is downloaded and unpacked")
  set(src ${TALVORO_OPENJTALK_SOURCE_CACHE}/open-jtalk-1.11)
  # Fetching is scripts/install-deps' job: configuring never changes the
  # system, it only says what is missing.
  if(NOT EXISTS ${src}/.talvoro-checked)
    message(FATAL_ERROR
      "The Open JTalk 1.11 source is not in ${TALVORO_OPENJTALK_SOURCE_CACHE}. "
      "Run scripts/install-deps (or scripts/fetch-openjtalk-source "
      "${TALVORO_OPENJTALK_SOURCE_CACHE}) first.")
  endif()
  set(parts text2mecab mecab2njd njd njd_set_pronunciation njd_set_digit
            njd_set_accent_phrase njd_set_accent_type njd_set_unvoiced_vowel
            njd_set_long_vowel njd2jpcommon jpcommon)
  set(sources)
  set(includes)
  foreach(part ${parts})
    file(GLOB part_sources ${src}/${part}/*.c)
    list(APPEND sources ${part_sources})
    list(APPEND includes ${src}/${part})
  endforeach()
  add_library(talvoro_openjtalk STATIC ${sources})
  # Their own headers, as system headers: no warnings from code we do not
  # change. C sources, so the project's C++ warning flags do not apply.
  target_include_directories(talvoro_openjtalk SYSTEM PUBLIC ${includes})
  target_compile_definitions(talvoro_openjtalk PRIVATE CHARSET_UTF_8)
  set_target_properties(talvoro_openjtalk PROPERTIES
    POSITION_INDEPENDENT_CODE ON C_STANDARD 99)
  target_compile_options(talvoro_openjtalk PRIVATE -w)
  # Its steps copy words into fixed stack buffers: whatever our bounds
  # (OpenJTalkBounds.h) might miss aborts with a message instead of
  # overwriting the stack. _FORTIFY_SOURCE needs an optimised build; the
  # sanitizer builds check those copies themselves.
  target_compile_options(talvoro_openjtalk PRIVATE -fstack-protector-strong)
  if(NOT CMAKE_C_FLAGS MATCHES "-fsanitize")
    target_compile_definitions(talvoro_openjtalk PRIVATE
      $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  endif()
endfunction()
