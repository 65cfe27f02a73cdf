# cmake -DSOURCE_DIR=<repository> -P RefusesUpwardIncludes.cmake
# The layer check fails on the small engine in upward/ and names exactly its two faults.
cmake_minimum_required(VERSION 3.22)
execute_process(
  COMMAND ${CMAKE_COMMAND} -DENGINE_DIR=${CMAKE_CURRENT_LIST_DIR}/upward/engine
          -P ${SOURCE_DIR}/cmake/CheckEngineLayers.cmake
  RESULT_VARIABLE status
  ERROR_VARIABLE errors)
if(status EQUAL 0)
  message(FATAL_ERROR "the check let the upward includes through")
endif()
string(REGEX MATCHALL "[^ \n]+ \\([a-z ]+\\) includes [^ \n]+ \\([a-z ]+\\)" faults "${errors}")
set(expected
  "audio/AudioEngine.cpp (audio) includes engine/audio/MixerAudioEngine.h (sdl)"
  "core/Clock.h (core) includes engine/scene/Node.h (scene)")
if(NOT faults STREQUAL expected)
  message(FATAL_ERROR "expected the faults\n  ${expected}\ngot\n  ${faults}\nfrom\n${errors}")
endif()
