// Building an OpenGL program from GLSL sources, shared by the 3-D renderer and the interface's
// drawing backend. The declaration names no GL type (a program is a plain unsigned int, as GL
// defines GLuint), so that it can be public without opening GL headers to its includers; the
// body lives in the renderer's GL backend. Call it with a current GL context.
#pragma once

#include <string_view>

namespace ew {

// Compiles the vertex and fragment stages and links them. On failure it logs an error naming
// `owner` and the stage or the link, with the driver's info log, frees what it made, and
// returns 0.
unsigned BuildShaderProgram(const char* vertexSource, const char* fragmentSource, std::string_view owner);

}  // namespace ew
