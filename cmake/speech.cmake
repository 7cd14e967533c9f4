# Speaks the race commentary of content/audio/speech.txt into ${SKV_SPEECH_DIR} with
# espeak-ng, once per changed line. Each text goes to espeak-ng as one argument, no shell.
set(SKV_SPEECH_DIR ${CMAKE_BINARY_DIR}/speech)
set(SKV_SPEECH_LIST ${CMAKE_SOURCE_DIR}/content/audio/speech.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${SKV_SPEECH_LIST})
find_program(SKV_ESPEAK espeak-ng)
set(skv_speech_outputs)
if(SKV_ESPEAK)
    file(STRINGS ${SKV_SPEECH_LIST} skv_speech_lines)
    foreach(line IN LISTS skv_speech_lines)
        if(line MATCHES "^#" OR line STREQUAL "")
            continue()
        endif()
        if(NOT line MATCHES "^([a-z_]+) (.+)$")
            message(FATAL_ERROR "${SKV_SPEECH_LIST}: expected 'clip_name words', got '${line}'")
        endif()
        set(name ${CMAKE_MATCH_1})
        set(words "${CMAKE_MATCH_2}")
        set(out ${SKV_SPEECH_DIR}/${name}.wav)
        add_custom_command(OUTPUT ${out}
                           COMMAND ${CMAKE_COMMAND} -E make_directory ${SKV_SPEECH_DIR}
                           COMMAND ${SKV_ESPEAK} -v en-us -s 165 -p 55 -w ${out} -- "${words}"
                           DEPENDS ${SKV_SPEECH_LIST}
                           COMMENT "Speaking ${name}" VERBATIM)
        list(APPEND skv_speech_outputs ${out})
    endforeach()
else()
    message(STATUS "espeak-ng not found: the race commentary uses its stings alone "
                   "(scripts/deps.sh installs it)")
endif()
add_custom_target(skv_speech ALL DEPENDS ${skv_speech_outputs})
