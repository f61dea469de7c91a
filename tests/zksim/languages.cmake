# The same game in Japanese and in English: the language changes pictures only.
# A bot game through stage one (its dialogues drawn: no --fast) gives the same stage
# hashes in both languages; its replay, recorded in Japanese, plays back in English to
# the same hashes; and a frame with a dialogue page open differs between the two
# while the Japanese one is the game's default picture.
# Settings (-D): WORK, FRAMES (of the bot game), PAGE_FRAME (a frame of stage one
# with a dialogue page fully shown).
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/zksim_run.cmake")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

set(game --stage 1 --debug --bot dodge --frames ${FRAMES} --stage-hashes --hash)
zk_sim("the game in Japanese" ja ${game} --lang ja --record "${WORK}/ja.zkr")
zk_sim("the game in English" en ${game} --lang en)
zk_sim("the Japanese replay played in English" played --replay "${WORK}/ja.zkr" --frames ${FRAMES} --stage-hashes
       --hash --lang en)

string(REGEX MATCHALL "stage-end[^\n]*" ja_ends "${ja}")
string(REGEX MATCHALL "stage-end[^\n]*" en_ends "${en}")
string(REGEX MATCHALL "stage-end[^\n]*" played_ends "${played}")
if(NOT ja_ends)
  message(FATAL_ERROR "the bot game ended no stage in ${FRAMES} frames:\n${ja}")
endif()
if(NOT ja_ends STREQUAL en_ends)
  message(FATAL_ERROR "the stage hashes differ between the languages:\nja ${ja_ends}\nen ${en_ends}")
endif()
if(NOT ja_ends STREQUAL played_ends)
  message(FATAL_ERROR "the Japanese replay played in English ends its stages elsewhere:\nja ${ja_ends}\nen ${played_ends}")
endif()
zk_expect_same_end("${ja}" "${en}")
zk_expect_same_end("${ja}" "${played}")

# A dialogue page: the default, Japanese and English pictures.
set(page --stage 1 --debug --frames ${PAGE_FRAME})
zk_sim("the page by default" default ${page} --png "${WORK}/default.png")
zk_sim("the page in Japanese" ja_page ${page} --lang ja --png "${WORK}/ja.png")
zk_sim("the page in English" en_page ${page} --lang en --png "${WORK}/en.png")
file(SHA256 "${WORK}/default.png" default_sum)
file(SHA256 "${WORK}/ja.png" ja_sum)
file(SHA256 "${WORK}/en.png" en_sum)
if(NOT default_sum STREQUAL ja_sum)
  message(FATAL_ERROR "the Japanese picture is not the game's default one")
endif()
if(en_sum STREQUAL ja_sum)
  message(FATAL_ERROR "the English picture of frame ${PAGE_FRAME} shows no English (is a page open?)")
endif()
