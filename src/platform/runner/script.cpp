// Reads the runner's input script line by line, checking each command's words and ranges.
#include "platform/runner/script.hpp"
#include "platform/runner/parse_number.hpp"
#include "platform/services/printable_text.hpp"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <system_error>

namespace st {
namespace {

using Kind = ScriptCommand::Kind;

constexpr int max_screen_side_px = 16384;
// The messages in read_command spell out 0..5, so they change with this count.
constexpr int touch_zone_count = 6;

// What went wrong on the line being read; caught in parse_script and given the file and line.
struct LineError {
    std::string message;
};

// Leaves the current line at once by throwing. LineError does not derive from std::exception and
// is caught only in parse_script, so the helpers that call this have to run inside its try block.
[[noreturn]] void fail(std::string message) { throw LineError{std::move(message)}; }

std::string quote(std::string_view text) { return "'" + std::string(text) + "'"; }

std::optional<int> parse_int(std::string_view text) { return parse_whole<int>(text); }

// The carriage return counts as blank because parse_script cuts lines at '\n' only; a file with
// Windows line ends then reads the same.
bool is_blank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r'; }

// Splits a line into words, dropping the comment. A word that opens with a
// double quote runs to the closing quote and may hold spaces and `#`.
std::vector<std::string> split_words(std::string_view line) {
    std::vector<std::string> words;
    size_t at = 0;
    while (at < line.size()) {
        if (is_blank(line[at])) {
            ++at;
            continue;
        }
        if (line[at] == '#') break;

        std::string word;
        // A quoted word is pushed even when it is empty, so "" can stand for an empty value after
        // `set`.
        if (line[at] == '"') {
            ++at;
            bool closed = false;
            while (at < line.size()) {
                char ch = line[at++];
                if (ch == '"') {
                    closed = true;
                    break;
                }
                // at already points past the backslash here. An escaped quote or backslash is
                // added without its backslash, and since it is consumed here it cannot close the
                // text; anything else, such as \n, is an error.
                if (ch == '\\') {
                    if (at == line.size() || (line[at] != '"' && line[at] != '\\'))
                        fail("a quoted text may only escape \\\" and \\\\");
                    ch = line[at++];
                }
                word += ch;
            }
            if (!closed) fail("a quoted text is missing its closing quote");
            // Refuses "a"b, which would otherwise fall apart into two words. A comment may follow
            // the quote directly.
            if (at < line.size() && !is_blank(line[at]) && line[at] != '#')
                fail("a closing quote must be followed by a space");
        } else {
            // A plain word ends at a blank or at '#', so `quit#now` is the word quit and a
            // comment. A backslash has no special meaning here.
            while (at < line.size() && !is_blank(line[at]) && line[at] != '#') {
                if (line[at] == '"') fail("a quote may only open a word, found one inside " + quote(word + '"'));
                word += line[at++];
            }
        }
        words.push_back(std::move(word));
    }
    return words;
}

// The error text key_names in read_command lists the same keys and has to be kept in step.
constexpr std::array<std::string_view, 10> named_keys = {
    "Up", "Down", "Left", "Right", "LeftShift", "LeftCtrl", "RightCtrl", "Space", "Escape", "F11"};

// Case matters: "A" and "Up" are keys, "a" and "up" are not.
bool is_key_name(std::string_view name) {
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return true;
    for (auto key : named_keys)
        if (key == name) return true;
    return false;
}

// Hands out the words after the command word, each checked against what the command expects.
class WordReader {
public:
    WordReader(const std::vector<std::string>& words, std::string_view command)
        : words_(words), command_(command) {}

    bool at_end() const { return next_ >= words_.size(); }
    // Gives an empty view at the end, so callers can compare it with a keyword without asking
    // at_end first.
    std::string_view peek() const { return at_end() ? std::string_view{} : std::string_view(words_[next_]); }

    const std::string& word(std::string_view expects) {
        if (at_end()) fail("'" + std::string(command_) + "' expects " + std::string(expects) + ", got nothing");
        // Returns a reference into words_ and moves on, so each word is handed out once; it stays
        // valid because the reader never changes the vector.
        return words_[next_++];
    }

    // With the default bounds any finite number passes.
    double number(std::string_view expects, double low = -std::numeric_limits<double>::infinity(),
                  double high = std::numeric_limits<double>::infinity()) {
        const std::string& text = word(expects);
        auto value = parse_finite(text);
        if (!value || *value < low || *value > high) reject(expects, text);
        return *value;
    }

    // "3.0" is refused: parse_int stops at the dot, and the whole text has to be the number.
    int whole(std::string_view expects, int low, int high) {
        const std::string& text = word(expects);
        auto value = parse_int(text);
        if (!value || *value < low || *value > high) reject(expects, text);
        return *value;
    }

