# quorvel_embed_files(OUTPUT file.cpp FUNCTION ns::name HEADER "area/header.h" FILES ...)
# Generates a source that defines `std::span<const EmbeddedFile> ns::name()`, declared in
# HEADER (which includes "l10n/embedded_file.h"), holding every file's bytes named by its file
# name; ns must lie within namespace quorvel. The source is regenerated when a file, the list
# or the generator changes; callers glob their files with CONFIGURE_DEPENDS so that added and
# removed files are picked up too.
include_guard(GLOBAL)

function(quorvel_embed_files)
  cmake_parse_arguments(ARG "" "OUTPUT;FUNCTION;HEADER" "FILES" ${ARGN})
  if(NOT ARG_OUTPUT OR NOT ARG_FUNCTION OR NOT ARG_HEADER)
    message(FATAL_ERROR "quorvel_embed_files needs OUTPUT, FUNCTION and HEADER")
  endif()
  set(generator ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/embed_files_generate.cmake)
  set(list_file ${ARG_OUTPUT}.files)
  set(content "")
  foreach(file ${ARG_FILES})
    string(APPEND content "${file}\n")
  endforeach()
  # Rewritten only when the list changes, so an unchanged list does not force regeneration.
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${content}" @ONLY)
  add_custom_command(
    OUTPUT ${ARG_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -DLIST_FILE=${list_file} -DOUTPUT=${ARG_OUTPUT} -DFUNCTION=${ARG_FUNCTION}
            -DHEADER=${ARG_HEADER}
            -P ${generator}
    DEPENDS ${ARG_FILES} ${list_file} ${generator}
    COMMENT "Embedding data files into ${ARG_OUTPUT}"
    VERBATIM)
endfunction()
