#include "runtime/render/gl_shaders.h"

#include "runtime/render/gl_api.h"

namespace rt::shaders {

// The one place that says which GLSL the target speaks (gl_api.h picks it for the target).
const char* VersionLine() { return RT_GLSL_HEADER; }

// The order is fixed by GLSL: the version directive must come first, and the defines must precede
// the body whose #ifdefs test them. No line break is added after the version line, so that text
// has to end its own line. Skipping null and empty names lets a caller write a switched-off option
// as an empty string: {"WATER", ""} yields just one define.
std::string Source(const char* body, std::initializer_list<const char*> defines) {
  std::string out = VersionLine();
  for (const char* d : defines)
    if (d && *d) out.append("#define ").append(d).append("\n");
  return out.append(body);
}

// Sky colour by direction and distance fog, shared by every 3D program.
#define RT_GLSL_ATMOSPHERE                                                          \
  "uniform vec3 uSkyHorizon;\n"                                                     \
  "uniform vec3 uSkyZenith;\n"                                                      \
  "uniform vec3 uFog;\n" /* start, end, strongest */                                \
  "uniform vec3 uCameraPosition;\n"                                                 \
  /* Below the horizon it darkens a little; above, it climbs to the zenith as e^0.55, taken as sqrt(e) times  \
     a quadratic (within 0.007 of it, without a log and an exp per pixel). */                                  \
  "vec3 Sky(vec3 dir) {\n"                                                          \
  "  float e = clamp(dir.y, 0.0, 1.0), t = 1.0 - e;\n"                              \
  "  float rise = sqrt(e) * (1.0 - t * (0.005 + 0.135 * t));\n"                     \
  "  vec3 low = mix(uSkyHorizon, uSkyHorizon * 0.92, clamp(-dir.y * 4.0, 0.0, 1.0));\n" \
  "  return mix(low, uSkyZenith, rise);\n"                                          \
  "}\n"                                                                             \
  "vec3 FogAt(vec3 colour, vec3 dir, float away) {\n"                              \
  "  float f = clamp((away - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);\n" \
  "  f = f * f * (3.0 - 2.0 * f) * uFog.z;\n"                                       \
  "  return mix(colour, Sky(dir), f);\n"                                            \
  "}\n"                                                                             \
  "vec3 Fog(vec3 colour, vec3 world) {\n"                                           \
  "  vec3 d = world - uCameraPosition;\n"                                           \
  "  float away = length(d);\n"                                                     \
  "  return FogAt(colour, d / max(away, 1e-4), away);\n"                           \
  "}\n"

const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uWorldToShadow;  // to the shadow map's texture coordinates and depth
uniform float uNormalOffset;
uniform vec3 uLightDirection;
uniform float uTime;
uniform vec3 uAmbientSky;     // linear light, from above
uniform vec3 uAmbientGround;  // linear light, bounced from below
out vec3 vWorld;
out vec3 vNormal;
out vec3 vAmbient;
#ifdef SHADOWS
out vec3 vShadow;
#endif

#ifdef WATER
float WaveHeight(vec2 p, float t) {
  return 0.07 * sin(p.x * 0.55 + t * 1.1) + 0.05 * sin(p.y * 0.8 - t * 1.4)
       + 0.025 * sin((p.x + p.y) * 1.7 + t * 2.2);
}
#endif

void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vec3 normal = normalize(uNormalMatrix * aNormal);
#ifdef WATER
  const float e = 0.05;
  float h = WaveHeight(world.xz, uTime);
  float hx = WaveHeight(world.xz + vec2(e, 0.0), uTime);
  float hz = WaveHeight(world.xz + vec2(0.0, e), uTime);
  world.y += h;
  normal = normalize(vec3(-(hx - h) / e, 1.0, -(hz - h) / e));
#endif
  vWorld = world.xyz;
  vNormal = normal;
  // The sky's and the ground's light change slowly over a surface: worked out per corner, not per pixel.
  vAmbient = mix(uAmbientGround, uAmbientSky, normal.y * 0.5 + 0.5);
#ifdef SHADOWS
  // Pushing the lookup out along the normal keeps lit faces free of shadow acne.
  float slope = 1.0 - abs(dot(normal, uLightDirection));
  // The light's projection is orthographic: no divide, and its w is 1.
  vShadow = (uWorldToShadow * vec4(world.xyz + normal * uNormalOffset * (0.5 + slope), 1.0)).xyz;
#endif
  gl_Position = uViewProjection * world;
}
)";

