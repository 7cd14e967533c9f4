# Fails when content/models is not what scripts/make_models.py writes: the generator runs into
# a fresh folder and every file there must match the committed one byte for byte, with no file
# more or fewer.
#
#   cmake -DROOT=<source tree> -DPYTHON=<python3> -DWORK=<scratch folder> -P scripts/check_models.cmake

cmake_minimum_required(VERSION 3.20)

if(NOT ROOT OR NOT PYTHON OR NOT WORK)
    message(FATAL_ERROR "check_models: pass -DROOT=<tree> -DPYTHON=<python3> -DWORK=<folder>")
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${PYTHON}" "${ROOT}/scripts/make_models.py" "${WORK}"
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "check_models: scripts/make_models.py failed (${rc}): ${err}")
endif()
file(GLOB made RELATIVE "${WORK}" "${WORK}/*")
file(GLOB kept RELATIVE "${ROOT}/content/models" "${ROOT}/content/models/*")
list(SORT made)
list(SORT kept)
if(NOT made STREQUAL kept)
    message(FATAL_ERROR "check_models: the generator writes [${made}] but content/models holds "
                        "[${kept}]; run scripts/make_models.py and commit its output")
endif()
set(differ "")
foreach(f IN LISTS made)
    file(SHA256 "${WORK}/${f}" a)
    file(SHA256 "${ROOT}/content/models/${f}" b)
    if(NOT a STREQUAL b)
        list(APPEND differ "${f}")
    endif()
endforeach()
if(differ)
    message(FATAL_ERROR "check_models: content/models/{${differ}} differ from what "
                        "scripts/make_models.py writes; run it and commit its output")
endif()
list(LENGTH made n)
message(STATUS "check_models: the ${n} files of content/models are the generator's")
