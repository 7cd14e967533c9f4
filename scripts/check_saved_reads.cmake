# Fails when a source outside src/progress reads the saved store with a default of its own.
#
#   cmake -DROOT=<tree with src/> -P scripts/check_saved_reads.cmake
#
# Reads of saved keys go through the key table of src/progress/saved_keys.hpp, which holds
# every default. A call of get_int( or get_string( anywhere else under src/ is a fault, but
# in the store's own code: the interface and the stores that implement it.

cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/source_lines.cmake)

if(NOT ROOT)
    message(FATAL_ERROR "check_saved_reads: pass -DROOT=<tree>")
endif()

# The store's own code: the interface, the memory and SQLite stores and the replay's wrapper.
set(store_code
    src/common/saved_store.hpp
    src/common/memory_store.hpp
    src/common/memory_store.cpp
    src/platform/sqlite_store.hpp
    src/platform/sqlite_store.cpp
    src/session/replay_store.hpp
    src/session/replay_store.cpp)

set(faults 0)
set(checked 0)
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${ROOT}" "${ROOT}/src/*.cpp"
     "${ROOT}/src/*.hpp" "${ROOT}/src/*.c" "${ROOT}/src/*.h")
foreach(file ${files})
    if(file MATCHES "^src/progress/" OR file IN_LIST store_code)
        continue()
    endif()
    math(EXPR checked "${checked} + 1")
    skv_source_lines("${ROOT}/${file}" lines)
    set(number 0)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        if(line MATCHES "^[ \t]*//")
            continue()
        endif()
        if(line MATCHES "(^|[^A-Za-z0-9_])(get_int|get_string)[ \t]*\\(")
            message("${file}:${number}: ${CMAKE_MATCH_2}( reads the saved store with a default "
                    "of its own; read it through the key table (progress/saved_keys.hpp)")
            math(EXPR faults "${faults} + 1")
        endif()
    endforeach()
endforeach()

if(faults GREATER 0)
    message(FATAL_ERROR "check_saved_reads: ${faults} read(s) of the saved store skip the key table")
endif()
message("check_saved_reads: ${checked} files read the saved store only through the key table")
