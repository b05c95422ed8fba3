// OpenGL 3.3 drawing of ImGui draw lists: one shader, one vertex array, scissored draw calls.
#include "engine/ui/private/backend_gl3.h"

#include <epoxy/gl.h>
#include <imgui/imgui.h>

#include <cstddef>

#include "engine/render/ShaderProgram.h"

namespace ew::ui::backend {
namespace {

// Draws ImGui's vertex and index lists with OpenGL and leaves the caller's GL state as it was
// around a draw. Init builds the program, vertex array and buffers once and must succeed before
// Render does anything. Render saves the state, sets up blending, scissoring and a pixel
// projection, streams the lists through the same two buffers and restores the state. UploadRgba
// and DeleteTexture manage textures apart from that; their names reach Render inside the draw
// commands.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uProj;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";

// The texture is multiplied by the vertex colour, so a plain shape needs texture coordinates on a
// white texel to show its own colour.
const char* kFragmentShader = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 outColor;
void main() {
    outColor = vColor * texture(uTex, vUV);
}
)";

// The state the pass changes, put back afterwards so the 3-D renderer finds what it left.
struct SavedState {
    GLint program, vao, arrayBuffer, texture, activeTexture, viewport[4], scissor[4];
    GLint blendSrcRgb, blendDstRgb, blendSrcAlpha, blendDstAlpha, blendEqRgb, blendEqAlpha;
    GLboolean blend, cull, depth, scissorTest, stencil;

    void Save() {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        // The element buffer binding is part of the vertex array's state, so saving and rebinding
        // the array covers it too.
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        // The 2-D texture binding is kept per unit. Unit 0 is the one Render binds to, so its
        // binding is read after the caller's active unit has been noted and unit 0 selected.
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_SCISSOR_BOX, scissor);
        glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha);
        glGetIntegerv(GL_BLEND_EQUATION_RGB, &blendEqRgb);
        glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &blendEqAlpha);
        blend = glIsEnabled(GL_BLEND);
        cull = glIsEnabled(GL_CULL_FACE);
        depth = glIsEnabled(GL_DEPTH_TEST);
        scissorTest = glIsEnabled(GL_SCISSOR_TEST);
        stencil = glIsEnabled(GL_STENCIL_TEST);
    }

    static void Enable(GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); }

    void Restore() const {
        glUseProgram(static_cast<GLuint>(program));
        glBindVertexArray(static_cast<GLuint>(vao));
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
        // Unit 0 is still active here, so this puts back the binding that Save read. Swapping this
        // with the next line would bind the texture on the caller's unit instead.
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        glActiveTexture(static_cast<GLenum>(activeTexture));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
        glBlendEquationSeparate(static_cast<GLenum>(blendEqRgb), static_cast<GLenum>(blendEqAlpha));
        glBlendFuncSeparate(static_cast<GLenum>(blendSrcRgb), static_cast<GLenum>(blendDstRgb),
                            static_cast<GLenum>(blendSrcAlpha), static_cast<GLenum>(blendDstAlpha));
        Enable(GL_BLEND, blend);
        Enable(GL_CULL_FACE, cull);
        Enable(GL_DEPTH_TEST, depth);
        Enable(GL_SCISSOR_TEST, scissorTest);
        Enable(GL_STENCIL_TEST, stencil);
    }
};

}  // namespace

bool Gl3Renderer::Init() {
    // A repeated call does nothing. On a shader failure program_ stays 0, so ready() is false and
    // no buffers have been created.
    if (program_)
        return true;
    GLuint p = BuildShaderProgram(kVertexShader, kFragmentShader, "UI");
    if (!p)
        return false;
    program_ = p;
    projLocation_ = glGetUniformLocation(p, "uProj");
    texLocation_ = glGetUniformLocation(p, "uTex");

    GLint oldVao = 0, oldBuffer = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &oldVao);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &oldBuffer);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Recorded in vao_, which is bound at this point, so it needs no restoring of its own. The
    // array buffer binding is global and is put back below.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
    // An attribute pointer remembers the array buffer bound at the time of the call, so vbo_ has
    // to be bound before these three lines.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    // The colour is four packed bytes; GL_TRUE normalises them, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(static_cast<GLuint>(oldVao));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(oldBuffer));
    return true;
}

