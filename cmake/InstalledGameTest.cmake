# Installs the built game into a fresh folder, moves that folder, and plays level 1 with the autopilot
# from the moved copy; then damages the moved copy's own data to show that this copy is what it reads.
#   cmake -DBUILD_DIR=<build tree> -DWORK_DIR=<scratch folder> -P InstalledGameTest.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK_DIR})
set(installed ${WORK_DIR}/installed)
set(moved ${WORK_DIR}/moved/Ringroll)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${installed}
                OUTPUT_QUIET RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "cmake --install ${BUILD_DIR} failed")
endif()
file(MAKE_DIRECTORY ${WORK_DIR}/moved)
file(RENAME ${installed} ${moved})
foreach(file bin/ringroll share/applications/ringroll.desktop share/icons/hicolor/256x256/apps/ringroll.png
             share/ringroll/assets/scene/game.json share/ringroll/assets/privacy.html
             share/ringroll/Resources/Sound/Coin.wav
             share/ringroll/Resources/Sound/Music.ogg
             share/ringroll/Resources/templates/Buildings.json)
    if(NOT EXISTS ${moved}/${file})
        message(FATAL_ERROR "the installed folder lacks ${file}")
    endif()
endforeach()

# Runs the moved game; sets `out` (stdout and stderr) and `code`.
function(play)
    execute_process(COMMAND ${moved}/bin/ringroll --headless --no-render --autoplay --seed 1
                            --fixed-dt 0.0166667 --prefs-dir ${WORK_DIR}/prefs
                    WORKING_DIRECTORY ${WORK_DIR}
                    OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr RESULT_VARIABLE result)
    set(out "${stdout}${stderr}" PARENT_SCOPE)
    set(code ${result} PARENT_SCOPE)
endfunction()

play()
if(NOT code EQUAL 0 OR NOT out MATCHES "level 1: won")
    message(FATAL_ERROR "the moved game did not win level 1 (exit ${code}):\n${out}")
endif()
message(STATUS "moved game: ${out}")

# A damaged level in the moved copy refuses the start: the game reads its own assets, not the source's.
file(WRITE ${moved}/share/ringroll/assets/levels/Level01.json "{ damaged")
play()
if(code EQUAL 0 OR NOT out MATCHES "assets/levels/Level01.json")
    message(FATAL_ERROR "the moved game did not read its own assets (exit ${code}):\n${out}")
endif()
# With its own data gone the moved copy says what it lacks: it never reads the build tree's.
file(REMOVE_RECURSE ${moved}/share/ringroll/assets)
play()
if(code EQUAL 0 OR NOT out MATCHES "no such")
    message(FATAL_ERROR "the moved game without its assets did not stop (exit ${code}):\n${out}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
