/*
 * Parses one script line into a ScriptLine holding a command, an error, or neither for a blank or
 * comment-only line. parseScriptLine() strips the comment, splits the rest into words and picks a
 * branch by the first word; the branch checks its arguments before filling the command, and bad
 * input leaves through fail(). The words are views into the caller's text, so whatever goes into
 * the result is copied.
 */
#include "engine/automation/ScriptCommand.h"

#include <cmath>
#include <vector>

#include "engine/core/Decimal.h"

namespace engine {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// A '#' opens a comment only at the start or after white space: "log level#3 # done" keeps "log
// level#3 ".
std::string_view stripComment(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '#' && (i == 0 || isSpace(s[i - 1]))) return s.substr(0, i);
    }
    return s;
}

std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isSpace(s[i])) ++i;
        std::size_t start = i;
        while (i < s.size() && !isSpace(s[i])) ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

// Infinity and NaN are refused here because a NaN would slip past the "< 0" checks on seconds
// below.
bool number(std::string_view w, double& out) {
    if (w.empty()) return false;
    if (w.front() == '+') w.remove_prefix(1);
    return parseDecimal(w, out) && std::isfinite(out);
}

}  // namespace

int framesFor(double seconds) {
    return static_cast<int>(std::llround(seconds * 60.0));
}

ScriptLine parseScriptLine(std::string_view raw, int lineNumber) {
    ScriptLine result;
    std::string_view line = trim(stripComment(raw));
    if (line.empty()) return result;

    auto fail = [&](const std::string& why) {
        result.command.reset();
        result.error = "line " + std::to_string(lineNumber) + ": " + why + " (\"" + std::string(trim(raw)) + "\")";
        return result;
    };

    // The line is trimmed and not empty, so w[0] exists and starts at its first character; rest()
    // relies on that when it cuts the name off by length.
    std::vector<std::string_view> w = words(line);
    const std::string name(w[0]);
    ScriptCommand cmd;
    cmd.line = lineNumber;

    // Commands that take a text keep the rest of the line as it is.
    auto rest = [&]() { return std::string(trim(line.substr(w[0].size()))); };
    // The count must match exactly, with one more word for the command name: "drag 1 2 3 4 0.5"
    // has six words for five numbers. Extra words are refused too.
    auto numbers = [&](std::size_t count, double* out) -> bool {
        if (w.size() != count + 1) return false;
        for (std::size_t i = 0; i < count; ++i) {
            if (!number(w[i + 1], out[i])) return false;
        }
        return true;
    };
    // Sized for drag, which takes the most numbers; a new command with more needs a larger array.
    double n[5];

    if (name == "wait") {
        if (!numbers(1, n)) return fail("wait takes one number of seconds");
        if (n[0] < 0) return fail("wait takes seconds >= 0");
        cmd.kind = ScriptCommand::Kind::Wait;
        cmd.seconds = n[0];
    } else if (name == "tap" || name == "down" || name == "move" || name == "up") {
        if (!numbers(2, n)) return fail(name + " takes two numbers X Y");
        cmd.kind = name == "tap" ? ScriptCommand::Kind::Tap
                 : name == "down" ? ScriptCommand::Kind::Down
                 : name == "move" ? ScriptCommand::Kind::Move
                                  : ScriptCommand::Kind::Up;
        cmd.from = {static_cast<float>(n[0]), static_cast<float>(n[1])};
    } else if (name == "drag") {
        if (!numbers(5, n)) return fail("drag takes X1 Y1 X2 Y2 S");
        if (n[4] < 0) return fail("drag takes seconds >= 0");
        cmd.kind = ScriptCommand::Kind::Drag;
        cmd.from = {static_cast<float>(n[0]), static_cast<float>(n[1])};
        cmd.to = {static_cast<float>(n[2]), static_cast<float>(n[3])};
        cmd.seconds = n[4];
    } else if (name == "key") {
        // The size is tested first, so w[1] is read only when it exists.
        if (w.size() != 2 || w[1] != "back") return fail("the only key is 'key back'");
        cmd.kind = ScriptCommand::Kind::KeyBack;
    } else if (name == "background" || name == "foreground" || name == "quit") {
        if (w.size() != 1) return fail(name + " takes no argument");
        cmd.kind = name == "background" ? ScriptCommand::Kind::Background
                 : name == "foreground" ? ScriptCommand::Kind::Foreground
                                        : ScriptCommand::Kind::Quit;
    } else if (name == "dump" || name == "shot") {
        if (w.size() != 2) return fail(name + " takes one file name");
        // "-" is refused for shot only; dump accepts it and passes it on as its text.
        if (name == "shot" && w[1] == "-") return fail("shot needs a file name");
        cmd.kind = name == "dump" ? ScriptCommand::Kind::Dump : ScriptCommand::Kind::Shot;
        cmd.text = std::string(w[1]);
    } else if (name == "log") {
        cmd.kind = ScriptCommand::Kind::Log;
        // Spacing inside the text survives, an empty text is accepted, and a trailing comment is
        // already gone.
        cmd.text = rest();
    } else {
        return fail("unknown command '" + name + "'");
    }
    result.command = cmd;
    return result;
}

}  // namespace engine
