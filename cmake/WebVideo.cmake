# The page's video worker's module: the game's FFmpeg decoder on its own, run
# by web/page/video.js in a worker so that the page's main thread decodes no
# video. It goes into the page beside the game.
add_executable(vovava-video
  ${CMAKE_SOURCE_DIR}/engine/video/VideoWorkerMain.cpp
  ${CMAKE_SOURCE_DIR}/engine/video/VideoDecoder.cpp
  ${CMAKE_SOURCE_DIR}/engine/core/Log.cpp)
target_include_directories(vovava-video PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(vovava-video PRIVATE PkgConfig::FFMPEG)
# Its memory grows from 16 MiB as the clip needs; the worker ends with the clip.
target_link_options(vovava-video PRIVATE
  -sENVIRONMENT=worker -sMODULARIZE=1 -sEXPORT_NAME=VovavaVideo -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=16777216 -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=[\"FS\",\"ccall\"]")

add_custom_target(web-video ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/web
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE_DIR:vovava-video>/vovava-video.js
    $<TARGET_FILE_DIR:vovava-video>/vovava-video.wasm ${CMAKE_BINARY_DIR}/web/
  DEPENDS vovava-video
  COMMENT "The video worker's module into ${CMAKE_BINARY_DIR}/web"
  VERBATIM)
