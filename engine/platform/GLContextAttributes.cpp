/*
 * Copies the wanted channel sizes into SDL's global GL attributes, which count for windows created
 * afterwards.
 */
#include "engine/platform/GLContextAttributes.h"

#include <SDL2/SDL.h>

namespace engine {

void applyGLContextAttributes(const GLContextAttributes& attrs) {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);
    // Not a field of `attrs`: double buffering is asked for every time.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

}  // namespace engine
