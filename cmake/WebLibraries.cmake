# The libraries of the browser build, built for the browser by scripts/web.sh
# into VOVAVA_WEB_DEPS, under the names the desktop's packages give them. No
# libcurl and no threads here: the page's fetch and decoder stand in for them.
set(VOVAVA_WEB_DEPS "" CACHE PATH "Prefix holding the libraries built for the browser")
if(NOT VOVAVA_WEB_DEPS)
  message(FATAL_ERROR "VOVAVA_WEB_DEPS is not set: build with scripts/web.sh")
endif()

function(vovava_web_library target)
  set(paths)
  foreach(lib ${ARGN})
    set(path ${VOVAVA_WEB_DEPS}/lib/lib${lib}.a)
    if(NOT EXISTS ${path})
      message(FATAL_ERROR "missing ${path}: run scripts/web.sh")
    endif()
    list(APPEND paths ${path})
  endforeach()
  add_library(${target} INTERFACE IMPORTED)
  # Plain -I for SDL2/, so that "SDL.h" inside the SDL2 headers is ours and
  # not the SDL 1 headers emscripten keeps on its own system path.
  target_compile_options(${target} INTERFACE -I${VOVAVA_WEB_DEPS}/include/SDL2)
  target_include_directories(${target} SYSTEM INTERFACE ${VOVAVA_WEB_DEPS}/include)
  target_link_libraries(${target} INTERFACE ${paths})
endfunction()

vovava_web_library(SDL2::SDL2 SDL2)
vovava_web_library(SDL2_image::SDL2_image SDL2_image SDL2)
vovava_web_library(SDL2_ttf::SDL2_ttf SDL2_ttf freetype z SDL2)
vovava_web_library(SDL2_mixer::SDL2_mixer SDL2_mixer SDL2)
vovava_web_library(tinyxml2::tinyxml2 tinyxml2)
vovava_web_library(nlohmann_json::nlohmann_json)
vovava_web_library(PkgConfig::FFMPEG avformat avcodec swscale avutil)
