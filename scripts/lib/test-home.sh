# Private user folders for every program a test stage runs, the same as the
# test presets' (CMakePresets.json): the user's own dictionary
# (~/.local/share/talvoro/dictionary.csv) and its compiled cache never
# change what a test reads or hears. Tests that write a dictionary make
# folders of their own.
export XDG_DATA_HOME="$PWD/build/test-home/data"
export XDG_CACHE_HOME="$PWD/build/test-home/cache"
