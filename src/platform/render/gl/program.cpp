/*
 * Builds GLSL programs from source and owns their GL names, deleting each with its Program. The
 * constructor compiles both shaders and links them, and aborts with the log on failure, so a
 * Program built from sources holds a linked program. Moving hands the name over and leaves 0
 * behind, which the destructor skips.
 */
#include "platform/render/gl/program.hpp"

#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace st::gl {

namespace {

int programs_built = 0;  // GL is used from one thread

// Does not return on failure, so the caller can attach the result unchecked. A log longer than the
// buffer is cut short.
GLuint compile(const char* program_name, GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[4096] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "render: the %s %s shader does not compile:\n%s\n", program_name,
                     kind == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
        std::abort();
    }
    return shader;
}

}  // namespace

Program::Program(const char* name, const char* vertex_source, const char* fragment_source) : name_(name) {
    const GLuint vs = compile(name, GL_VERTEX_SHADER, vertex_source);
    const GLuint fs = compile(name, GL_FRAGMENT_SHADER, fragment_source);
    ++programs_built;
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // An attached shader is only marked for deletion here; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[4096] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        std::fprintf(stderr, "render: the %s program does not link:\n%s\n", name, log);
        std::abort();
    }
}

int Program::built_count() { return programs_built; }

Program::Program(Program&& other) noexcept : id_(std::exchange(other.id_, 0)), name_(std::move(other.name_)) {}

Program& Program::operator=(Program&& other) noexcept {
    // Without this test a move onto itself would delete the program and then keep its dead name.
    if (this != &other) {
        if (id_) glDeleteProgram(id_);
        id_ = std::exchange(other.id_, 0);
        name_ = std::move(other.name_);
    }
    return *this;
}

Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

void Program::use() const { glUseProgram(id_); }

int Program::uniform(const char* name) const { return glGetUniformLocation(id_, name); }

// Reads one recorded error, which may stem from any GL call since the last check, not just the one
// before. With NDEBUG it does nothing.
void check_errors(const char* where) {
#ifndef NDEBUG
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        std::fprintf(stderr, "render: GL error 0x%04x after %s\n", error, where);
        std::abort();
    }
#else
    (void)where;
#endif
}

}  // namespace st::gl
