# Makes one object library per module of cmake/Modules.txt (ringroll_<module>, from every .cpp
# under its folders, so new files need no edit here) and links it PUBLIC to the modules it builds
# on. Object libraries put every object file into each program that links them: components
# register themselves from their own files, and nothing may be dropped.
#
# Sets RINGROLL_MODULES: every library, bottom up. The table's "main" line is main.cpp, the
# ringroll program itself, which links them all.

file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/Modules.txt module_lines REGEX "^[a-z]")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/Modules.txt)
set(RINGROLL_MODULES)
foreach(line IN LISTS module_lines)
    string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
    list(POP_FRONT fields module folders)
    # main is the program itself; folder and pair lines are the game's folder table, not modules.
    if(module MATCHES "^(main|folder|pair)$")
        continue()
    endif()
    string(REPLACE "," ";" folders "${folders}")
    set(sources)
    foreach(folder IN LISTS folders)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
        list(APPEND sources ${found})
    endforeach()
    add_library(ringroll_${module} OBJECT ${sources})
    foreach(base IN LISTS fields)
        target_link_libraries(ringroll_${module} PUBLIC ringroll_${base})
    endforeach()
    list(APPEND RINGROLL_MODULES ringroll_${module})
endforeach()
