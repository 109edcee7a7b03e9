# FLTK 1.3 as the window backend platform_gui needs it: the imported target
# lanx::FLTK (the library with its headers), when the header FL/Fl.H and the
# library fltk are found (Debian's libfltk1.3-dev; its own CMake package
# file names the fluid program, which that package does not install).
# Used by the build and by the installed package's config.
if(NOT TARGET lanx::FLTK)
  find_path(LANX_FLTK_INCLUDE_DIR FL/Fl.H)
  find_library(LANX_FLTK_LIBRARY NAMES fltk)
  if(LANX_FLTK_INCLUDE_DIR AND LANX_FLTK_LIBRARY)
    add_library(lanx::FLTK UNKNOWN IMPORTED)
    set_target_properties(lanx::FLTK PROPERTIES
      IMPORTED_LOCATION "${LANX_FLTK_LIBRARY}"
      INTERFACE_INCLUDE_DIRECTORIES "${LANX_FLTK_INCLUDE_DIR}")
  endif()
endif()
