// GLSL 3.30 sources of the renderer: one lit program for meshes, particles and text, and the
// full-screen program of the camera screen effects; and the program builder that the renderer
// and the interface backend share (engine/render/ShaderProgram.h).
#include "engine/render/private/backend_gl.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/ShaderProgram.h"

namespace ew::gl {
namespace {

// Attribute locations 0 to 3 must match SetVertexLayout, so change them together. The normal has
// its own matrix because a non-uniform scale in uModel would tilt it; its length is restored in
// the fragment shader, since interpolation shortens it anyway.
const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform vec2 uUvOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMat * aNormal;
    vUv = aUv + uUvOffset;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

// Cut-out pixels are discarded before any lighting, and the normal of a back face is flipped so
// both sides are lit. uSunDir points the way the light travels, hence the minus. The arrays hold
// eight lights, so uPointCount must not exceed 8. A point light fades with the square of its
// remaining range: at half range att is 0.5 and its share 0.25, scaled by 0.35 to 1 for facing.
// Fog comes last so it also covers highlights: with a range of 10 to 50, a distance of 30 gives
// half fog.
const char* kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform vec4 uTint;
uniform float uAlphaCut;
uniform int uLit;
uniform int uFog;
uniform int uWater;
uniform vec3 uAmbient;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform int uPointCount;
uniform vec4 uPointPosRange[8];
uniform vec3 uPointColor[8];
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uTime;
out vec4 fragColor;
void main() {
    vec4 tex;
    vec3 n = normalize(vNormal);
    if (uWater == 1) {
        // two layers of the water picture drifting across each other, in world space
        vec2 p = vWorld.xz;
        vec4 a = texture(uTex, p * 0.23 + vec2(uTime * 0.021, uTime * 0.013));
        vec4 b = texture(uTex, p * 0.17 + vec2(-uTime * 0.015, uTime * 0.019));
        tex = mix(a, b, 0.5);
        n = normalize(n + vec3(a.r - b.r, 0.0, a.g - b.g) * 0.35);
    } else {
        tex = texture(uTex, vUv);
    }
    vec4 c = tex * vColor * uTint;
    if (c.a < uAlphaCut) discard;
    if (!gl_FrontFacing) n = -n;
    vec3 rgb = c.rgb;
    if (uLit == 1) {
        vec3 light = uAmbient + uSunColor * max(dot(n, -uSunDir), 0.0);
        for (int i = 0; i < uPointCount; ++i) {
            vec3 d = uPointPosRange[i].xyz - vWorld;
            float dist = length(d);
            float att = clamp(1.0 - dist / max(uPointPosRange[i].w, 0.001), 0.0, 1.0);
            light += uPointColor[i] * att * att * (0.35 + 0.65 * max(dot(n, d / max(dist, 0.001)), 0.0));
        }
        rgb *= min(light, vec3(1.25));
    }
    if (uWater == 1) {
        vec3 v = normalize(uCamPos - vWorld);
        vec3 h = normalize(v - uSunDir);
        rgb += uSunColor * pow(max(dot(n, h), 0.0), 80.0) * 0.6;
        // shallow look from the side, clearer from above
        c.a = mix(min(1.0, c.a + 0.2), c.a, abs(v.y));
    }
    if (uFog == 1) {
        float d = length(vWorld - uCamPos);
        float f = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        rgb = mix(rgb, uFogColor, f);
    }
    fragColor = vec4(rgb, c.a);
}
)";

// Builds one oversized triangle from gl_VertexID, without vertex attributes: ids 0, 1 and 2 give p
// = (0,0), (2,0) and (0,2), so the corners land at (-1,-1), (3,-1) and (-1,3). The part inside the
// screen has vUv from 0 to 1. It must be drawn as three vertices, and a core profile still needs a
// vertex array bound.
const char* kEffectVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// All bending of uv happens before the one scene lookup, drops first and then the underwater
// wobble, so the effects add up. Depth is read at the bent uv too, which keeps the water haze in
// line with the picture. linearDepth undoes the perspective with uClip as near and far: a stored 0
// returns uClip.x and a stored 1 returns uClip.y. Contrast turns around 0.5, so a contrast of 2
// takes 0.75 to 1.0 and 0.25 to 0.0; a saturation of 0 leaves grey.
const char* kEffectFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uDepth;
uniform float uTime;
uniform vec2 uResolution;
uniform vec2 uClip;
uniform int uColorAdjust;
uniform float uBrightness;
uniform float uContrast;
uniform float uSaturation;
uniform vec4 uTintColor;
uniform int uUnderwater;
uniform vec3 uWaterColor;
uniform float uDensity;
uniform float uWobble;
uniform int uDrops;
uniform float uDropStrength;
out vec4 fragColor;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float linearDepth(vec2 uv) {
    float z = texture(uDepth, uv).r * 2.0 - 1.0;
    return 2.0 * uClip.x * uClip.y / (uClip.y + uClip.x - z * (uClip.y - uClip.x));
}
void main() {
    vec2 uv = vUv;
    if (uDrops == 1) {
        // drops on the lens: one per cell, sliding down, bending the picture inside them
        float amount = clamp(4.0 / max(uDropStrength, 0.5), 0.0, 1.0);
        vec2 aspect = vec2(uResolution.x / max(uResolution.y, 1.0), 1.0);
        vec2 offset = vec2(0.0);
        for (int layer = 0; layer < 2; ++layer) {
            float scale = layer == 0 ? 5.0 : 9.0;
            vec2 g = uv * aspect * scale;
            vec2 id = floor(g);
            float h = hash(id + float(layer) * 17.0);
            g.y += uTime * (0.05 + h * 0.1);
            id = floor(g);
            h = hash(id + float(layer) * 17.0);
            vec2 centre = vec2(0.25 + 0.5 * hash(id + 3.1), 0.25 + 0.5 * h);
            vec2 d = fract(g) - centre;
            float r = 0.12 + 0.14 * hash(id + 9.7);
            float inside = smoothstep(r, r * 0.6, length(d));
            offset += d * inside * (layer == 0 ? 0.09 : 0.05);
        }
        uv -= offset * amount;
    }
    if (uUnderwater == 1) {
        uv += vec2(sin(uv.y * 23.0 + uTime * 2.1), cos(uv.x * 19.0 + uTime * 1.7)) * 0.0035 * uWobble;
    }
    uv = clamp(uv, vec2(0.001), vec2(0.999));
    vec3 c = texture(uScene, uv).rgb;
    if (uUnderwater == 1) {
        float d = linearDepth(uv);
        float f = 1.0 - exp(-d * uDensity * 0.09);
        c = mix(c * vec3(0.75, 0.92, 1.0), uWaterColor, clamp(0.25 + f * 0.75, 0.0, 1.0));
    }
    if (uColorAdjust == 1) {
        c *= uBrightness;
        c = (c - 0.5) * uContrast + 0.5;
        float l = dot(c, vec3(0.299, 0.587, 0.114));
        c = mix(vec3(l), c, uSaturation) * uTintColor.rgb;
    }
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

// The info log of a shader or a program, without the driver's trailing line break.
template <class GetIv, class GetLog>
std::string InfoLog(GLuint object, GetIv getIv, GetLog getLog) {
    // The length counts the terminating null and is 0 when there is no log.
    GLint len = 0;
    getIv(object, GL_INFO_LOG_LENGTH, &len);
    // At least one byte, so the driver has a valid buffer even for an empty log.
    std::string log(static_cast<std::size_t>(std::max(len, 1)), '\0');
    GLsizei written = 0;
    getLog(object, static_cast<GLsizei>(log.size()), &written, log.data());
    // The written count leaves out the null: for "fail\n" len is 6 and written 5, and the loop
    // below then leaves "fail".
    log.resize(static_cast<std::size_t>(std::max(written, 0)));
    while (!log.empty() && (log.back() == '\n' || log.back() == '\r')) log.pop_back();
    return log;
}

// Returns a shader the caller must delete, or 0 after logging the failure. The owner text only
// labels the log line.
GLuint Compile(GLenum type, const char* source, std::string_view owner) {
    GLuint s = glCreateShader(type);
    // Without a length array GL reads the source up to its terminating null.
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        const char* stage = type == GL_VERTEX_SHADER ? "vertex" : "fragment";
        // The log belongs to the shader object, so it has to be read before the delete.
        Log::Error(std::string(owner) + ": " + stage + " shader compile failed: " +
                   InfoLog(s, glGetShaderiv, glGetShaderInfoLog));
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// Writes into the vertex array bound at the time and takes its data from the buffer bound to
// GL_ARRAY_BUFFER, so both must be bound before the call. Stride and offsets follow the Vertex
// struct by themselves, but a changed component count or type must be edited here.
void SetVertexLayout() {
    auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    // GL_TRUE scales the four bytes to 0..1, so 255 reaches the shader as 1.0. Without it the tint
    // product would be up to 255 times too bright.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
}

// Needs a current GL context. On failure id stays 0 and the locations are not looked up; error may
// be null.
bool MeshProgram::Build(std::string* error) {
    id = BuildShaderProgram(kMeshVertex, kMeshFragment, "Renderer: mesh program");
    if (!id) {
        if (error) *error = "the mesh shader program did not build (the log has the driver's message)";
        return false;
    }
    // A name that is misspelled or optimised out gives -1, which the glUniform calls ignore
    // silently. A renamed uniform therefore shows up as a missing effect, not as an error.
    auto u = [&](const char* name) { return glGetUniformLocation(id, name); };
    viewProj = u("uViewProj");
    model = u("uModel");
    normalMat = u("uNormalMat");
    tex = u("uTex");
    tint = u("uTint");
    alphaCut = u("uAlphaCut");
    lit = u("uLit");
    fog = u("uFog");
    water = u("uWater");
    ambient = u("uAmbient");
    sunDir = u("uSunDir");
    sunColor = u("uSunColor");
    pointCount = u("uPointCount");
    // The bare array name gives the location of element 0, from which several elements can be
    // uploaded in one call.
    pointPosRange = u("uPointPosRange");
    pointColor = u("uPointColor");
    camPos = u("uCamPos");
    fogColor = u("uFogColor");
    fogRange = u("uFogRange");
    time = u("uTime");
    uvOffset = u("uUvOffset");
    return true;
}

// Works as MeshProgram::Build does, with the same result on failure.
bool EffectProgram::Build(std::string* error) {
    id = BuildShaderProgram(kEffectVertex, kEffectFragment, "Renderer: screen effect program");
    if (!id) {
        if (error) *error = "the screen effect shader program did not build (the log has the driver's message)";
        return false;
    }
    auto u = [&](const char* name) { return glGetUniformLocation(id, name); };
    scene = u("uScene");
    depth = u("uDepth");
    time = u("uTime");
    resolution = u("uResolution");
    clip = u("uClip");
    colorAdjust = u("uColorAdjust");
    brightness = u("uBrightness");
    contrast = u("uContrast");
    saturation = u("uSaturation");
    // The uniform is uTintColor here but uTint in the mesh program.
    tint = u("uTintColor");
    underwater = u("uUnderwater");
    waterColor = u("uWaterColor");
    density = u("uDensity");
    wobble = u("uWobble");
    drops = u("uDrops");
    dropStrength = u("uDropStrength");
    return true;
}

}  // namespace ew::gl

namespace ew {

// Compiles both stages and links them; needs a current context. The caller owns the returned
// program, and 0 means that a step failed, was logged, and left no GL object behind.
unsigned BuildShaderProgram(const char* vertexSource, const char* fragmentSource, std::string_view owner) {
    GLuint vs = gl::Compile(GL_VERTEX_SHADER, vertexSource, owner);
    if (!vs) return 0;
    GLuint fs = gl::Compile(GL_FRAGMENT_SHADER, fragmentSource, owner);
    if (!fs) {
        // The vertex shader did compile, so it would leak if only the fragment stage failed.
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here and go away with the program, so both the
    // success and the failure path are covered.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        // As with a shader, the log must be fetched while the program still exists.
        Log::Error(std::string(owner) + ": shader link failed: " + gl::InfoLog(p, glGetProgramiv, glGetProgramInfoLog));
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace ew
