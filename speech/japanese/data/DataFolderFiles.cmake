# The files of other packages that the engine's data folder holds, for the
# Linux build (links to them) and the Windows build (copies beside
# Talvoro.exe, which a zip can carry):
#   NAIST_JDIC_DIR, TALVORO_NAIST_JDIC_FILES
#       the accent dictionary as Debian's open-jtalk-mecab-naist-jdic
#       compiled it: the four files MeCab loads, and the four definitions
#       that compiling a user dictionary against it reads
#   TALVORO_VOICE_CACHE, TALVORO_VOICE_FILES
#       the HTS voices and their licences, from the cache that
#       scripts/fetch-voices fills (outside git)
# and talvoro_write_naist_jdic_dicrc(FOLDER): the dicrc that MeCab needs
# beside them (Debian's files have none).
set(NAIST_JDIC_DIR "/var/lib/mecab/dic/open-jtalk/naist-jdic" CACHE PATH
  "Folder of the naist-jdic dictionary files (sys.dic, matrix.bin, ...)")
set(TALVORO_NAIST_JDIC_FILES sys.dic matrix.bin char.bin unk.dic
  left-id.def right-id.def rewrite.def pos-id.def)

set(TALVORO_VOICE_CACHE "${PROJECT_SOURCE_DIR}/build/voices" CACHE PATH
  "Folder where scripts/fetch-voices put the HTS voices")
set(TALVORO_VOICE_FILES mei_normal.htsvoice mei_happy.htsvoice
  mei_sad.htsvoice mei_angry.htsvoice mei_bashful.htsvoice
  nitech_jp_atr503_m001.htsvoice mei-COPYRIGHT.txt m001-COPYING)

# Written only when its text changes, so that what is compiled against it
# is not made again at each configure run.
function(talvoro_write_naist_jdic_dicrc folder)
  file(CONFIGURE OUTPUT ${folder}/dicrc @ONLY CONTENT "\
cost-factor = 800
bos-feature = BOS/EOS,*,*,*,*,*,*,*,*
eval-size = 8
unk-eval-size = 4
config-charset = UTF-8
")
endfunction()