// A software rasteriser runs both sides of every branch, so the water and the shadow lookups are variants
// of their own rather than branches on a uniform.
const char* const kMeshFragment = RT_GLSL_ATMOSPHERE R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vAmbient;
// Colours that light multiplies come in linear light, worked out once per draw rather than per pixel.
uniform vec4 uColour;  // linear rgb, alpha
uniform float uTime;
uniform vec3 uLightDirection;
uniform vec3 uLightColour;  // linear
out vec4 fragColour;

// The highlight's power by repeated squaring: the same curve as pow(), without its log and exp per pixel.
#ifdef WATER
float Shininess(float x) {  // x^160 = x^128 * x^32
  float x2 = x * x, x4 = x2 * x2, x8 = x4 * x4, x16 = x8 * x8, x32 = x16 * x16, x64 = x32 * x32;
  return x64 * x64 * x32;
}
#else
float Shininess(float x) {  // x^40 = x^32 * x^8
  float x2 = x * x, x4 = x2 * x2, x8 = x4 * x4, x16 = x8 * x8;
  return x16 * x16 * x8;
}
#endif

// Gamma 2 stands in for sRGB: close enough to light in, and far cheaper on a software rasteriser.
vec3 ToLinear(vec3 c) { return c * c; }
vec3 ToDisplay(vec3 c) { return sqrt(max(c, vec3(0.0))); }

#ifdef SHADOWS
in vec3 vShadow;  // across the shadowed square, 0 to 1; the depth comes with its bias taken off
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowInMap;  // where the square starts in the map, which wraps round as the view moves

float Shadow() {
  vec3 p = vShadow;
  // One filtered comparison: the sampler blends the results of the four nearest texels.
  float s = texture(uShadowMap, vec3(p.xy + uShadowInMap, p.z));
  // Fade out towards the edge of the covered area instead of a hard border; nothing past its far end.
  vec2 edge = min(p.xy, 1.0 - p.xy);
  float inside = clamp(min(edge.x, edge.y) * 20.0, 0.0, 1.0) * step(p.z, 1.0);
  return mix(1.0, s, inside);
}
#else
float Shadow() { return 1.0; }
#endif

void main() {
  vec3 n = normalize(vNormal);
  vec3 toEye = uCameraPosition - vWorld;
  float eyeDistance = length(toEye);
  vec3 v = toEye / max(eyeDistance, 1e-4);
  vec3 l = -uLightDirection;
#ifdef WATER
  vec2 p = vWorld.xz;
  // Fine ripples fade with distance, where they would only sparkle.
  float ripple = 0.06 * clamp(1.0 - eyeDistance / 45.0, 0.0, 1.0);
  n = normalize(n + ripple * vec3(sin(p.x * 3.1 + uTime * 2.3) + sin(p.y * 2.3 - uTime * 1.7), 0.0,
                                cos(p.y * 3.7 + uTime * 2.9) + cos(p.x * 2.1 + uTime * 1.9)));
  const float gloss = 0.9;
#else
  const float gloss = 0.12;
#endif
  float facingSun = dot(n, l);
  float ndl = max(facingSun, 0.0);
  float shadow = Shadow();
  vec3 h = normalize(l + v);
  // No highlight on a side turned from the sun.
  float specular = Shininess(max(dot(n, h), 0.0)) * gloss * step(0.0, facingSun);
  vec3 lit = uColour.rgb * vAmbient + uLightColour * (shadow * (uColour.rgb * ndl + specular));
  float alpha = uColour.a;
#ifdef WATER
  float facing = 1.0 - max(dot(n, v), 0.0), facing2 = facing * facing;
  float fresnel = facing2 * facing2;
  vec3 reflected = ToLinear(Sky(reflect(-v, n)));
  lit = mix(lit, reflected, 0.2 + 0.6 * fresnel);
  alpha = mix(min(alpha, 0.78), 1.0, fresnel * 0.7);
#endif
  fragColour = vec4(FogAt(ToDisplay(lit), -v, eyeDistance), alpha);
}
)";

// Goes from model space to the light's clip space with one matrix. That matrix must equal the mesh
// program's uLightViewProjection times uModel, or the depths stored here won't match those looked
// up there. Position sits at location 0 as in the mesh program, so the same vertex arrays serve
// both. The waves are not applied here.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightModel;
void main() { gl_Position = uLightModel * vec4(aPosition, 1.0); }
)";

// Declares no colour output, since the rasteriser supplies the depth by itself and depth is what
// the shadow lookup compares against.
const char* const kShadowFragment = R"(
void main() {}
)";

