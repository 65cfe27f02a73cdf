#pragma once

namespace engine {

// Bits of the GL context the window asks for; applied before the window is made.
struct GLContextAttributes {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

// Hands the attributes to SDL (SDL_GL_SetAttribute); call before creating a window.
void applyGLContextAttributes(const GLContextAttributes& attrs);

}  // namespace engine
