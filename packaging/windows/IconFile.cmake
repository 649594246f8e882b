# windows_icon_file(OUTPUT): OUTPUT, the program's .ico, drawn at build time
# by the icon drawer (icon-tool/) for the program file's icon resource. Call
# it in the folder of the target that uses OUTPUT.
include(ExternalProject)

function(windows_icon_file output)
  if(CMAKE_CROSSCOMPILING)
    # What a cross-build makes does not run here: the drawer is built a second
    # time, configured afresh without the cross toolchain, with the build
    # machine's own compiler and Qt. Always built, so that a change of the
    # painter reaches it.
    set(tool_dir ${CMAKE_CURRENT_BINARY_DIR}/icon-tool)
    set(tool ${tool_dir}/sorvane-ico${CMAKE_HOST_EXECUTABLE_SUFFIX})
    ExternalProject_Add(icon-tool
      SOURCE_DIR ${PROJECT_SOURCE_DIR}/packaging/windows/icon-tool
      BINARY_DIR ${tool_dir}
      CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DSORVANE_SOURCE_DIR=${PROJECT_SOURCE_DIR}
      INSTALL_COMMAND ""
      BUILD_ALWAYS ON
      BUILD_BYPRODUCTS ${tool})
    set(depends icon-tool ${tool})
  else()
    add_executable(sorvane-ico ${PROJECT_SOURCE_DIR}/packaging/windows/icon-tool/sorvane-ico.cpp)
    target_link_libraries(sorvane-ico PRIVATE icon)
    set(tool sorvane-ico)
    # It runs from the program's folder, beside the Qt DLLs copied there.
    set(depends sorvane-ico windows-runtime)
  endif()
  add_custom_command(OUTPUT ${output}
    COMMAND ${tool} ${output}
    DEPENDS ${depends}
    COMMENT "Drawing the program file's icon"
    VERBATIM)
endfunction()