// Needs no vertex buffer, just a draw of three vertices: ids 0, 1 and 2 give the corners (-1,-1),
// (3,-1) and (-1,3), and clipping trims the excess. Depth comes out as exactly 1, so against a
// buffer cleared to 1 a depth test has to be less-or-equal. The direction must stay unnormalised
// here, as normalising at the corners would bend the interpolation; the fragment stage does it.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
out vec3 vDirection;
void main() {
  // One triangle that covers the screen. Every point of the far plane lies at one depth from the eye, so the
  // way from the eye to it varies linearly over the screen: it is worked out per corner, not per pixel.
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vDirection = far.xyz / far.w - uCameraPosition;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Clamping c at zero matters because c^24 is an even power: without it a second glow would appear
// opposite the sun. At c = 0.999 the disc is 2^-1.298, about 0.41, and the glow about 0.98; at c =
// 0.9 the disc has vanished and the glow is down to 0.08. The sun is added straight to the sky's
// display values, with no conversion from linear light as in the mesh program.
const char* const kSkyFragment = RT_GLSL_ATMOSPHERE R"(
in vec3 vDirection;
uniform vec3 uLightDirection;
uniform vec3 uLightColour;
out vec4 fragColour;
void main() {
  vec3 dir = normalize(vDirection);
  float c = max(dot(dir, -uLightDirection), 0.0);
  // The glow is c^24 by repeated squaring. The disc, c^900, shows only within a few degrees of the sun, where
  // c^900 = exp(900 ln c) and ln c is 1 - c to a millionth: one exp2 and no log.
  float c2 = c * c, c4 = c2 * c2, c8 = c4 * c4, c16 = c8 * c8;
  float disc = exp2(1298.4 * (c - 1.0));  // 900 / ln 2
  fragColour = vec4(Sky(dir) + uLightColour * (disc * 0.9 + c16 * c8 * 0.12), 1.0);
}
)";

const char* const kFullScreenVertex = R"(
void main() {
  // One triangle that covers the screen.
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Edge smoothing over a picture drawn at one sample a pixel, in two passes of one program. A pixel whose
// brightness stands out from its four neighbours sits on an edge. The first pass (MARK_EDGES) copies every pixel
// and writes 0 into the depth buffer where it found an edge, 1 elsewhere; the second runs only where the depth
// test finds the mark, so flat pixels are rejected before they are shaded. (A software rasteriser makes a
// program that may discard pay dearly for every pixel, even the discarded ones; a failed depth test costs little.)
// On an edge pixel, the edge runs along rows or columns, whichever way the brightness changes less. Looking along
// it on the line between the pixel's row and the one across the edge, up to ten pixels each way, finds where the
// step ends; the nearer end says how much of the colour across the edge this pixel takes: half at the end of a
// step, none at its middle, so a long, nearly upright edge ramps smoothly instead of in stairs.
const char* const kEdgeSmoothingFragment = R"(
uniform sampler2D uScene;
uniform vec2 uTexel;  // one pixel, in texture coordinates
out vec4 fragColour;

// The picture is in display gamma already, which is how the eye judges contrast.
float Luma(vec4 c) { return dot(c.rgb, vec3(0.299, 0.587, 0.114)); }

void main() {
  ivec2 at = ivec2(gl_FragCoord.xy);
  ivec2 last = textureSize(uScene, 0) - 1;
  vec4 centre = texelFetch(uScene, at, 0);
  float m = Luma(centre);
  float n = Luma(texelFetch(uScene, min(at + ivec2(0, 1), last), 0));
  float s = Luma(texelFetch(uScene, max(at - ivec2(0, 1), ivec2(0)), 0));
  float e = Luma(texelFetch(uScene, min(at + ivec2(1, 0), last), 0));
  float w = Luma(texelFetch(uScene, max(at - ivec2(1, 0), ivec2(0)), 0));
  float lo = min(m, min(min(n, s), min(e, w)));
  float hi = max(m, max(max(n, s), max(e, w)));
  float range = hi - lo;
#ifdef MARK_EDGES
  // Where the brightness barely changes there is no edge to smooth: the pixel keeps its colour.
  fragColour = centre;
  gl_FragDepth = range < max(0.04, hi * 0.125) ? 1.0 : 0.0;
#else
  bool alongRows = abs(n + s - 2.0 * m) >= abs(e + w - 2.0 * m);
  float below = alongRows ? s : w, above = alongRows ? n : e;
  bool belowSteeper = abs(below - m) >= abs(above - m);
  float across = belowSteeper ? below : above;
  float gradient = 0.25 * max(abs(below - m), abs(above - m));
  vec2 acrossStep = (alongRows ? vec2(0.0, uTexel.y) : vec2(uTexel.x, 0.0)) * (belowSteeper ? -1.0 : 1.0);
  vec2 alongStep = alongRows ? vec2(uTexel.x, 0.0) : vec2(0.0, uTexel.y);
  float edgeLuma = 0.5 * (m + across);
  vec2 uv = gl_FragCoord.xy * uTexel;
  vec2 onEdge = uv + 0.5 * acrossStep;  // halfway to the pixel across: one lookup blends both rows

  const float kReach[5] = float[5](1.0, 2.0, 3.5, 6.0, 10.0);
  float backDistance = 0.0, foreDistance = 0.0, backLuma = 0.0, foreLuma = 0.0;
  bool backDone = false, foreDone = false;
  for (int i = 0; i < 5; ++i) {
    float b = Luma(texture(uScene, onEdge - alongStep * kReach[i])) - edgeLuma;
    float f = Luma(texture(uScene, onEdge + alongStep * kReach[i])) - edgeLuma;
    if (!backDone) { backLuma = b; backDistance = kReach[i]; backDone = abs(b) >= gradient; }
    if (!foreDone) { foreLuma = f; foreDistance = kReach[i]; foreDone = abs(f) >= gradient; }
  }
  bool backNearer = backDistance < foreDistance;
  float endLuma = backNearer ? backLuma : foreLuma;
  float edgeShare = 0.5 - min(backDistance, foreDistance) / (backDistance + foreDistance);
  // Only the end where the step turns the other way from this pixel is the step's end.
  if ((endLuma < 0.0) == (m < edgeLuma)) edgeShare = 0.0;
  // A pixel standing out from all four neighbours (a thin line, a lone dot) takes a little of them too.
  float lone = clamp(abs(0.25 * (n + s + e + w) - m) / max(range, 1e-4), 0.0, 1.0);
  lone = (3.0 - 2.0 * lone) * lone * lone;
  float share = max(edgeShare, 0.5 * lone * lone);
  fragColour = vec4(texture(uScene, uv + share * acrossStep).rgb, 1.0);
#endif
}
)";

