# 1. cmake --install into WORK/root: only the game in bin/, stripped; exactly the
#    expected menu entry, icons, metadata, MIME type, manual page and documents; the
#    metadata passes desktop-file-validate and appstreamcli --pedantic without a
#    hint, replay files are recognised by name and by content, and the game runs
#    from there, keeping its files in $XDG_DATA_HOME/zelka-kalden or in --home.
# 2. cpack -G DEB: lintian finds no error or warning; unpacked with dpkg-deb -x the
#    package holds exactly the expected files, the game in /usr/games, and runs.
# -DBUILD=<build tree> -DWORK=<scratch> -DSOURCE=<source tree> -DVERSION=<x.y>
# -DLINTIAN=ON|OFF
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(app org.zelka_kalden.zelka_kalden)
set(mime application/x-zelka-kalden-replay)
set(mime_icon application-x-zelka-kalden-replay)

function(fail what)
  message(FATAL_ERROR "${what}")
endfunction()

function(run_game exe)
  cmake_parse_arguments(R "" "XDG;HOME_DIR;EXPECT_CONFIG" "" ${ARGN})
  set(args --frames 60)
  if(R_HOME_DIR)
    list(APPEND args --home "${R_HOME_DIR}")
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "XDG_DATA_HOME=${R_XDG}"
            "${exe}" ${args}
    WORKING_DIRECTORY "${WORK}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc EQUAL 0)
    fail("${exe} ended with ${rc}\n${out}\n${err}")
  endif()
  if(NOT EXISTS "${R_EXPECT_CONFIG}")
    fail("${exe} did not keep its settings in ${R_EXPECT_CONFIG}\n${err}")
  endif()
endfunction()

# Every file under `root` except the game's data folder must be exactly the expected
# list; the data folder must hold the stages, pictures and sounds.
function(check_file_list root bindir)
  set(expected "${bindir}/zelka-kalden" "${bindir}/zkboard"
    share/man/man6/zkboard.6.gz
    lib/systemd/system/zkboard.service
    share/applications/${app}.desktop
    share/metainfo/${app}.metainfo.xml
    share/mime/packages/zelka-kalden-replay.xml
    share/man/man6/zelka-kalden.6.gz
    share/doc/zelka-kalden/copyright
    share/doc/zelka-kalden/changelog.gz
    share/doc/zelka-kalden/how-to-play.png
    share/lintian/overrides/zelka-kalden
    share/icons/hicolor/scalable/apps/zelka-kalden.svg
    share/icons/hicolor/scalable/mimetypes/${mime_icon}.svg)
  foreach(n 16 32 48 64 128 256 512)
    list(APPEND expected share/icons/hicolor/${n}x${n}/apps/zelka-kalden.png
                         share/icons/hicolor/${n}x${n}/mimetypes/${mime_icon}.png)
  endforeach()
  file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE "${root}" "${root}/*")
  list(FILTER found EXCLUDE REGEX "^share/zelka-kalden/")
  list(SORT found)
  list(SORT expected)
  if(NOT found STREQUAL expected)
    set(extra ${found})
    list(REMOVE_ITEM extra ${expected})
    set(missing ${expected})
    list(REMOVE_ITEM missing ${found})
    fail("${root}: unexpected files: ${extra}\nmissing files: ${missing}")
  endif()
  foreach(f stages/stage0.txt stages/stage1.txt pictures/chip.png pictures/icon.png snd/bgmz01.mid snd/zkse00.wav)
    if(NOT EXISTS "${root}/share/zelka-kalden/${f}")
      fail("${root}: the game's data lacks ${f}")
    endif()
  endforeach()
  # The icons have the size their folder names; PNG keeps it in the IHDR chunk.
  foreach(n 16 32 48 64 128 256 512)
    foreach(icon apps/zelka-kalden mimetypes/${mime_icon})
      file(READ "${root}/share/icons/hicolor/${n}x${n}/${icon}.png" ihdr OFFSET 16 LIMIT 8 HEX)
      math(EXPR hex "${n}" OUTPUT_FORMAT HEXADECIMAL)
      string(SUBSTRING "${hex}" 2 -1 hex)
      string(LENGTH "${hex}" len)
      math(EXPR pad "8 - ${len}")
      string(REPEAT "0" ${pad} zeros)
      if(NOT ihdr STREQUAL "${zeros}${hex}${zeros}${hex}")
        fail("${n}x${n}/${icon}.png is not ${n} x ${n} pixels (IHDR ${ihdr})")
      endif()
    endforeach()
  endforeach()
  # Stripped, without the compilers' notes, position-independent and bound at once.
  execute_process(COMMAND readelf -S -d -h "${root}/${bindir}/zelka-kalden" OUTPUT_VARIABLE elf)
  if(elf MATCHES "\\.debug_info|\\.comment")
    fail("${root}/${bindir}/zelka-kalden is not stripped of .debug_info and .comment")
  endif()
  if(NOT elf MATCHES "Type: +DYN" OR NOT elf MATCHES "BIND_NOW")
    fail("${root}/${bindir}/zelka-kalden is not a PIE bound at start-up:\n${elf}")
  endif()
