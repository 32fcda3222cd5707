#pragma once
// GLSL sources of the renderer's programs, without their version line.
#include <initializer_list>
#include <string>

namespace rt::shaders {

// The version line every program starts with, chosen for the target in one place.
const char* VersionLine();
// A program's source: the version line, then `#define NAME` for each non-empty name of `defines`, then `body`.
std::string Source(const char* body, std::initializer_list<const char*> defines = {});

// The mesh programs compile in variants: WATER (the moving surface) and SHADOWS (lookups in the shadow map).
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kFullScreenVertex;
extern const char* const kEdgeSmoothingFragment;
extern const char* const kLineVertex;
extern const char* const kLineFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace rt::shaders
