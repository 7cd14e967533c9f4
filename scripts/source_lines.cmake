# Reads a source file as a list of its lines, for the checks that scan the tree.
#
# One list element per line; the characters that CMake lists treat specially (; [ ] \)
# become spaces, so that line numbers hold.
function(skv_source_lines path out)
    file(READ "${path}" content)
    string(REGEX REPLACE "[];[\\]" " " content "${content}")
    string(REPLACE "\n" ";" lines "${content}")
    set(${out} "${lines}" PARENT_SCOPE)
endfunction()
