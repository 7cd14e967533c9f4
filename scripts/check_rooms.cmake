# Fails when a source includes a room its own room may not use.
#
#   cmake -DROOT=<tree with src/ and tests/> -DARROWS=<file> -P scripts/check_rooms.cmake
#
# The arrows file sets SKV_ROOMS (every room) and SKV_USES_<room> (the rooms it uses
# directly). A room may include itself and every room its arrows reach. Files under
# src/<room>/ and tests/<room>/ are checked; quoted and angle includes whose first directory
# is a room count, and an include that climbs out with ".." is refused everywhere. A room
# with SKV_DOORS_<room> set (headers, or "room/" for a whole room) passes through only those
# doors: its sources under src/<room>/ include no other header of another room.

cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/source_lines.cmake)

if(NOT ROOT OR NOT ARROWS)
    message(FATAL_ERROR "check_rooms: pass -DROOT=<tree> and -DARROWS=<file>")
endif()
include("${ARROWS}")

# The rooms a room reaches along its arrows, itself included; a cycle is refused.
function(skv_reach room out)
    set(reached ${room})
    set(todo ${SKV_USES_${room}})
    while(todo)
        list(POP_FRONT todo next)
        if(next STREQUAL room)
            message(FATAL_ERROR "check_rooms: the arrows make a cycle through ${room}")
        endif()
        if(NOT next IN_LIST SKV_ROOMS)
            message(FATAL_ERROR "check_rooms: ${room} uses ${next}, which is not a room")
        endif()
        if(NOT next IN_LIST reached)
            list(APPEND reached ${next})
            list(APPEND todo ${SKV_USES_${next}})
        endif()
    endwhile()
    set(${out} ${reached} PARENT_SCOPE)
endfunction()

set(faults 0)
set(checked 0)
# True when a source of `room` may include `target` (a header of the room `used`) by its doors.
function(skv_through_doors room used target out)
    set(${out} TRUE PARENT_SCOPE)
    if(NOT DEFINED SKV_DOORS_${room} OR used STREQUAL room)
        return()
    endif()
    if("${used}/" IN_LIST SKV_DOORS_${room} OR target IN_LIST SKV_DOORS_${room})
        return()
    endif()
    set(${out} FALSE PARENT_SCOPE)
endfunction()

foreach(room ${SKV_ROOMS})
    skv_reach(${room} allowed)
    list(JOIN allowed ", " allowed_text)
    list(JOIN SKV_DOORS_${room} ", " doors_text)
    foreach(top src tests)
        file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${ROOT}"
             "${ROOT}/${top}/${room}/*.cpp" "${ROOT}/${top}/${room}/*.hpp"
             "${ROOT}/${top}/${room}/*.c" "${ROOT}/${top}/${room}/*.h")
        foreach(file ${files})
            math(EXPR checked "${checked} + 1")
            skv_source_lines("${ROOT}/${file}" lines)
            set(number 0)
            foreach(line IN LISTS lines)
                math(EXPR number "${number} + 1")
                if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^\">]*)[\">]")
                    continue()
                endif()
                set(target "${CMAKE_MATCH_1}")
                if(target MATCHES "(^|/)\\.\\.(/|$)")
                    message("${file}:${number}: \"${target}\" climbs out of its room; "
                            "include rooms by their name (${room} may use: ${allowed_text})")
                    math(EXPR faults "${faults} + 1")
                elseif(target MATCHES "^([^/]+)/")
                    set(used "${CMAKE_MATCH_1}")
                    if(used IN_LIST SKV_ROOMS AND NOT used IN_LIST allowed)
                        message("${file}:${number}: the ${room} room may not include "
                                "\"${target}\" (${room} may use: ${allowed_text})")
                        math(EXPR faults "${faults} + 1")
                    elseif(used IN_LIST SKV_ROOMS AND top STREQUAL "src")
                        skv_through_doors(${room} ${used} "${target}" through)
                        if(NOT through)
                            message("${file}:${number}: the ${room} room reaches other rooms "
                                    "only through its doors, not \"${target}\" (doors: "
                                    "${doors_text})")
                            math(EXPR faults "${faults} + 1")
                        endif()
                    endif()
                endif()
            endforeach()
        endforeach()
    endforeach()
endforeach()

if(faults GREATER 0)
    message(FATAL_ERROR "check_rooms: ${faults} include(s) cross the rooms' arrows")
endif()
message("check_rooms: ${checked} files include only the rooms they may use")
