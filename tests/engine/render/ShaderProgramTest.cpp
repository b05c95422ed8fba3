// The shared program builder: a program from good sources; 0 and the driver's message, naming
// the owner and the failing step, for a bad stage or a failed link.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/render/ShaderProgram.h"

namespace ew::test {
namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
out vec2 vUv;
void main() { vUv = aPos; gl_Position = vec4(aPos, 0.0, 1.0); }
)";
const char* kFragment = R"(#version 330 core
in vec2 vUv;
out vec4 colour;
void main() { colour = vec4(vUv, 0.0, 1.0); }
)";
const char* kBroken = "#version 330 core\nvoid main() { this is not GLSL; }\n";
// compiles, but declares the vertex stage's output with another type, which only the link sees
const char* kMismatched = R"(#version 330 core
in vec3 vUv;
out vec4 colour;
void main() { colour = vec4(vUv, 1.0); }
)";

TEST_F(RenderTest, ShaderProgramBuilderLogsWhatFailed) {
    struct Case {
        const char* name;
        const char* vertex;
        const char* fragment;
        const char* logged;  // nullptr: builds
    };
    const Case cases[] = {
        {"good", kVertex, kFragment, nullptr},
        {"bad vertex stage", kBroken, kFragment, "Probe: vertex shader compile failed: "},
        {"bad fragment stage", kVertex, kBroken, "Probe: fragment shader compile failed: "},
        {"stages that do not link", kVertex, kMismatched, "Probe: shader link failed: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        unsigned program = BuildShaderProgram(c.vertex, c.fragment, "Probe");
        if (!c.logged) {
            EXPECT_NE(program, 0u);
            EXPECT_EQ(log.Count(LogLevel::Error), 0);
            continue;
        }
        EXPECT_EQ(program, 0u);
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        const std::string& line = log.Lines().back().text;
        EXPECT_EQ(line.rfind(c.logged, 0), 0u) << line;
        EXPECT_GT(line.size(), std::string(c.logged).size()) << "the driver's message is missing";
    }
}

}  // namespace
}  // namespace ew::test
