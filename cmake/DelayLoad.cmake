# A program that may be started from a folder anyone writes to (a one-file
# menu in a downloads folder) must not have the system resolve its imports
# before it runs: the system looks for each library, and for what those
# libraries import in turn, in the program's folder first. Such a program
# imports kernel32 and the C run-time the ordinary way and every other system
# library through a delay-load library made here from the toolchain's own
# import library; the libraries load at their first call, from the system
# folder (app/win/DelayLoadHook.cpp).
#   orb_delay_load(TARGET NAME[:DLL] ...)   NAME as the program links it (user32),
#                                           DLL when the file is not NAME.dll
function(orb_delay_load target)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}-delayload)
  set(made)
  foreach(entry ${ARGN})
    string(REPLACE ":" ";" parts ${entry})
    list(GET parts 0 name)
    list(LENGTH parts count)
    set(dll ${name}.dll)
    if(count GREATER 1)
      list(GET parts 1 dll)
    endif()
    find_library(ORB_IMPORT_LIB_${name} ${name} REQUIRED)
    add_custom_command(OUTPUT ${dir}/lib${name}.a
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/delay_import_lib.py ${ORB_MINGW_TRIPLE}
        ${ORB_IMPORT_LIB_${name}} ${dll} ${dir}/lib${name}.a
      DEPENDS ${CMAKE_SOURCE_DIR}/tools/delay_import_lib.py ${ORB_IMPORT_LIB_${name}})
    list(APPEND made ${dir}/lib${name}.a)
  endforeach()
  add_custom_target(${target}_delay_load DEPENDS ${made})
  add_dependencies(${target} ${target}_delay_load)
  # Found before the toolchain's folder, these stand for the ordinary import
  # libraries wherever the link names them, the compiler's own defaults too.
  target_link_directories(${target} BEFORE PRIVATE ${dir})
endfunction()
