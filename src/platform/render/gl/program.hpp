// A linked GLSL program and its uniforms by name. A shader that fails to build is the
// programmer's mistake: it stops the game with the compiler's log.
#pragma once
#include <string>

namespace st::gl {

class Program {
public:
    Program() = default;
    Program(const char* name, const char* vertex_source, const char* fragment_source);
    Program(Program&& other) noexcept;
    Program& operator=(Program&& other) noexcept;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program();

    unsigned id() const { return id_; }
    /// How many programs have been built so far, by every renderer.
    static int built_count();
    void use() const;
    /// The uniform's location, or -1 when the program has none of that name (setting -1 is a no-op).
    int uniform(const char* name) const;

private:
    unsigned id_ = 0;
    std::string name_;
};

/// Stops with a message when GL has recorded an error: a programmer's mistake in debug builds.
void check_errors(const char* where);

}  // namespace st::gl
