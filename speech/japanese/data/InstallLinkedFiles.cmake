# Run at install time after the data folder is installed with its links
# kept. A link into another package's files (/usr, /var/lib: the accent
# dictionary) stays a link; any other link, such as one into a download
# cache of the build machine, is replaced by a copy of the file it points
# to. Expects `source` (the build tree's data folder) and `destination`
# (relative to the install prefix).
file(GLOB_RECURSE entries LIST_DIRECTORIES false RELATIVE ${source} ${source}/*)
foreach(entry IN LISTS entries)
  if(NOT IS_SYMLINK ${source}/${entry})
    continue()
  endif()
  file(READ_SYMLINK ${source}/${entry} target)
  if(target MATCHES "^/(usr|var/lib)/")
    continue()
  endif()
  file(REAL_PATH ${source}/${entry} file)
  cmake_path(GET entry PARENT_PATH folder)
  cmake_path(GET entry FILENAME name)
  set(installed ${CMAKE_INSTALL_PREFIX}/${destination})
  # Removed first: writing to the link would write into its target.
  file(REMOVE $ENV{DESTDIR}${installed}/${entry})
  file(INSTALL ${file} DESTINATION ${installed}/${folder} RENAME ${name})
endforeach()
