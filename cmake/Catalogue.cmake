# Qt's translation tools, from the host (qt6-l10n-tools), for every build.
find_program(SORVANE_LRELEASE lrelease PATHS /usr/lib/qt6/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_program(SORVANE_LUPDATE lupdate PATHS /usr/lib/qt6/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT SORVANE_LRELEASE OR NOT SORVANE_LUPDATE)
  message(FATAL_ERROR "lrelease and lupdate are missing: apt-get install qt6-l10n-tools")
endif()

# sorvane_catalogue(TARGET CATALOGUE UPDATE FOLDER... [OPTIONS option...]):
# the catalogue's .ts file made by lrelease into a .qm that TARGET carries
# under :/translations, and a target UPDATE that has lupdate keep the .ts
# from the FOLDERs' sources (with its OPTIONS).
function(sorvane_catalogue target ts update)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "" "OPTIONS")
  get_filename_component(name ${ts} NAME_WE)
  set(qm ${CMAKE_CURRENT_BINARY_DIR}/translations/${name}.qm)
  add_custom_command(OUTPUT ${qm}
    COMMAND ${SORVANE_LRELEASE} -silent ${ts} -qm ${qm}
    DEPENDS ${ts}
    VERBATIM)
  qt_add_resources(${target} ${name} PREFIX /translations
    BASE ${CMAKE_CURRENT_BINARY_DIR}/translations FILES ${qm})
  add_custom_target(${update}
    COMMAND ${SORVANE_LUPDATE} -silent -locations none -no-obsolete ${arg_OPTIONS}
            ${arg_UNPARSED_ARGUMENTS} -ts ${ts}
    VERBATIM)
endfunction()
