# Runs scripts/check_saved_reads.cmake on small trees, one per case, and checks its verdict.
#
#   cmake -DCHECKER=<check_saved_reads.cmake> -DWORK=<scratch dir> -P check_saved_reads_test.cmake

cmake_minimum_required(VERSION 3.20)

if(NOT CHECKER OR NOT WORK)
    message(FATAL_ERROR "check_saved_reads_test: pass -DCHECKER=<script> and -DWORK=<dir>")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/checker_verdict.cmake)

# A tree whose reads all go through the table; the cases plant one fault each on top of it.
function(clean_tree dir)
    file(REMOVE_RECURSE ${dir})
    file(WRITE ${dir}/src/progress/saved_keys.hpp
         "#pragma once\ninline int read_int(const S& s, K k) { return s.get_int(k, 0); }\n")
    file(WRITE ${dir}/src/common/memory_store.cpp
         "int MemoryStore::get_int(std::string_view key, int fallback) const { return 0; }\n")
    file(WRITE ${dir}/src/session/replay_store.cpp
         "int a = inner_.get_int(key, 0);\nstd::string b = inner_.get_string(key, \"\");\n")
    # Lines with ; [ ] and \\ keep the line numbers of the lines after them.
    file(WRITE ${dir}/src/ride/lanes.cpp
         "int a[2] = {1, 2};\nauto f = [] { return 0; };\nconst char* s = \"\\\\\";\n"
         "int n = keys::read_int(store, keys::Score);\n// get_int( in a comment is no read\n"
         "int budget_int(int x);\n")
endfunction()

# expect(<case> <file to write or NONE> <content> <PASS|FAIL> <text>)
function(expect name file content verdict text)
    set(dir ${WORK}/${name})
    clean_tree(${dir})
    if(NOT file STREQUAL "NONE")
        file(WRITE ${dir}/${file} "${content}")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${dir} -P ${CHECKER}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    skv_judge(${name} "${rc}" "${out}${err}" ${verdict} "${text}")
endfunction()

expect(clean NONE "" PASS "1 files read the saved store only through the key table")
expect(typed_int src/menus/level_pick.cpp
       "int x[1] = {0};\nbool open = store.get_int(keys::level_unlocked(n), 0) != 0;\n" FAIL
       "src/menus/level_pick.cpp:2: get_int( reads the saved store")
expect(typed_string src/race_flow/deals.hpp
       "#pragma once\nauto d = world().store().get_string(\"Daily_Deals\", \"null\");\n" FAIL
       "src/race_flow/deals.hpp:2: get_string( reads the saved store")
expect(through_a_pointer src/bot/bot.cpp "int h = store->get_int (\"Health\", 6);\n" FAIL
       "src/bot/bot.cpp:1: get_int(")
expect(store_code_elsewhere src/scenes/memory_store.cpp
       "int MemoryStore::get_int(std::string_view key, int fallback) const { return 0; }\n" FAIL
       "src/scenes/memory_store.cpp:1: get_int(")

skv_judged(check_saved_reads_test)
