# windows_icon_file(OUTPUT): OUTPUT, the program's .ico, drawn at build time
# by the icon drawer built for the build machine (icon-tool/), for the
# program file's icon resource. Call it in the folder of the target that
# uses OUTPUT.
include(ExternalProject)

function(windows_icon_file output)
  set(tool_dir ${CMAKE_CURRENT_BINARY_DIR}/icon-tool)
  set(tool ${tool_dir}/sorvane-ico${CMAKE_HOST_EXECUTABLE_SUFFIX})
  # Configured afresh, without the cross toolchain: the build machine's own
  # compiler and Qt. Always built, so that a change of the painter reaches it.
  ExternalProject_Add(icon-tool
    SOURCE_DIR ${PROJECT_SOURCE_DIR}/packaging/windows/icon-tool
    BINARY_DIR ${tool_dir}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DSORVANE_SOURCE_DIR=${PROJECT_SOURCE_DIR}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${tool})
  add_custom_command(OUTPUT ${output}
    COMMAND ${tool} ${output}
    DEPENDS icon-tool ${tool}
    COMMENT "Drawing the program file's icon"
    VERBATIM)
endfunction()
