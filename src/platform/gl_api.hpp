#pragma once
// The OpenGL entry points and the line every shader of ours starts with.
// OpenGL 3.3 core on the desktop, OpenGL ES 3.0 (WebGL 2) in the browser.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#endif

namespace skv {

#ifdef __EMSCRIPTEN__
inline constexpr const char* kGlslPrologue = "#version 300 es\nprecision highp float;\n";
#else
inline constexpr const char* kGlslPrologue = "#version 330 core\n";
#endif

}  // namespace skv