endfunction()

# ---- 1. the installed tree
set(root "${WORK}/root")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${root}" RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  fail("cmake --install failed:\n${out}\n${err}")
endif()
check_file_list("${root}" bin)

# The menu entry and the metadata: validators without a word, ids that match, and
# the one version everywhere.
execute_process(COMMAND desktop-file-validate "${root}/share/applications/${app}.desktop"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
  fail("desktop-file-validate:\n${out}\n${err}")
endif()
execute_process(COMMAND appstreamcli validate --no-net --pedantic --no-color "${root}/share/metainfo/${app}.metainfo.xml"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(STRIP "${out}${err}" said)
if(NOT rc EQUAL 0 OR NOT said MATCHES "^[^\n]*Validation was successful\\.$")
  fail("appstreamcli validate --pedantic:\n${out}\n${err}")
endif()
file(READ "${root}/share/applications/${app}.desktop" desktop)
file(READ "${root}/share/metainfo/${app}.metainfo.xml" meta)
foreach(line "Exec=zelka-kalden %f\n" "Icon=zelka-kalden\n" "MimeType=${mime};\n")
  string(FIND "${desktop}" "${line}" at)
  if(at EQUAL -1)
    fail("the menu entry lacks the line ${line}")
  endif()
endforeach()
foreach(tag "<id>${app}</id>" "<launchable type=\"desktop-id\">${app}.desktop</launchable>"
            "<mediatype>${mime}</mediatype>" "<release version=\"${VERSION}\"")
  string(FIND "${meta}" "${tag}" at)
  if(at EQUAL -1)
    fail("the AppStream metadata lacks ${tag}")
  endif()
endforeach()
string(REGEX MATCH "<release version=\"([^\"]*)\"" top "${meta}")
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  fail("the newest release in the AppStream metadata is ${CMAKE_MATCH_1}, the project is ${VERSION}")
endif()
execute_process(COMMAND gzip -dc "${root}/share/doc/zelka-kalden/changelog.gz" OUTPUT_VARIABLE changelog)
if(NOT changelog MATCHES "^zelka-kalden \\(${VERSION}\\) ")
  fail("the changelog does not start with version ${VERSION}")
endif()
# Every screenshot the metadata names is a picture in docs/.
string(REGEX MATCHALL "/docs/[^<]+\\.png</image>" shots "${meta}")
if(NOT shots)
  fail("the AppStream metadata shows no screenshot")
endif()
foreach(s ${shots})
  string(REGEX REPLACE "^/docs/(.*)</image>$" "\\1" s "${s}")
  if(NOT EXISTS "${SOURCE}/docs/${s}")
    fail("the screenshot ${s} is not in docs/")
  endif()
endforeach()

# Replay files: by name, and by content when the name has no .zkr.
execute_process(COMMAND ${CMAKE_COMMAND} -E env "XDG_DATA_DIRS=${root}/share" "XDG_DATA_HOME=${WORK}/nohome"
                        update-mime-database "${root}/share/mime"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  fail("update-mime-database refused the replay type:\n${out}\n${err}")
endif()
file(COPY_FILE "${SOURCE}/tests/replays/game-normal.zkr" "${WORK}/named.zkr")
file(COPY_FILE "${SOURCE}/tests/replays/game-normal.zkr" "${WORK}/unnamed")
# A file as long as a replay that is not one must not be taken for one.
string(REPEAT "0.9999 not a replay\n" 3000 text)
file(WRITE "${WORK}/other" "${text}")
foreach(pair "named.zkr;1" "unnamed;1" "other;0")
  list(GET pair 0 f)
  list(GET pair 1 want)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "XDG_DATA_DIRS=${root}/share" "XDG_DATA_HOME=${WORK}/nohome"
                          mimetype -b "${WORK}/${f}"
                  OUTPUT_VARIABLE got OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(want AND NOT got STREQUAL mime)
    fail("${f} is taken for ${got}, not ${mime}")
  elseif(NOT want AND got STREQUAL mime)
    fail("${f} is taken for a replay")
  endif()
endforeach()

run_game("${root}/bin/zelka-kalden" XDG "${WORK}/xdg" EXPECT_CONFIG "${WORK}/xdg/zelka-kalden/config.cfg")
run_game("${root}/bin/zelka-kalden" XDG "${WORK}/xdg2" HOME_DIR "${WORK}/mine" EXPECT_CONFIG "${WORK}/mine/config.cfg")
if(EXISTS "${WORK}/xdg2/zelka-kalden/config.cfg")
  fail("--home did not override the XDG folder")
endif()

# ---- 2. the Debian package
execute_process(COMMAND cpack -G DEB -B "${WORK}/deb" --config "${BUILD}/CPackConfig.cmake"
                WORKING_DIRECTORY "${BUILD}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  fail("cpack failed:\n${out}\n${err}")
endif()
file(GLOB debs "${WORK}/deb/*.deb")
list(LENGTH debs n)
if(NOT n EQUAL 1)
  fail("expected one .deb, found: ${debs}")
endif()
execute_process(COMMAND dpkg-deb -f "${debs}" Depends OUTPUT_VARIABLE depends)
foreach(dep libsdl2-2.0-0 libsdl2-mixer-2.0-0 fonts-vlgothic "timgm6mb-soundfont | fluid-soundfont-gm")
  string(FIND "${depends}" "${dep}" at)
  if(at EQUAL -1)
    fail("the package does not depend on ${dep}: ${depends}")
  endif()
endforeach()
if(LINTIAN)
  execute_process(COMMAND lintian --fail-on error,warning --no-tag-display-limit "${debs}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR out MATCHES "(^|\n)[EW]: ")
    fail("lintian:\n${out}\n${err}")
  endif()
endif()
execute_process(COMMAND dpkg-deb -x "${debs}" "${WORK}/debroot" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  fail("dpkg-deb -x failed")
endif()
file(GLOB top RELATIVE "${WORK}/debroot" "${WORK}/debroot/*")
if(NOT top STREQUAL "usr")
  fail("the package installs outside /usr: ${top}")
endif()
check_file_list("${WORK}/debroot/usr" games)
run_game("${WORK}/debroot/usr/games/zelka-kalden" XDG "${WORK}/xdg3" EXPECT_CONFIG "${WORK}/xdg3/zelka-kalden/config.cfg")
# The packaged board finds the packaged game data and re-plays a replay with it.
execute_process(COMMAND "${WORK}/debroot/usr/games/zkboard" --verify-one
                INPUT_FILE "${SOURCE}/tests/replays/game-normal.zkr"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0 OR NOT out MATCHES "\"accepted\":true")
  fail("the packaged zkboard did not verify a replay (${rc}):\n${out}\n${err}")
endif()
message(STATUS "installed tree and Debian package checked: ${debs}")
