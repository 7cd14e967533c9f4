# Runs scripts/check_operations.cmake on small trees, one per case, and checks its verdict.
#
#   cmake -DCHECKER=<check_operations.cmake> -DWORK=<scratch dir> -P check_operations_test.cmake

cmake_minimum_required(VERSION 3.20)

if(NOT CHECKER OR NOT WORK)
    message(FATAL_ERROR "check_operations_test: pass -DCHECKER=<script> and -DWORK=<dir>")
endif()

set(names_hpp "src/progress/operation_names.hpp")
set(clean_names
    "#pragma once\nnamespace skv::ops {\ninline constexpr std::string_view swap_left = \"swap_left\";\ninline constexpr std::string_view very_long_name_of_an_operation =\n    \"very_long_name_of_an_operation\";\n}\n")
set(clean_table
    "OpTable Lanes::ops() const {\n    static constexpr OpEntry table[] = {\n        op<&Lanes::swap_left>(ops::swap_left),\n        op<&Lanes::very_long_name_of_an_operation>(\n            ops::very_long_name_of_an_operation)};\n    return table;\n}\n")

# A tree whose every send has a receiver; the cases plant one fault each on top of it.
function(clean_tree dir)
    file(REMOVE_RECURSE ${dir})
    file(WRITE ${dir}/${names_hpp} "${clean_names}")
    file(WRITE ${dir}/src/ride/lanes.cpp "${clean_table}")
    file(WRITE ${dir}/src/session/player.cpp
         "void press(GameObject& o) { o.send_message(ops::swap_left); }\n")
    file(WRITE ${dir}/content/ui/race_hud.toml
         "[[element]]\nbutton = { on_click = [{ object = \"Lanes\", operation = \"swap_left\" }] }\n")
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/checker_verdict.cmake)

# expect(<case> <file to write or NONE> <content> <PASS|FAIL> <text> [<file> <content>])
function(expect name file content verdict text)
    set(dir ${WORK}/${name})
    clean_tree(${dir})
    if(NOT file STREQUAL "NONE")
        file(WRITE ${dir}/${file} "${content}")
    endif()
    if(ARGC GREATER 5)
        file(WRITE ${dir}/${ARGV5} "${ARGV6}")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${dir} -P ${CHECKER}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    skv_judge(${name} "${rc}" "${out}${err}" ${verdict} "${text}")
endfunction()

expect(clean NONE "" PASS "2 sends, each declared by one of 2 operations")
# The table's entry renamed to a new constant; the code and the layout still send the old name.
string(REPLACE "(ops::swap_left)" "(ops::swap_lane_left)" renamed_table "${clean_table}")
string(REPLACE "}\n" "inline constexpr std::string_view swap_lane_left = \"swap_lane_left\";\n}\n"
       renamed_names "${clean_names}")
expect(renamed_in_the_table_only src/ride/lanes.cpp "${renamed_table}" FAIL
       "src/session/player.cpp: sends \"swap_left\", which no operation table declares"
       ${names_hpp} "${renamed_names}")
# The constant's text changed: the layout's button still names the old operation.
string(REPLACE "= \"swap_left\"" "= \"swap_lane_left\"" retexted_names "${clean_names}")
expect(constant_holds_another_name ${names_hpp} "${retexted_names}" FAIL
       "content/ui/race_hud.toml: sends \"swap_left\", which no operation table declares")
expect(constant_spelled_otherwise ${names_hpp} "${retexted_names}" FAIL
       "the constant swap_left holds \"swap_lane_left\"")
expect(constant_without_a_table ${names_hpp} "${renamed_names}" FAIL
       "no operation table declares swap_lane_left")
string(REPLACE "(ops::swap_left)" "(\"swap_left\")" literal_table "${clean_table}")
expect(table_entry_by_literal src/ride/lanes.cpp "${literal_table}" FAIL
       "src/ride/lanes.cpp: a table entry names its operation with \"swap_left\"")
# An overloaded method is picked with a cast; the name still follows the entry's template.
set(cast_table
    "OpTable Lanes::ops() const {\n    static constexpr OpEntry table[] = {\n        op<static_cast<void (Lanes::*)()>(\n            &Lanes::swap_left)>(\"swap_left\"),\n        op<&Lanes::very_long_name_of_an_operation>(ops::very_long_name_of_an_operation)};\n    return table;\n}\n")
expect(cast_entry_by_literal src/ride/lanes.cpp "${cast_table}" FAIL
       "a table entry names its operation with \"swap_left\"")
string(REPLACE "(ops::swap_left)" "(kSwapLeft)" unread_table "${clean_table}")
expect(entry_named_otherwise src/ride/lanes.cpp "${unread_table}" FAIL
       "2 table entries, 1 of them named by a constant")
expect(unknown_button_operation content/ui/pause.toml
       "button = { on_click = [{ object = \"Canvas handler\", operation = \"pause\" }] }\n" FAIL
       "content/ui/pause.toml: sends \"pause\", which no operation table declares")

skv_judged(check_operations_test)