// Takes points already in world space, so there is no model matrix and the position doubles as the
// fog's input. Location 1 holds a four-part colour here, where the mesh layout has its normal, so
// the two vertex layouts can't be swapped.
const char* const kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec4 vColour;
void main() {
  vWorld = aPosition;
  vColour = aColour;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Lines are unlit: their colour counts as display values and goes directly into the fog, while
// alpha passes through unchanged. With uFog = (50, 150, 0.8), a point 75 away gets f = 0.25,
// smoothed to 0.156, and ends up 12.5% sky colour; from 150 on it stays at 80%.
const char* const kLineFragment = RT_GLSL_ATMOSPHERE R"(
in vec3 vWorld;
in vec4 vColour;
out vec4 fragColour;
void main() { fragColour = vec4(Fog(vColour.rgb, vWorld), vColour.a); }
)";

// Maps pixels to clip space: on an 800 by 600 screen (400, 300) becomes (0, 0), and (0, 0) becomes
// (-1, -1). Nothing is flipped here, so y grows the way clip space does. The shape is flat, taken
// from a single vertex per triangle, so all corners of a quad must carry the same values.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aShape;
uniform vec2 uScreen;
out vec2 vLocal;
out vec4 vColour;
flat out vec4 vShape;
void main() {
  vLocal = aLocal;
  vColour = aColour;
  vShape = aShape;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The local coordinate is an atlas position for glyphs, but pixels from the centre for shapes. For
// half size 50 by 20 and radius 8, the point (50, 0) gives q = (8, -12), d = 0 and coverage 0.5;
// half a pixel further in gives 1, half a pixel out gives 0. A quad therefore has to reach half a
// pixel past its shape, or the soft edge is cut. Colour is not multiplied by alpha, so blending
// must do that.
const char* const kUiFragment = R"(
in vec2 vLocal;
in vec4 vColour;
flat in vec4 vShape;  // half width, half height, corner radius, kind (0 shape, 1 glyph)
out vec4 fragColour;
// Glyphs and shapes are programs of their own, so a panel's pixels never pay for a texture lookup.
#ifdef GLYPHS
uniform sampler2D uAtlas;
float Coverage() { return texture(uAtlas, vLocal).r; }
#else
float Coverage() {
  // Signed distance to a rounded rectangle, one pixel of smoothing.
  vec2 q = abs(vLocal) - vShape.xy + vShape.z;
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
  return clamp(0.5 - d, 0.0, 1.0);
}
#endif
void main() { fragColour = vec4(vColour.rgb, vColour.a * Coverage()); }
)";

}  // namespace rt::shaders
