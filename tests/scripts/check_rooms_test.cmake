# Runs scripts/check_rooms.cmake on small trees, one per case, and checks its verdict.
#
#   cmake -DCHECKER=<check_rooms.cmake> -DWORK=<scratch dir> -P check_rooms_test.cmake

cmake_minimum_required(VERSION 3.20)

if(NOT CHECKER OR NOT WORK)
    message(FATAL_ERROR "check_rooms_test: pass -DCHECKER=<script> and -DWORK=<dir>")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/checker_verdict.cmake)

# Three rooms in a line: top -> mid -> base.
set(line_arrows "set(SKV_ROOMS base mid top)\nset(SKV_USES_base)\nset(SKV_USES_mid base)\nset(SKV_USES_top mid)\n")

# A tree whose includes all follow the arrows; the cases plant one fault each on top of it.
function(clean_tree dir)
    file(REMOVE_RECURSE ${dir})
    file(WRITE ${dir}/arrows.cmake "${line_arrows}")
    file(WRITE ${dir}/src/base/clock.hpp "#pragma once\n#include <vector>\n")
    file(WRITE ${dir}/src/mid/mover.hpp
         "#pragma once\n#include \"base/clock.hpp\"\n#include \"mid/mover_parts.hpp\"\n")
    # Lines with ; [ ] and \\ keep the line numbers of the includes after them.
    file(WRITE ${dir}/src/top/race.cpp
         "int a[2] = {1, 2};\nauto f = [] { return 0; };\nconst char* s = \"\\\\\";\n"
         "#include \"base/clock.hpp\"\n#include \"mid/mover.hpp\"\n#include <gtest/gtest.h>\n")
    file(WRITE ${dir}/tests/top/race_test.cpp
         "#include \"support/fixtures.hpp\"\n#include \"top/race.hpp\"\n")
endfunction()

# expect(<case> <file to write or NONE> <content> <arrows or DEFAULT> <PASS|FAIL> <text>)
function(expect name file content arrows verdict text)
    set(dir ${WORK}/${name})
    clean_tree(${dir})
    if(NOT file STREQUAL "NONE")
        file(WRITE ${dir}/${file} "${content}")
    endif()
    if(NOT arrows STREQUAL "DEFAULT")
        file(WRITE ${dir}/arrows.cmake "${arrows}")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${dir} -DARROWS=${dir}/arrows.cmake
                            -P ${CHECKER}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    skv_judge(${name} "${rc}" "${out}${err}" ${verdict} "${text}")
endfunction()

expect(clean NONE "" DEFAULT PASS "4 files include only the rooms they may use")
expect(reach_through_an_arrow src/top/lane.cpp "#include \"base/clock.hpp\"\n" DEFAULT PASS
       "5 files")
expect(upward_include src/mid/speed.cpp "// speed\n#include \"top/race.hpp\"\n" DEFAULT FAIL
       "src/mid/speed.cpp:2: the mid room may not include \"top/race.hpp\" (mid may use: mid, base)")
expect(angle_include src/base/log.hpp "#pragma once\n#  include <mid/mover.hpp>\n" DEFAULT FAIL
       "src/base/log.hpp:2: the base room may not include \"mid/mover.hpp\"")
expect(climbing_out src/base/log.cpp "#include \"../mid/mover.hpp\"\n" DEFAULT FAIL
       "src/base/log.cpp:1: \"../mid/mover.hpp\" climbs out of its room")
expect(wrong_include_after_odd_lines src/top/race.cpp
       "int a[2];\nchar b = ';';\nconst char* c = \"\\\\\";\n\n#include \"nope/x.hpp\"\n#include \"mid/mover.hpp\"\n"
       "set(SKV_ROOMS base mid top nope)\nset(SKV_USES_base)\nset(SKV_USES_mid base)\nset(SKV_USES_top mid)\nset(SKV_USES_nope)\n"
       FAIL "src/top/race.cpp:5: the top room may not include \"nope/x.hpp\"")
expect(test_of_a_lower_room tests/base/clock_test.cpp "#include \"mid/mover.hpp\"\n" DEFAULT FAIL
       "tests/base/clock_test.cpp:1: the base room may not include \"mid/mover.hpp\"")
expect(cycle_in_the_arrows NONE ""
       "set(SKV_ROOMS base mid top)\nset(SKV_USES_base top)\nset(SKV_USES_mid base)\nset(SKV_USES_top mid)\n"
       FAIL "the arrows make a cycle through base")
expect(arrow_to_no_room NONE ""
       "set(SKV_ROOMS base mid top)\nset(SKV_USES_base)\nset(SKV_USES_mid base)\nset(SKV_USES_top middle)\n"
       FAIL "top uses middle, which is not a room")

# Doors: a room's sources reach other rooms only through the headers its doors name.
set(mid_doors "${line_arrows}set(SKV_DOORS_mid base/clock.hpp)\n")
expect(doors_hold_the_room src/mid/speed.cpp
       "#include \"base/clock.hpp\"\n#include \"mid/mover.hpp\"\n#include \"base/timer.hpp\"\n"
       "${mid_doors}" FAIL
       "src/mid/speed.cpp:3: the mid room reaches other rooms only through its doors, not \"base/timer.hpp\" (doors: base/clock.hpp)")
expect(doors_leave_tests_alone tests/mid/speed_test.cpp "#include \"base/timer.hpp\"\n"
       "${mid_doors}" PASS "5 files")
expect(whole_room_doors NONE "" "${line_arrows}set(SKV_DOORS_top base/ mid/)\n" PASS "4 files")
expect(a_room_outside_the_doors NONE "" "${line_arrows}set(SKV_DOORS_top base/)\n" FAIL
       "src/top/race.cpp:5: the top room reaches other rooms only through its doors, not \"mid/mover.hpp\" (doors: base/)")
# The game's own rule: the platform meets the game through the host header alone.
set(host_arrows "set(SKV_ROOMS common ride scenes platform)\nset(SKV_USES_common)\nset(SKV_USES_ride common)\nset(SKV_USES_scenes ride)\nset(SKV_USES_platform scenes)\nset(SKV_DOORS_platform common/ scenes/game_host.hpp)\n")
expect(platform_through_the_host src/platform/sdl_input.cpp
       "#include \"common/world.hpp\"\n#include \"scenes/game_host.hpp\"\n#include \"platform/sdl_input.hpp\"\n"
       "${host_arrows}" PASS "1 files")
expect(platform_past_the_host src/platform/sdl_input.cpp
       "#include \"scenes/game_host.hpp\"\n#include \"ride/bike_dresser.hpp\"\n"
       "${host_arrows}" FAIL
       "src/platform/sdl_input.cpp:2: the platform room reaches other rooms only through its doors, not \"ride/bike_dresser.hpp\" (doors: common/, scenes/game_host.hpp)")
expect(platform_into_another_scene_header src/platform/menu_focus.cpp
       "#include <scenes/scene_catalog.hpp>\n" "${host_arrows}" FAIL
       "src/platform/menu_focus.cpp:1: the platform room reaches other rooms only through its doors, not \"scenes/scene_catalog.hpp\"")

skv_judged(check_rooms_test)
