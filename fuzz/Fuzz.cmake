# ---- Fuzzing -----------------------------------------------------------------------------------------
# libFuzzer programs for the game's readers of outside data (fuzz/FuzzEntries.h), built by the "fuzz"
# preset with clang, AddressSanitizer and UndefinedBehaviorSanitizer. Each runs for a bounded time as a
# CTest test labelled "fuzz" (`ctest --preset fuzz`), from a corpus in the build tree seeded with the
# shipped data; what it finds lands in <build>/fuzz-findings/<target>/. Inputs that once failed are
# kept under tests/fuzz/<target>/, and the normal suite replays them (FuzzReplayTest).
if(NOT RINGROLL_TESTS AND NOT RINGROLL_FUZZ)
    return()
endif()
# An object library, as the modules are, so that every self-registering file is in each program.
add_library(ringroll_fuzz_entries OBJECT fuzz/FuzzEntries.cpp fuzz/ScratchFolder.cpp fuzz/PrefsFileFuzz.cpp
                                         fuzz/PlayerDataFuzz.cpp fuzz/StoreDatasetFuzz.cpp fuzz/TemplateFuzz.cpp fuzz/InputScriptFuzz.cpp
                                         fuzz/ReplayFileFuzz.cpp)
target_include_directories(ringroll_fuzz_entries PUBLIC fuzz PRIVATE tests)
target_link_libraries(ringroll_fuzz_entries PUBLIC ${RINGROLL_LIBS})
add_dependencies(ringroll_fuzz_entries sounds buildings)

if(TARGET ringroll_tests)
    target_link_libraries(ringroll_tests PRIVATE ringroll_fuzz_entries)
endif()
if(NOT RINGROLL_FUZZ)
    return()
endif()

set(RINGROLL_FUZZ_SECONDS 60 CACHE STRING "Seconds each fuzz test runs")
enable_testing()

# <target> <entry function> <seed folders...>
set(RINGROLL_FUZZ_TARGETS
    "prefs_file|PrefsFile|fuzz/seeds/prefs_file"
    "player_data|PlayerDataText|fuzz/seeds/player_data"
    "store_dataset|StoreDatasetText|fuzz/seeds/store_dataset"
    "template|TemplateFile|assets/templates,assets/Resources"
    "level|LevelFile|assets/levels"
    "input_script|InputScript|fuzz/seeds/input_script"
    "replay_file|ReplayFileText|fuzz/seeds/replay_file")

foreach(row ${RINGROLL_FUZZ_TARGETS})
    string(REPLACE "|" ";" row "${row}")
    list(GET row 0 target)
    list(GET row 1 entry)
    list(GET row 2 seeds)
    string(REPLACE "," ";" seeds "${seeds}")
    list(TRANSFORM seeds PREPEND ${CMAKE_SOURCE_DIR}/)

    add_executable(fuzz_${target} fuzz/FuzzMain.cpp)
    target_compile_definitions(fuzz_${target} PRIVATE RINGROLL_FUZZ_TARGET=${entry})
    target_link_libraries(fuzz_${target} PRIVATE ringroll_fuzz_entries ${RINGROLL_LIBS})
    target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer)

    set(corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/${target})
    set(findings ${CMAKE_BINARY_DIR}/fuzz-findings/${target})
    file(MAKE_DIRECTORY ${corpus} ${findings})
    add_test(NAME fuzz_${target}
             COMMAND fuzz_${target} -max_total_time=${RINGROLL_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048
                     -print_final_stats=1 -artifact_prefix=${findings}/ ${corpus} ${seeds})
    set_tests_properties(fuzz_${target} PROPERTIES LABELS fuzz TIMEOUT 600
                         # The entries write each input to a file; in memory that stays quick.
                         ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp;TMPDIR=/dev/shm")
endforeach()
