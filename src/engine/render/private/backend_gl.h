// Shared pieces of the OpenGL backend: programs and their uniform locations, and the vertex
// layout every mesh, particle batch and text quad is drawn with.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <string>

namespace ew::gl {

struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    std::uint8_t color[4];
};
static_assert(sizeof(Vertex) == 36, "tightly packed vertex");

// Sets up attribute pointers 0..3 for Vertex on the bound VAO and ARRAY_BUFFER.
void SetVertexLayout();

struct MeshProgram {
    GLuint id = 0;
    GLint viewProj = -1, model = -1, normalMat = -1, tex = -1, tint = -1, alphaCut = -1, lit = -1, fog = -1,
          water = -1, ambient = -1, sunDir = -1, sunColor = -1, pointCount = -1, pointPosRange = -1,
          pointColor = -1, camPos = -1, fogColor = -1, fogRange = -1, time = -1, uvOffset = -1;
    bool Build(std::string* error);
};

struct EffectProgram {
    GLuint id = 0;
    GLint scene = -1, depth = -1, time = -1, resolution = -1, clip = -1, colorAdjust = -1, brightness = -1,
          contrast = -1, saturation = -1, tint = -1, underwater = -1, waterColor = -1, density = -1, wobble = -1,
          drops = -1, dropStrength = -1;
    bool Build(std::string* error);
};

}  // namespace ew::gl
