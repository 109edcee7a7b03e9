# Installation and the CMake package "lanx".
#
# Installed: the component library lanx, the platform libraries it links,
# the schema library lanx_schema (the translation tables' script, to create
# a deployment's tables), the window backend platform_gui (when it is built,
# LANX_BUILD_GUI), the database builder lanx-mkdb and the design-state tool
# lanx-design (tools/README.md); the public headers flat under include/lanx/;
# the package files under lib/cmake/lanx/. An application then writes
#
#   find_package(lanx CONFIG REQUIRED)    # COMPONENTS gui: FLTK must be found
#   target_link_libraries(app PRIVATE lanx::lanx)
#   target_link_libraries(app PRIVATE lanx::platform_gui)   # windows, if wanted
#   lanx_embed_forms(app Main.lxf)        # form descriptions, if any
#
# and a parent project that adds this tree with add_subdirectory uses the
# same target names (the aliases below).

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(LANX_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/lanx")

# The libraries of the package, each also known as lanx::<name>.
set(lanx_libraries lanx platform_forms platform_dbctrls platform_db platform_inifiles platform_classes
    platform_sysutils lanx_schema)
if(TARGET platform_gui)
  list(APPEND lanx_libraries platform_gui)
  set(LANX_INSTALL_GUI ON)
else()
  set(LANX_INSTALL_GUI OFF)
endif()

foreach(target IN LISTS lanx_libraries)
  if(NOT TARGET lanx::${target})
    add_library(lanx::${target} ALIAS ${target})
  endif()
endforeach()

if(NOT LANX_INSTALL)
  return()
endif()

target_include_directories(lanx_schema PUBLIC $<INSTALL_INTERFACE:include/lanx>)

# lanx_warnings comes along only because the libraries name it privately;
# installed it is empty.
install(TARGETS ${lanx_libraries} lanx_warnings lanx-mkdb lanx-design
  EXPORT lanxTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Public headers: every header of the platform areas but those that only
# their own sources use, and the component's and the schema's headers.
set(lanx_internal_headers LocaleSettings.h IniText.h FieldFormat.h)
set(lanx_public_headers ${PROJECT_SOURCE_DIR}/component/Clanx.h ${PROJECT_SOURCE_DIR}/db/Schema.h)
foreach(area sysutils classes inifiles db forms)
  file(GLOB area_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/${area}/*.h)
  foreach(header IN LISTS area_headers)
    get_filename_component(name ${header} NAME)
    if(NOT name IN_LIST lanx_internal_headers)
      list(APPEND lanx_public_headers ${header})
    endif()
  endforeach()
endforeach()
# The window backend's one public header (the others include FLTK's).
if(LANX_INSTALL_GUI)
  list(APPEND lanx_public_headers ${PROJECT_SOURCE_DIR}/platform/gui/FltkBackend.h)
endif()
install(FILES ${lanx_public_headers} DESTINATION include/lanx)

install(EXPORT lanxTargets NAMESPACE lanx:: DESTINATION ${LANX_INSTALL_CMAKEDIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/lanxConfig.cmake.in
  ${PROJECT_BINARY_DIR}/lanxConfig.cmake INSTALL_DESTINATION ${LANX_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/lanxConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/lanxConfig.cmake ${PROJECT_BINARY_DIR}/lanxConfigVersion.cmake
  ${PROJECT_SOURCE_DIR}/cmake/LanxForms.cmake ${PROJECT_SOURCE_DIR}/cmake/LanxFindFLTK.cmake
  DESTINATION ${LANX_INSTALL_CMAKEDIR})
