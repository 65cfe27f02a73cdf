#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/automation/ScriptCommand.h"

namespace engine {

// Plays an automation script against the director, one frame at a time:
// beforeFrame() runs at the start of every frame and injects that frame's
// input. Commands that take time (wait, tap, drag) hold the script for their
// frames; the others run at once, in order, at the start of the same frame.
// Touches use touch id 0. An unknown command or a bad argument stops the run
// with an error naming the line.
class ScriptRunner {
public:
    struct Hooks {
        std::function<void()> background;
        std::function<void()> foreground;
        std::function<bool(const std::string& path)> screenshot;
    };
    enum class Status { Running, Finished, Failed };

    // A whole script, checked before anything runs. Null and `error` set when a line is wrong.
    static std::unique_ptr<ScriptRunner> fromText(const std::string& text, std::string& error);
    static std::unique_ptr<ScriptRunner> fromFile(const std::string& path, std::string& error);
    // Lines read from `in` as they arrive (on a reader thread of their own),
    // so another program can drive the game; a wrong line stops the run when
    // it is reached. `in` must outlive the runner.
    static std::unique_ptr<ScriptRunner> fromStream(std::istream& in);
    // Lines handed over with feed() by whoever drives the game (a web page),
    // on the main thread; the run never reaches the end of them.
    static std::unique_ptr<ScriptRunner> fromFeed();
    void feed(const std::string& line);
    // After a frame: every line fed or read so far has been carried out, no
    // command holds frames any more and the input it queued has had its frame.
    bool isIdle() const;
    ~ScriptRunner();

    void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }
    // Dumps to "-" and log lines go here (standard output by default).
    void setOutput(std::ostream& out) { out_ = &out; }

    // `mayBlock`: wait for the next line of a stream when none has arrived
    // (headless: nothing else can happen meanwhile); in a window the game runs on.
    Status beforeFrame(bool mayBlock);
    Status status() const { return status_; }
    const std::string& error() const { return error_; }

    // The line printed at the end of a run: frames, game time, missing resources.
    static std::string closingLine();

private:
    struct LineSource;
    ScriptRunner();
    bool nextCommand(bool mayBlock, std::optional<ScriptCommand>& out);
    // False when the run must stop (quit, or a failure).
    bool execute(const ScriptCommand& command, bool& holdsFrame);
    Status fail(const std::string& message);
    // The 1/60-s steps a wait has had since it last looked.
    std::uint64_t stepsSinceLastLook() const;

    std::vector<ScriptCommand> commands_;
    std::size_t nextIndex_ = 0;
    std::shared_ptr<LineSource> stream_;
    int streamLine_ = 0;

    Hooks hooks_;
    std::ostream* out_;
    Status status_ = Status::Running;
    std::string error_;

    // A command still running over the next frames.
    int waitSteps_ = 0;            // 1/60-s steps of a wait still to run
    std::uint64_t waitSeen_ = 0;   // the director's step count when last looked at
    bool tapUpPending_ = false;
    Vec2 tapPoint_;
    std::optional<ScriptCommand> drag_;
    int dragFrames_ = 0;
    int dragStep_ = 0;
    bool inputQueued_ = false;  // this frame's input waits for its frame
};

}  // namespace engine
