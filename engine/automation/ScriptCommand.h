#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Geometry.h"

namespace engine {

// One line of an automation script. Coordinates are design points with the
// origin at the bottom left, times are seconds of game time.
struct ScriptCommand {
    enum class Kind { Wait, Tap, Down, Move, Up, Drag, KeyBack, Background, Foreground, Dump, Shot, Log, Quit };

    Kind kind = Kind::Wait;
    int line = 0;
    Vec2 from;            // tap, down, move, up; drag start
    Vec2 to;              // drag end
    double seconds = 0;   // wait, drag
    std::string text;     // dump / shot file ("-" = standard output for dump), log text
};

// What one line holds: a command, nothing (blank or comment), or an error.
struct ScriptLine {
    std::optional<ScriptCommand> command;
    std::string error;  // set when the line is wrong
    bool ok() const { return error.empty(); }
};

// '#' starts a comment at the start of a line or after a space.
ScriptLine parseScriptLine(std::string_view line, int number);

// Frames a span of game time covers: whole 1/60 s frames, rounded to the nearest.
int framesFor(double seconds);

}  // namespace engine
