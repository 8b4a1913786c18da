# The browser build's libraries, made by scripts/web/setup.sh into RINGROLL_WEB_DEPS: SDL2, SDL2_mixer,
# Ogg Vorbis, Bullet, fmt and spdlog built for WebAssembly, the header-only libraries linked from Debian's packages, and the
# <coroutine> header emscripten's libc++ lacks. They get the same target names as the native
# packages' so that the modules link the same way on both.
set(RINGROLL_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps" CACHE PATH "Libraries built for the web")
set(web_prefix ${RINGROLL_WEB_DEPS}/prefix)
foreach(stamp libsdl2 libsdl2-mixer libogg libvorbis fmtlib spdlog bullet)
    if(NOT EXISTS ${web_prefix}/${stamp}.stamp)
        message(FATAL_ERROR "ringroll web: ${stamp} is not built in ${RINGROLL_WEB_DEPS}; run scripts/web/setup.sh")
    endif()
endforeach()

function(ringroll_web_library name)
    cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS;DEFINES" ${ARGN})
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    target_include_directories(${name} SYSTEM INTERFACE ${ARG_INCLUDES})
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
    target_compile_definitions(${name} INTERFACE ${ARG_DEFINES})
endfunction()

# The headers the sources include as <SDL.h> and as <SDL2/SDL_...h>.
ringroll_web_library(SDL2::SDL2 INCLUDES ${web_prefix}/include/SDL2 ${web_prefix}/include
                     LIBS ${web_prefix}/lib/libSDL2.a)
# By its full path: emcc would turn -lSDL2_mixer into its own port, which downloads.
ringroll_web_library(PkgConfig::SDL2_MIXER INCLUDES ${web_prefix}/include/SDL2
                     LIBS ${web_prefix}/lib/libSDL2_mixer.a SDL2::SDL2)
# The game reads the music's length with vorbisfile (SDL_mixer decodes it with stb_vorbis).
ringroll_web_library(PkgConfig::VORBISFILE INCLUDES ${web_prefix}/include
                     LIBS ${web_prefix}/lib/libvorbisfile.a ${web_prefix}/lib/libvorbis.a ${web_prefix}/lib/libogg.a)
ringroll_web_library(PkgConfig::GLESV2)
ringroll_web_library(PkgConfig::BULLET INCLUDES ${web_prefix}/include/bullet
                     LIBS ${web_prefix}/lib/libBulletDynamics.a ${web_prefix}/lib/libBulletCollision.a
                          ${web_prefix}/lib/libLinearMath.a)
ringroll_web_library(glm::glm INCLUDES ${RINGROLL_WEB_DEPS}/include)
ringroll_web_library(nlohmann_json::nlohmann_json INCLUDES ${RINGROLL_WEB_DEPS}/include)
ringroll_web_library(spdlog::spdlog INCLUDES ${web_prefix}/include
                     LIBS ${web_prefix}/lib/libspdlog.a ${web_prefix}/lib/libfmt.a
                     DEFINES SPDLOG_COMPILED_LIB SPDLOG_FMT_EXTERNAL)
ringroll_web_library(Threads::Threads)
# Before libc++'s own folder, so that <coroutine> resolves to the shim.
include_directories(BEFORE SYSTEM ${RINGROLL_WEB_DEPS}/shim)
include_directories(SYSTEM ${RINGROLL_WEB_DEPS}/include)
# The game's data is packaged into the page's file system at these places (see WebPage.cmake).
set(RINGROLL_ASSETS_DIR /assets)
set(RINGROLL_RESOURCES_BUILD_DIR /Resources)
# The libraries' code throws and catches C++ exceptions (JSON parsing, bad data).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
