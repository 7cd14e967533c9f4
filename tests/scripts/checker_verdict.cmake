# Judges the runs of a tree check on fixture trees: the exit code and what the check said.

# Judges one case: `verdict` PASS wants exit 0, FAIL another exit; either way `said` must
# hold `text`. A failed case is printed and remembered.
function(skv_judge name rc said verdict text)
    set(ok TRUE)
    if(verdict STREQUAL "PASS" AND NOT rc EQUAL 0)
        set(ok FALSE)
    elseif(verdict STREQUAL "FAIL" AND rc EQUAL 0)
        set(ok FALSE)
    endif()
    string(FIND "${said}" "${text}" at)
    if(at EQUAL -1)
        set(ok FALSE)
    endif()
    if(NOT ok)
        message("FAILED ${name}: expected ${verdict} saying\n  ${text}\ngot exit ${rc}:\n${said}")
        set_property(GLOBAL APPEND PROPERTY skv_failed_cases ${name})
    else()
        message("ok ${name}")
    endif()
endfunction()

# Fails the script, named `script`, when any case failed.
function(skv_judged script)
    get_property(failed GLOBAL PROPERTY skv_failed_cases)
    list(LENGTH failed failures)
    if(failures GREATER 0)
        message(FATAL_ERROR "${script}: ${failures} case(s) failed")
    endif()
endfunction()
