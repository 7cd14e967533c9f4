# Fails when an operation name is sent that no operation table declares.
#
#   cmake -DROOT=<tree with src/ and content/> -P scripts/check_operations.cmake
#
# The names live in src/progress/operation_names.hpp, one constant per operation, spelled as
# its operation. A table entry names its operation with a constant: op<&C::m>(ops::name).
# Every constant named outside a table entry in src/ is a name the code sends; every
# `operation = "..."` in content/ui/*.toml is a name a button sends. Each must be declared by
# some table entry in src/.

cmake_minimum_required(VERSION 3.20)

if(NOT ROOT)
    message(FATAL_ERROR "check_operations: pass -DROOT=<tree>")
endif()

get_filename_component(ROOT "${ROOT}" ABSOLUTE)
set(faults 0)
set(header "src/progress/operation_names.hpp")
if(NOT EXISTS "${ROOT}/${header}")
    message(FATAL_ERROR "check_operations: ${header} is missing")
endif()

# The constants, each spelled as the name it holds.
file(READ "${ROOT}/${header}" text)
set(const_re "inline[ \t\r\n]+constexpr[ \t\r\n]+std::string_view[ \t\r\n]+([A-Za-z0-9_]+)[ \t\r\n]*=[ \t\r\n]*\"([^\"]*)\"")
string(REGEX MATCHALL "${const_re}" entries "${text}")
set(constants)
foreach(entry IN LISTS entries)
    string(REGEX MATCH "${const_re}" _ "${entry}")
    if(NOT CMAKE_MATCH_1 STREQUAL CMAKE_MATCH_2)
        message("${header}: the constant ${CMAKE_MATCH_1} holds \"${CMAKE_MATCH_2}\"; "
                "a constant is spelled as its operation")
        math(EXPR faults "${faults} + 1")
    endif()
    list(APPEND constants "${CMAKE_MATCH_1}")
    set(value_of_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
endforeach()

# Table entries declare; every other use of a constant sends. A table is the initialiser of
# an OpEntry array; an entry ends with its name in parentheses: op<...>(ops::name).
set(table_re "OpEntry[ \t]+[A-Za-z0-9_]+[ \t]*=[ \t]*{[^;]*}")
set(name_re ">\\([ \t\r\n]*(ops::[A-Za-z0-9_]+|\"[^\"]*\"|[^)]*)[ \t\r\n]*\\)")
file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE "${ROOT}" "${ROOT}/src/*.cpp"
     "${ROOT}/src/*.hpp")
list(REMOVE_ITEM sources "${header}" "src/common/operations.hpp")
set(declared)
set(declared_constants)
set(sent)
foreach(file IN LISTS sources)
    file(READ "${ROOT}/${file}" text)
    # Characters that CMake lists treat specially go; the tables hold no ';'.
    string(REGEX REPLACE "[][\\]" " " text "${text}")
    string(REGEX MATCHALL "${table_re}" tables "${text}")
    foreach(table IN LISTS tables)
        string(REGEX MATCHALL "op<" starts "${table}")
        list(LENGTH starts entry_count)
        # An entry's name follows the op<...> that closes its template arguments.
        string(REGEX MATCHALL "${name_re}" names "${table}")
        set(read 0)
        foreach(found IN LISTS names)
            string(REGEX MATCH "${name_re}" _ "${found}")
            string(STRIP "${CMAKE_MATCH_1}" name)
            if(name MATCHES "^ops::([A-Za-z0-9_]+)$")
                math(EXPR read "${read} + 1")
                list(APPEND declared_constants "${CMAKE_MATCH_1}")
                if(DEFINED value_of_${CMAKE_MATCH_1})
                    list(APPEND declared "${value_of_${CMAKE_MATCH_1}}")
                endif()
            elseif(name MATCHES "^\"")
                math(EXPR read "${read} + 1")
                message("${file}: a table entry names its operation with ${name}; "
                        "name it with its constant from ${header}")
                math(EXPR faults "${faults} + 1")
            endif()
        endforeach()
        if(NOT read EQUAL entry_count)
            message("${file}: ${entry_count} table entries, ${read} of them named by a constant "
                    "or a text the check can read")
            math(EXPR faults "${faults} + 1")
        endif()
    endforeach()
    string(REGEX REPLACE "${table_re}" "" rest "${text}")
    string(REGEX MATCHALL "ops::[A-Za-z0-9_]+" uses "${rest}")
    foreach(use IN LISTS uses)
        string(SUBSTRING "${use}" 5 -1 name)
        if(DEFINED value_of_${name})
            list(APPEND sent "${value_of_${name}}|${file}")
        else()
            list(APPEND sent "${name}|${file}")
        endif()
    endforeach()
endforeach()

file(GLOB layouts LIST_DIRECTORIES false RELATIVE "${ROOT}" "${ROOT}/content/ui/*.toml")
foreach(file IN LISTS layouts)
    file(STRINGS "${ROOT}/${file}" lines REGEX "operation[ \t]*=")
    foreach(line IN LISTS lines)
        string(REGEX MATCHALL "operation[ \t]*=[ \t]*\"[^\"]*\"" ops_here "${line}")
        foreach(op IN LISTS ops_here)
            string(REGEX MATCH "\"([^\"]*)\"" _ "${op}")
            list(APPEND sent "${CMAKE_MATCH_1}|${file}")
        endforeach()
    endforeach()
endforeach()

list(REMOVE_DUPLICATES declared)
foreach(name IN LISTS constants)
    if(NOT name IN_LIST declared_constants)
        message("${header}: no operation table declares ${name}")
        math(EXPR faults "${faults} + 1")
    endif()
endforeach()
list(REMOVE_DUPLICATES sent)
list(LENGTH declared declared_count)
list(LENGTH sent sent_count)
foreach(pair IN LISTS sent)
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 name)
    list(GET pair 1 file)
    if(NOT name IN_LIST declared)
        message("${file}: sends \"${name}\", which no operation table declares")
        math(EXPR faults "${faults} + 1")
    endif()
endforeach()

if(faults GREATER 0)
    message(FATAL_ERROR "check_operations: ${faults} fault(s) in the operation names")
endif()
message("check_operations: ${sent_count} sends, each declared by one of ${declared_count} "
        "operations")