void Gl3Renderer::Shutdown() {
    if (vbo_)
        glDeleteBuffers(1, &vbo_);
    if (ebo_)
        glDeleteBuffers(1, &ebo_);
    if (vao_)
        glDeleteVertexArrays(1, &vao_);
    if (program_)
        glDeleteProgram(program_);
    // Zeroed names make ready() false and let Init build everything again. Textures from
    // UploadRgba are not tracked here; whoever holds their names deletes them.
    vbo_ = ebo_ = vao_ = program_ = 0;
}

std::uint32_t Gl3Renderer::UploadRgba(int width, int height, const unsigned char* pixels, bool smooth,
                                      std::uint32_t reuse) {
    GLint old = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &old);
    GLuint id = reuse;
    // With a non-zero reuse the texture keeps its name and glTexImage2D below replaces its
    // storage, so the new image may have another size.
    if (!id)
        glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    // There is one mip level. OpenGL's default minifying filter expects a full mip chain, and
    // without this setting the texture would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Row length 0 means rows follow each other directly, width * 4 bytes apart, whatever row
    // length was set earlier.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(old));
    return id;
}

void Gl3Renderer::DeleteTexture(std::uint32_t id) {
    if (id)
        glDeleteTextures(1, &id);
}

int Gl3Renderer::Render(const ImDrawData* data, int width, int height) {
    // These cases return before any GL state is touched.
    if (!program_ || !data || width <= 0 || height <= 0 || data->CmdListsCount == 0)
        return 0;
    SavedState saved;
    saved.Save();

    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that the framebuffer's alpha builds up as coverage: a source
    // alpha of 0.5 over 1 gives 0.5 + 1 * 0.5 = 1, so an opaque target stays opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);

    // y-down pixels to clip space
    float L = data->DisplayPos.x, R = data->DisplayPos.x + data->DisplaySize.x;
    float T = data->DisplayPos.y, B = data->DisplayPos.y + data->DisplaySize.y;
    // Written column by column, as GL_FALSE below expects. For an 800 x 600 display at position 0,
    // x runs from 0 to 800 onto -1 to 1, and y = 0 lands on 1 and y = 600 on -1, which does the
    // flip.
    const float proj[16] = {2 / (R - L),       0, 0, 0, 0, 2 / (T - B), 0, 0, 0, 0, -1, 0, (R + L) / (L - R),
                            (T + B) / (B - T), 0, 1};
    glUseProgram(program_);
    glUniformMatrix4fv(projLocation_, 1, GL_FALSE, proj);
    glUniform1i(texLocation_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);

    int calls = 0;
    GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        // Each list replaces the contents of both buffers, so the index and vertex offsets in its
        // commands count from the start of that list.
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list->VtxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawVert)),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list->IdxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawIdx)),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        for (int i = 0; i < list->CmdBuffer.Size; ++i) {
            const ImDrawCmd& cmd = list->CmdBuffer[i];
            // Commands that carry a user callback are skipped and the callback is not called.
            if (cmd.UserCallback || cmd.ElemCount == 0)
                continue;
            float x0 = cmd.ClipRect.x - L, y0 = cmd.ClipRect.y - T;
            float x1 = cmd.ClipRect.z - L, y1 = cmd.ClipRect.w - T;
            if (x1 <= x0 || y1 <= y0)
                continue;
            // The scissor box counts from the bottom of the framebuffer. With height 600, a clip
            // from y = 100 to 150 becomes a box at y = 450 that is 50 tall.
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(static_cast<float>(height) - y1),
                      static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
            // The ImGui texture id is an OpenGL texture name cast to a pointer type; the code that
            // fills the draw list must use the same cast.
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(cmd.GetTexID())));
            // IdxOffset counts indices, so it is scaled to bytes. VtxOffset is added to each index
            // by GL, which lets 16-bit indices reach vertices beyond 65535 in a long list.
            glDrawElementsBaseVertex(
                GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), indexType,
                reinterpret_cast<void*>(static_cast<std::uintptr_t>(cmd.IdxOffset) * sizeof(ImDrawIdx)),
                static_cast<GLint>(cmd.VtxOffset));
            ++calls;
        }
    }
    saved.Restore();
    return calls;
}

}  // namespace ew::ui::backend
