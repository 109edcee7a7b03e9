# cmake -DMODE=install|subdirectory -DSOURCE_DIR=... -DCONSUMER_DIR=...
#       -DWORK_ROOT=... -DGENERATOR=... -DC_COMPILER=... -DCXX_COMPILER=...
#       -P RunConsumer.cmake
#
# install:      builds and installs the tree (with the window backend) into
#               a fresh prefix, removes the build tree, then builds the
#               consumer against the prefix with find_package(lanx CONFIG
#               COMPONENTS gui) and runs its programs.
# subdirectory: builds the consumer with the tree added by add_subdirectory
#               and runs its programs.
#
# The programs: by_code and by_form (headless: they do not link the FLTK
# backend, and their binaries need no FLTK), and by_window, which shows a
# form with a label in a window under Xvfb (window-check.sh checks its title
# and what it shows, and closes it).
#
# Everything happens in a fresh directory below WORK_ROOT, removed when the
# run succeeds and kept (for a look at it) when it fails.

foreach(var MODE SOURCE_DIR CONSUMER_DIR WORK_ROOT GENERATOR CXX_COMPILER)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

# A directory of our own.
string(RANDOM LENGTH 10 tag)
set(work "${WORK_ROOT}/${MODE}-${tag}")
if(EXISTS "${work}")
  message(FATAL_ERROR "${work} exists already")
endif()
file(MAKE_DIRECTORY "${work}")

set(common -G "${GENERATOR}" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=${CXX_COMPILER})
if(C_COMPILER)
  list(APPEND common -DCMAKE_C_COMPILER=${C_COMPILER})
endif()

function(run step)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${step} failed (${rc}), work directory kept: ${work}\n${out}")
  endif()
  message(STATUS "${step}: ok")
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

set(consumer_build "${work}/consumer-build")
if(MODE STREQUAL "install")
  set(prefix "${work}/prefix")
  run("configure lanx" ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${work}/lanx-build" ${common}
      -DLANX_BUILD_TESTS=OFF -DLANX_BUILD_BENCH=OFF -DLANX_BUILD_GUI=ON -DLANX_BUILD_DEMO=OFF
      -DCMAKE_INSTALL_PREFIX=${prefix})
  run("build lanx" ${CMAKE_COMMAND} --build "${work}/lanx-build" --parallel)
  run("install lanx" ${CMAKE_COMMAND} --install "${work}/lanx-build")
  # Nothing of the build tree may be needed from here on.
  file(REMOVE_RECURSE "${work}/lanx-build")

  foreach(file include/lanx/Clanx.h include/lanx/Forms.h include/lanx/Schema.h include/lanx/FltkBackend.h
               lib/cmake/lanx/lanxConfig.cmake lib/cmake/lanx/LanxFindFLTK.cmake)
    if(NOT EXISTS "${prefix}/${file}")
      message(FATAL_ERROR "not installed: ${file}")
    endif()
  endforeach()
  foreach(file ClanxInternal.h ClanxTargets.h LocaleSettings.h FltkViews.h GuiConvert.h)
    if(EXISTS "${prefix}/include/lanx/${file}")
      message(FATAL_ERROR "an internal header was installed: ${file}")
    endif()
  endforeach()
  run("installed lanx-mkdb" "${prefix}/bin/lanx-mkdb" "${work}/mkdb.db" --tables .DB)
  # The design-state tool sets a design-time setting of the consumer's form
  # and keeps it in QDLANX.INI under the form's database name.
  run("installed lanx-design" ${CMAKE_COMMAND} -E env "LANX_PROFILE_DIR=${work}/design"
      "${prefix}/bin/lanx-design" "${CONSUMER_DIR}/Main.lxf" --set LANX1.IniSection=PAKET --show LANX1)
  if(NOT last_output MATCHES "LANX1\\.IniSection = \"PAKET\"")
    message(FATAL_ERROR "lanx-design did not list the setting it made:\n${last_output}")
  endif()
  file(READ "${work}/design/QDLANX.INI" design_ini)
  if(NOT design_ini MATCHES "\\[CONSUMER\\][^[]*IniSection=PAKET")
    message(FATAL_ERROR "lanx-design did not keep the setting in QDLANX.INI:\n${design_ini}")
  endif()

  run("configure consumer" ${CMAKE_COMMAND} -S "${CONSUMER_DIR}" -B "${consumer_build}" ${common}
      -DCMAKE_PREFIX_PATH=${prefix})
elseif(MODE STREQUAL "subdirectory")
  run("configure consumer" ${CMAKE_COMMAND} -S "${CONSUMER_DIR}" -B "${consumer_build}" ${common}
      -DLANX_SOURCE_DIR=${SOURCE_DIR})
else()
  message(FATAL_ERROR "unknown MODE ${MODE}")
endif()
run("build consumer" ${CMAKE_COMMAND} --build "${consumer_build}" --parallel)

foreach(program by_code by_form)
  file(MAKE_DIRECTORY "${work}/run-${program}")
  run("run ${program}" "${consumer_build}/${program}" "${work}/run-${program}")
  # Headless: nothing of FLTK or X11 is linked in.
  execute_process(COMMAND readelf -d "${consumer_build}/${program}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "readelf -d ${program} failed (${rc})")
  endif()
  if(dynamic MATCHES "libfltk|libX11")
    message(FATAL_ERROR "${program} does not use the window backend but links FLTK or X11:\n${dynamic}")
  endif()
endforeach()

file(MAKE_DIRECTORY "${work}/run-by_window")
run("run by_window" bash "${CONSUMER_DIR}/window-check.sh" "${consumer_build}/by_window" "Grüße aus dem Paket"
    "${work}/run-by_window")
message(STATUS "${last_output}")

file(REMOVE_RECURSE "${work}")
