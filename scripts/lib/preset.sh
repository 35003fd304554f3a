# build_preset NAME [TARGET...]: configure and build one CMake preset.
build_preset() {
  local name="$1"; shift
  cmake --preset "$name" >/dev/null
  cmake --build --preset "$name" -j "${TALVORO_JOBS:-$(nproc)}" ${1:+--target "$@"}
}
