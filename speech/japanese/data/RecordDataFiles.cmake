# cmake -DDATA_DIR=FOLDER -DFILES=NAME,... -P RecordDataFiles.cmake
# Writes FOLDER/data-files.sha256: "SHA256 SIZE NAME" for each of the
# files NAME (relative to FOLDER) that the build made, so that the engine
# uses each only as it was made (speech/japanese/data/DataFileCheck.h).
set(lines "")
string(REPLACE "," ";" names "${FILES}")
foreach(name ${names})
  set(file "${DATA_DIR}/${name}")
  if(EXISTS "${file}")
    file(SHA256 "${file}" sha256)
    file(SIZE "${file}" size)
    string(APPEND lines "${sha256} ${size} ${name}\n")
  endif()
endforeach()
file(WRITE "${DATA_DIR}/data-files.sha256.new" "${lines}")
file(RENAME "${DATA_DIR}/data-files.sha256.new" "${DATA_DIR}/data-files.sha256")
