# 1. cmake --install into WORK/root: only the game in bin/, stripped; the menu entry,
#    icon, metadata and manual page in place; the game runs from there and keeps its
#    files in $XDG_DATA_HOME/zelka-kalden, or in the --home folder.
# 2. cpack -G DEB, unpacked with dpkg-deb -x: the same game runs from that root.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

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
    message(FATAL_ERROR "${exe} ended with ${rc}\n${out}\n${err}")
  endif()
  if(NOT EXISTS "${R_EXPECT_CONFIG}")
    message(FATAL_ERROR "${exe} did not keep its settings in ${R_EXPECT_CONFIG}\n${err}")
  endif()
endfunction()

# ---- 1. the installed tree
set(root "${WORK}/root")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${root}" RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${out}\n${err}")
endif()
file(GLOB bin RELATIVE "${root}/bin" "${root}/bin/*")
if(NOT bin STREQUAL "zelka-kalden")
  message(FATAL_ERROR "bin/ holds ${bin}; only the game belongs there")
endif()
foreach(f share/applications/zelka-kalden.desktop share/metainfo/org.zelkakalden.ZelkaKalden.metainfo.xml
          share/man/man6/zelka-kalden.6 share/icons/hicolor/64x64/apps/zelka-kalden.png
          share/zelka-kalden/stages/stage0.txt share/zelka-kalden/pictures/chip.png)
  if(NOT EXISTS "${root}/${f}")
    message(FATAL_ERROR "${f} was not installed")
  endif()
endforeach()
execute_process(COMMAND readelf -S "${root}/bin/zelka-kalden" OUTPUT_VARIABLE sections)
if(sections MATCHES "\\.debug_info")
  message(FATAL_ERROR "the installed game is not stripped")
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net --pedantic
                          "${root}/share/metainfo/org.zelkakalden.ZelkaKalden.metainfo.xml"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate:\n${out}\n${err}")
  endif()
endif()
run_game("${root}/bin/zelka-kalden" XDG "${WORK}/xdg" EXPECT_CONFIG "${WORK}/xdg/zelka-kalden/config.cfg")
run_game("${root}/bin/zelka-kalden" XDG "${WORK}/xdg2" HOME_DIR "${WORK}/mine" EXPECT_CONFIG "${WORK}/mine/config.cfg")
if(EXISTS "${WORK}/xdg2/zelka-kalden/config.cfg")
  message(FATAL_ERROR "--home did not override the XDG folder")
endif()

# ---- 2. the Debian package
execute_process(COMMAND cpack -G DEB -B "${WORK}/deb" --config "${BUILD}/CPackConfig.cmake"
                WORKING_DIRECTORY "${BUILD}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${out}\n${err}")
endif()
file(GLOB debs "${WORK}/deb/*.deb")
list(LENGTH debs n)
if(NOT n EQUAL 1)
  message(FATAL_ERROR "expected one .deb, found: ${debs}")
endif()
execute_process(COMMAND dpkg-deb -f "${debs}" Depends OUTPUT_VARIABLE depends)
foreach(dep libsdl2-2.0-0 libsdl2-mixer-2.0-0 fonts-vlgothic timgm6mb-soundfont)
  if(NOT depends MATCHES "${dep}")
    message(FATAL_ERROR "the package does not depend on ${dep}: ${depends}")
  endif()
endforeach()
execute_process(COMMAND dpkg-deb -x "${debs}" "${WORK}/debroot" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x failed")
endif()
run_game("${WORK}/debroot/usr/bin/zelka-kalden" XDG "${WORK}/xdg3" EXPECT_CONFIG "${WORK}/xdg3/zelka-kalden/config.cfg")
message(STATUS "installed tree and Debian package run: ${debs}")
