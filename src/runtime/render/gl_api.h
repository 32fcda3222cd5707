#pragma once
// The OpenGL entry points and the GLSL version line of the target: OpenGL 3.3 core on the desktop
// (through epoxy), OpenGL ES 3.0 in the browser (WebGL2). The renderer only uses calls both share.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
// ES shaders name their precision; the shadow sampler has no default one.
#define RT_GLSL_HEADER                 \
  "#version 300 es\n"                  \
  "precision highp float;\n"           \
  "precision highp int;\n"             \
  "precision highp sampler2D;\n"       \
  "precision highp sampler2DShadow;\n"
#else
#include <epoxy/gl.h>
#define RT_GLSL_HEADER "#version 330 core\n"
#endif