    // Returns the index of the word in choices.
    template <size_t N>
    size_t one_of(std::string_view expects, const std::array<std::string_view, N>& choices) {
        const std::string& text = word(expects);
        // Callers use the index to look up a parallel array or compare it with 0, so the order of
        // choices matters to them.
        for (size_t i = 0; i < N; ++i)
            if (choices[i] == text) return i;
        reject(expects, text);
    }

    // May return nothing at all. Moving next_ to the end lets the later finish pass.
    std::vector<std::string> rest() {
        // next_ must not be beyond the end here, which holds because parse_script refuses a line
        // of fewer than two words.
        std::vector<std::string> remaining(words_.begin() + static_cast<std::ptrdiff_t>(next_), words_.end());
        next_ = words_.size();
        return remaining;
    }

    void finish() const {
        if (!at_end()) fail("'" + std::string(command_) + "' takes nothing more, got " + quote(words_[next_]));
    }

    [[noreturn]] void reject(std::string_view expects, std::string_view got) const {
        fail("'" + std::string(command_) + "' expects " + std::string(expects) + ", got " + quote(got));
    }

private:
    // A reference, not a copy: the words have to outlive the reader, as they do in parse_script.
    const std::vector<std::string>& words_;
    std::string_view command_;
    size_t next_ = 2;  // past the time and the command word
};

constexpr std::string_view member_target_form = "a target OBJECT.Component.member";

// Fills name, component and member from "OBJECT.Component.member".
void read_member_target(WordReader& reader, ScriptCommand& command) {
    const std::string& text = reader.word(member_target_form);
    auto first_dot = text.find('.');
    // "Door.Hinge.speed" has its dots at 4 and 10, so the component is the 5 characters from index
    // 5. A third dot makes the target invalid.
    auto second_dot = first_dot == std::string::npos ? first_dot : text.find('.', first_dot + 1);
    bool three_parts = second_dot != std::string::npos && text.find('.', second_dot + 1) == std::string::npos;
    // Each part needs at least one character: ".B.c", "A..c" and "A.B." are refused.
    if (!three_parts || first_dot == 0 || second_dot == first_dot + 1 || second_dot + 1 == text.size())
        reader.reject(member_target_form, text);
    command.name = text.substr(0, first_dot);
    command.component = text.substr(first_dot + 1, second_dot - first_dot - 1);
    command.member = text.substr(second_dot + 1);
}

constexpr std::array<std::string_view, 2> down_up = {"down", "up"};

// Each reader call consumes the next word, so the order of the statements in a branch is the word
// order of the command: `key down Up` reads down first, then the key. Swapping two of them changes
// the script language.
void read_command(WordReader& reader, std::string_view verb, ScriptCommand& command) {
    if (verb == "key") {
        command.kind = reader.one_of("down or up", down_up) == 0 ? Kind::KeyDown : Kind::KeyUp;
        constexpr std::string_view key_names =
            "a key (Up, Down, Left, Right, LeftShift, LeftCtrl, RightCtrl, Space, Escape, A..Z or F11)";
        command.name = reader.word(key_names);
        if (!is_key_name(command.name)) reader.reject(key_names, command.name);
    } else if (verb == "axis") {
        constexpr std::array<std::string_view, 2> axes = {"Horizontal", "Vertical"};
        command.kind = Kind::Axis;
        command.name = axes[reader.one_of("an axis (Horizontal or Vertical)", axes)];
        command.a = reader.number("a value -1..1", -1, 1);
    } else if (verb == "button") {
        constexpr std::array<std::string_view, 2> buttons = {"Fire2", "Fire3"};
        command.kind = reader.one_of("down or up", down_up) == 0 ? Kind::ButtonDown : Kind::ButtonUp;
        command.name = buttons[reader.one_of("a button (Fire2 or Fire3)", buttons)];
    } else if (verb == "stick") {
        // Only peeks, because a word other than release is the angle and must still be there for
        // number to read.
        if (reader.peek() == "release") {
            // Consumes the keyword; left in place, it would make finish report it as a surplus
            // word.
            reader.word("release");
            command.kind = Kind::StickRelease;
        } else {
            command.kind = Kind::Stick;
            command.a = reader.number("an angle -180..180 degrees or release", -180, 180);
            command.b = reader.number("a tilt 0..1", 0, 1);
        }
    } else if (verb == "zone") {
        constexpr std::array<std::string_view, 3> actions = {"press", "release", "tap"};
        // Runs parallel to actions: "tap" has index 2 there and selects ZoneTap here.
        constexpr std::array<Kind, 3> kinds = {Kind::ZonePress, Kind::ZoneRelease, Kind::ZoneTap};
        command.a = reader.whole("an index 0..5", 0, touch_zone_count - 1);
        command.kind = kinds[reader.one_of("press, release or tap", actions)];
    } else if (verb == "tap") {
        command.kind = Kind::Tap;
        command.a = reader.number("x as a fraction 0..1 of the screen width", 0, 1);
        command.b = reader.number("y as a fraction 0..1 of the screen height", 0, 1);
    } else if (verb == "teleport") {
        // Read before the peek for "to", so even an object called "to" can be the one that moves.
        command.name = reader.word("an object tag or name");
        if (reader.peek() == "to") {
            reader.word("to");
            command.kind = Kind::TeleportTo;
            command.target = reader.word("the tag or name of the object to go to");
        } else {
            command.kind = Kind::Teleport;
            command.a = reader.number("x y z (numbers) or 'to' and an object");
            command.b = reader.number("a number for y");
            command.c = reader.number("a number for z");
            // The yaw is optional; without a fourth number command.d is left as it was.
            if (!reader.at_end()) command.d = reader.number("a yaw in degrees");
        }
    } else if (verb == "screen") {
        command.kind = Kind::Screen;
        command.a = reader.whole("a width 1..16384 pixels", 1, max_screen_side_px);
        command.b = reader.whole("a height 1..16384 pixels", 1, max_screen_side_px);
    } else if (verb == "set") {
        command.kind = Kind::Set;
        read_member_target(reader, command);
        // Kept as text, with no check of its type here. Exactly one word is taken, so a value with
        // spaces needs quotes.
        command.args.push_back(reader.word("a value (a number, true/false or text)"));
    } else if (verb == "call") {
        command.kind = Kind::Call;
        read_member_target(reader, command);
        command.args = reader.rest();
    } else if (verb == "dump") {
        command.kind = Kind::Dump;
        command.name = reader.word("a file name");
    } else if (verb == "screenshot") {
        command.kind = Kind::Screenshot;
        command.name = reader.word("a file name");
    } else if (verb == "quit") {
        command.kind = Kind::Quit;
    } else {
        fail("unknown command " + quote(verb) +
             " (expected key, axis, button, stick, zone, tap, teleport, screen, set, call, dump, screenshot or quit)");
    }
    // Runs after every command that was read, so `quit now` is an error rather than a quit.
    reader.finish();
}

}  // namespace

ScriptResult parse_script(std::string_view text, const std::string& file_name) {
    constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";
    // Left in, the mark would become part of the first word, and a time there would not parse.
    if (text.starts_with(utf8_bom)) text.remove_prefix(utf8_bom.size());

    ScriptResult result;
    double previous_at_s = 0;
    std::string previous_time_text;
    int line_number = 0;
    size_t line_start = 0;
    // With <= an empty text, or the end after a final newline, still gives one empty line, which
    // yields no command. A last line without a newline sets line_start to size + 1, which ends the
    // loop.
    while (line_start <= text.size()) {
        size_t line_end = text.find('\n', line_start);
        if (line_end == std::string_view::npos) line_end = text.size();
        std::string_view line = text.substr(line_start, line_end - line_start);
        line_start = line_end + 1;
        // Counted before blank and comment lines are skipped, so the numbers in messages match the
        // file.
        ++line_number;

        // The first bad line ends the whole parse: the catch returns an empty command list with
        // the message, dropping the commands read before it.
        try {
            std::vector<std::string> words = split_words(line);
            if (words.empty()) continue;

            ScriptCommand command;
            command.line = line_number;
            auto at_s = parse_finite(words[0]);
            if (!at_s || *at_s < 0)
                fail("a line starts with a time in seconds (0 or more), got " + quote(words[0]));
            // Equal times are allowed, and such commands stay in the order of the file. The times
            // in the result therefore never decrease.
            if (*at_s < previous_at_s)
                fail("time " + words[0] + " goes back before the previous command's " + previous_time_text);
            command.at_s = *at_s + 0.0;  // turns -0 into 0
            if (words.size() < 2) fail("expected a command after the time " + words[0]);

            WordReader reader(words, words[1]);
            read_command(reader, words[1], command);
            previous_at_s = command.at_s;
            // Kept as written, so that the message about going back quotes the script's own
            // spelling.
            previous_time_text = words[0];
            result.commands.push_back(std::move(command));
        } catch (const LineError& error) {
            // The message quotes the line's own words: a control byte in them is shown escaped.
            return {{}, printable(file_name + ":" + std::to_string(line_number) + ": " + error.message)};
        }
    }
    return result;
}

ScriptResult load_script(const std::filesystem::path& path) {
    const std::string file_name = path.string();
    std::error_code status_error;
    // The error_code form does not throw. A missing path is simply not a folder and goes on to the
    // open below, which reports it.
    if (std::filesystem::is_directory(path, status_error))
        return {{}, file_name + ": cannot read the script: it is a folder"};

    // Cleared first, so that a value left by an earlier call is not given as the reason when
    // opening fails.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::string reason = errno != 0 ? std::generic_category().message(errno) : "cannot open it";
        return {{}, file_name + ": cannot read the script (" + reason + ")"};
    }
    std::ostringstream contents;
    // An empty file sets the fail bit on contents, which nobody checks, so an empty script parses
    // to no commands instead of an error.
    contents << in.rdbuf();
    if (in.bad()) return {{}, file_name + ": cannot read the script (a read failed)"};
    return parse_script(contents.str(), file_name);
}

}  // namespace st
