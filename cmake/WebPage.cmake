# The browser build of the game: index.html (web/shell.html), index.js, index.wasm and index.data,
# with manifest.webmanifest, icon-192.png, icon-512.png and the service worker sw.js,
# the game's files packed for the page's file system: the designer data, the font, and the
# resources a native build generated (sounds, scenery, skin pictures), since the generators are
# native programs. GameFolders finds assets/ and Resources/ beside the program, at / in the page.
# The code is optimised for size: it is most of the download.
set(RINGROLL_NATIVE_BUILD "${CMAKE_SOURCE_DIR}/build/relwithtests" CACHE PATH
    "A native build: its generated resources go into the page, its game is the browser test's reference")
set(RINGROLL_NATIVE_RESOURCES ${RINGROLL_NATIVE_BUILD}/Resources)
if(NOT EXISTS ${RINGROLL_NATIVE_RESOURCES}/Sound/Music.ogg)
    message(FATAL_ERROR "ringroll web: no generated resources in ${RINGROLL_NATIVE_RESOURCES}; "
                        "build them natively first (scripts/web/build.sh does)")
endif()
if(NOT EXISTS ${RINGROLL_NATIVE_BUILD}/gen_icon)
    message(FATAL_ERROR "ringroll web: no icon tool in ${RINGROLL_NATIVE_BUILD}; "
                        "build gen_icon natively first (scripts/web/build.sh does)")
endif()
set(web_font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
find_program(RINGROLL_NODE node REQUIRED)

set_target_properties(ringroll PROPERTIES OUTPUT_NAME index SUFFIX .html)
target_link_options(ringroll PRIVATE -Oz
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sENVIRONMENT=web -sEXIT_RUNTIME=0
    # SDL's audio resumes the browser's audio context on the first tap (browsers keep it
    # suspended until the page is touched); Debian's emscripten does not pull these in itself. The
    # list is read from a file: its names start with a $, which the build's shell would expand.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.json
    # The page and its test call the game's exported functions (PageInspector) through ccall.
    "-sEXPORTED_RUNTIME_METHODS=['ccall']"
    -sMINIFY_HTML=0 -lidbfs.js
    # SHELL: keeps each flag with its value (CMake drops repeated options otherwise).
    "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/lifecycle.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${RINGROLL_NATIVE_RESOURCES}@/Resources"
    "SHELL:--preload-file ${web_font}@${web_font}")
# The page is made again when any file packed into it changes.
file(GLOB_RECURSE web_packed CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/* ${RINGROLL_NATIVE_RESOURCES}/*)
set_property(TARGET ringroll APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/shell.html
             ${CMAKE_SOURCE_DIR}/web/pre.js ${CMAKE_SOURCE_DIR}/web/lifecycle.js
             ${CMAKE_SOURCE_DIR}/web/library-funcs.json ${web_packed})

# The page as an installable app: its manifest, the icons the native build's icon tool paints, and
# the service worker that keeps the build for offline play, sealed with the hashes of all of them
# (web/seal.mjs, which also writes the compressed copies the server sends).
set(web_icon_tool ${RINGROLL_NATIVE_BUILD}/gen_icon)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/sw.js
                   COMMAND ${web_icon_tool} ${CMAKE_BINARY_DIR}/icon-192.png 192
                   COMMAND ${web_icon_tool} ${CMAKE_BINARY_DIR}/icon-512.png 512
                   COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest ${CMAKE_BINARY_DIR}
                   COMMAND ${RINGROLL_NODE} ${CMAKE_SOURCE_DIR}/web/seal.mjs ${CMAKE_BINARY_DIR}
                   DEPENDS ringroll ${web_icon_tool} ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest
                           ${CMAKE_SOURCE_DIR}/web/service-worker.js ${CMAKE_SOURCE_DIR}/web/seal.mjs
                   COMMENT "Sealing the page for offline play"
                   VERBATIM)
add_custom_target(web_seal ALL DEPENDS ${CMAKE_BINARY_DIR}/sw.js)

# The privacy policy that the settings' link opens sits beside the game's page, as a page of its own.
add_custom_command(TARGET ringroll POST_BUILD
                   COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/assets/privacy.html
                           $<TARGET_FILE_DIR:ringroll>/privacy.html
                   VERBATIM)

# The page played in headless Chromium (web/test/browser.test.mjs), labelled web: `ctest --preset web`.
enable_testing()
add_test(NAME BrowserPlaysTheGame
         COMMAND ${RINGROLL_NODE} ${CMAKE_SOURCE_DIR}/web/test/browser.test.mjs ${CMAKE_BINARY_DIR}
                 ${RINGROLL_NATIVE_BUILD}/ringroll)
set_tests_properties(BrowserPlaysTheGame PROPERTIES LABELS web TIMEOUT 900)

# Most of a file's compile time is spent in the standard library's and the libraries' headers: each
# module parses them once.
foreach(module ${RINGROLL_MODULES})
    target_precompile_headers(${module} PRIVATE <algorithm> <filesystem> <functional> <map> <memory>
                              <optional> <string> <string_view> <unordered_map> <vector>
                              <glm/glm.hpp> <nlohmann/json.hpp> <spdlog/spdlog.h>)
endforeach()
