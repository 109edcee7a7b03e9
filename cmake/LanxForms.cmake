# lanx_embed_forms(<target> <description files...>)
#
# Compiles each form description into <target> as text, so that the program
# needs no file at run time. The description of "Unit1.lxf" is registered
# under the name "Unit1" and read with lanx::FormResource("Unit1").
#
# For an executable the generated sources are compiled into it; for a
# library they are compiled once and their objects handed on to the programs
# that link it (a registration in an unused object of a static library would
# be dropped by the linker).
#
# Run as a script (cmake -P) this file writes one generated source.

if(CMAKE_SCRIPT_MODE_FILE)
  # -DLANX_FORM_IN=<description> -DLANX_FORM_OUT=<source> -DLANX_FORM_NAME=<name>
  file(READ "${LANX_FORM_IN}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR byte_count "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],)"
         "\\1\n    " bytes "${bytes}")
  file(WRITE "${LANX_FORM_OUT}.tmp"
"// Generated from ${LANX_FORM_IN}; do not edit.
#include <string_view>

#include \"Forms.h\"

namespace {

const unsigned char data[] = {
    ${bytes}0x00};

[[maybe_unused]] const bool registered = lanx::RegisterFormResource(
    \"${LANX_FORM_NAME}\", std::string_view(reinterpret_cast<const char*>(data), ${byte_count}));

}  // namespace
")
  file(COPY_FILE "${LANX_FORM_OUT}.tmp" "${LANX_FORM_OUT}" ONLY_IF_DIFFERENT)
  file(REMOVE "${LANX_FORM_OUT}.tmp")
  return()
endif()

set(LANX_FORMS_SCRIPT "${CMAKE_CURRENT_LIST_FILE}" CACHE INTERNAL "")

function(lanx_embed_forms target)
  set(sources)
  foreach(file IN LISTS ARGN)
    get_filename_component(path "${file}" ABSOLUTE)
    get_filename_component(name "${file}" NAME_WE)
    set(out "${CMAKE_CURRENT_BINARY_DIR}/lanx_forms/${target}_${name}.cpp")
    add_custom_command(
      OUTPUT "${out}"
      COMMAND ${CMAKE_COMMAND} -DLANX_FORM_IN=${path} -DLANX_FORM_OUT=${out} -DLANX_FORM_NAME=${name}
              -P "${LANX_FORMS_SCRIPT}"
      DEPENDS "${path}" "${LANX_FORMS_SCRIPT}"
      COMMENT "Embedding form description ${name}"
      VERBATIM)
    list(APPEND sources "${out}")
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_sources(${target} PRIVATE ${sources})
  else()
    # Built here, linked into every program that links the library.
    add_library(${target}_forms OBJECT ${sources})
    target_link_libraries(${target}_forms PRIVATE lanx::platform_forms)
    target_sources(${target} INTERFACE $<TARGET_OBJECTS:${target}_forms>)
    target_link_libraries(${target} INTERFACE lanx::platform_forms)
  endif()
endfunction()
