cmake_minimum_required(VERSION 3.22)
# cmake -DENGINE_DIR=<dir> -P CheckEngineLayers.cmake
# Fails, naming each one, when a file includes a layer it may not use.
include(${CMAKE_CURRENT_LIST_DIR}/EngineLayers.cmake)
if(NOT ENGINE_DIR)
  message(FATAL_ERROR "ENGINE_DIR is not set")
endif()
engine_layer_violations(${ENGINE_DIR} violations)
if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "engine layers broken:\n  ${text}")
endif()
