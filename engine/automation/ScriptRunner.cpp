/*
 * Drives the shared director from a script, turning commands into touches, a back key and hook
 * calls. Whole scripts are parsed up front into commands_, while streamed and fed lines wait in a
 * locked queue and are parsed only when nextCommand() takes them. Each beforeFrame() first
 * advances the wait, tap or drag under way, then executes further commands until one holds the
 * frame, none is available or the run stops. Once status_ leaves Running, through fail(), Quit or
 * the end of the script, later calls change nothing.
 */
#include "engine/automation/ScriptRunner.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/automation/SceneDump.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"

namespace engine {

// Lines handed over by the reader thread. Shared with that thread, which may
// still sit in a blocking read when the runner is gone.
struct ScriptRunner::LineSource {
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<std::string> lines;
    // Set by the reader thread when its stream runs out. A feed has no such thread, so this stays
    // false and an empty feed queue means "nothing yet", not the end.
    bool ended = false;
};

ScriptRunner::ScriptRunner() : out_(&std::cout) {}
ScriptRunner::~ScriptRunner() = default;

std::unique_ptr<ScriptRunner> ScriptRunner::fromText(const std::string& text, std::string& error) {
    std::unique_ptr<ScriptRunner> runner(new ScriptRunner());
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines are counted too, so the number in an error matches the line in
        // the text.
        ScriptLine parsed = parseScriptLine(line, ++number);
        if (!parsed.ok()) {
            error = parsed.error;
            return nullptr;
        }
        if (parsed.command) runner->commands_.push_back(*parsed.command);
    }
    return runner;
}

std::unique_ptr<ScriptRunner> ScriptRunner::fromFile(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read the script " + path;
        return nullptr;
    }
    std::ostringstream text;
    text << file.rdbuf();
    auto runner = fromText(text.str(), error);
    if (!runner) error = path + ": " + error;
    return runner;
}

std::unique_ptr<ScriptRunner> ScriptRunner::fromStream(std::istream& in) {
    std::unique_ptr<ScriptRunner> runner(new ScriptRunner());
    auto source = std::make_shared<LineSource>();
    runner->stream_ = source;
    // Detached, since joining a thread stuck in a read would hang the destructor. It owns a share
    // of the queue but only refers to the stream. Reading happens outside the lock, so a blocked
    // read never holds up nextCommand().
    std::thread([source, &in] {
        std::string line;
        while (std::getline(in, line)) {
            std::lock_guard<std::mutex> lock(source->mutex);
            source->lines.push_back(line);
            source->arrived.notify_all();
        }
        std::lock_guard<std::mutex> lock(source->mutex);
        source->ended = true;
        source->arrived.notify_all();
    }).detach();
    return runner;
}

std::uint64_t ScriptRunner::stepsSinceLastLook() const {
    // Game time, not frames: a window or a page runs as many 1/60-s steps as
    // the wall clock has passed, none in a quick frame, several in a slow one.
    // With the game in the background no step runs, and each frame counts as
    // one, as a headless frame does.
    const Director& director = Director::shared();
    if (!director.isAnimating()) return 1;
    return director.frameCount() - waitSeen_;
}

std::unique_ptr<ScriptRunner> ScriptRunner::fromFeed() {
    std::unique_ptr<ScriptRunner> runner(new ScriptRunner());
    runner->stream_ = std::make_shared<LineSource>();
    return runner;
}

void ScriptRunner::feed(const std::string& line) {
    // A runner built from a whole script has no queue, so the line is dropped.
    if (!stream_) return;
    std::lock_guard<std::mutex> lock(stream_->mutex);
    stream_->lines.push_back(line);
    stream_->arrived.notify_all();
}

bool ScriptRunner::isIdle() const {
    // inputQueued_ is not looked at: asked between beforeFrame() and its frame, this could answer
    // true while a touch is still undelivered.
    if (tapUpPending_ || drag_) return false;
    // Called after a frame: that frame's steps count as the next beforeFrame() will count them.
    if (waitSteps_ > 0 && static_cast<std::uint64_t>(waitSteps_) > stepsSinceLastLook()) return false;
    if (stream_) {
        std::lock_guard<std::mutex> lock(stream_->mutex);
        if (!stream_->lines.empty()) return false;
    } else if (nextIndex_ < commands_.size()) {
        return false;
    }
    return true;
}

// With `out` empty, true means no line has arrived yet, and false means the end or a failure;
// status_ tells those two apart. Blank and comment lines are skipped within the same call.
bool ScriptRunner::nextCommand(bool mayBlock, std::optional<ScriptCommand>& out) {
    out.reset();
    if (!stream_) {
        if (nextIndex_ >= commands_.size()) return false;
        out = commands_[nextIndex_++];
        return true;
    }
    for (;;) {
        std::string line;
        {
            std::unique_lock<std::mutex> lock(stream_->mutex);
            // With a feed, mayBlock must be false: feed() runs on the thread that would be waiting
            // here, so nothing could wake it.
            if (mayBlock) stream_->arrived.wait(lock, [&] { return !stream_->lines.empty() || stream_->ended; });
            // The queue is checked before `ended`, so lines read before the stream closed are
            // still carried out.
            if (stream_->lines.empty()) return !stream_->ended;  // nothing yet: true, the stream goes on
            line = std::move(stream_->lines.front());
            stream_->lines.pop_front();
        }
        ScriptLine parsed = parseScriptLine(line, ++streamLine_);
        if (!parsed.ok()) {
            fail("stdin: " + parsed.error);
            return false;
        }
        if (parsed.command) {
            out = *parsed.command;
            return true;
        }
    }
}

ScriptRunner::Status ScriptRunner::fail(const std::string& message) {
    status_ = Status::Failed;
    error_ = message;
    return status_;
}

ScriptRunner::Status ScriptRunner::beforeFrame(bool mayBlock) {
    if (status_ != Status::Running) return status_;
    Director& director = Director::shared();
    // Cleared on each call, so a script ending in Up stays Running for the frame that delivers it
    // and finishes on the next call.
    inputQueued_ = false;

    if (waitSteps_ > 0) {
        const std::uint64_t ran = stepsSinceLastLook();
        // Moved up only after `ran` is taken; otherwise the same steps would be counted again at
        // the next look.
        waitSeen_ = director.frameCount();
        // With 3 steps left, a frame that ran 2 leaves 1; if the next ran 5, only 1 is taken off
        // and the surplus 4 do not shorten a later wait.
        waitSteps_ -= static_cast<int>(std::min<std::uint64_t>(ran, static_cast<std::uint64_t>(waitSteps_)));
        if (waitSteps_ > 0) return status_;
    }
    if (tapUpPending_) {
        tapUpPending_ = false;
        director.touchEnded(0, tapPoint_);
        inputQueued_ = true;
    }
    if (drag_) {
        // For 3 drag frames, the touch begins in one frame, moves to 1/3, 2/3 and 3/3 in the next
        // three and lifts in the fourth. With 0 drag frames the division is never reached and the
        // lift comes one frame after the start.
        if (dragStep_ < dragFrames_) {
            ++dragStep_;
            director.touchMoved(0, Vec2::lerp(drag_->from, drag_->to, static_cast<float>(dragStep_) / dragFrames_));
            return status_;
        }
        director.touchEnded(0, drag_->to);
        inputQueued_ = true;
        drag_.reset();
    }
    for (;;) {
        std::optional<ScriptCommand> command;
        bool more = nextCommand(mayBlock, command);
        // Must come before the empty-command check, which could overwrite Failed with Finished.
        if (status_ != Status::Running) return status_;
        if (!command) {
            // Input queued just now still needs its frame to be delivered.
            if (!more && !inputQueued_) status_ = Status::Finished;
            return status_;
        }
        bool holdsFrame = false;
        if (!execute(*command, holdsFrame)) return status_;
        if (holdsFrame) return status_;
    }
}

bool ScriptRunner::execute(const ScriptCommand& c, bool& holdsFrame) {
    Director& director = Director::shared();
    using Kind = ScriptCommand::Kind;
    auto where = [&] { return "line " + std::to_string(c.line) + ": "; };
    switch (c.kind) {
    case Kind::Wait: {
        int frames = framesFor(c.seconds);
        // A wait that rounds to no frames, such as 0.005 s (0.3 of a frame), lets the next command
        // run in this same frame.
        if (frames > 0) {
            waitSteps_ = frames;  // this frame's step is the first
            waitSeen_ = director.frameCount();
            holdsFrame = true;
        }
        return true;
    }
    case Kind::Tap:
        director.touchBegan(0, c.from);
        tapPoint_ = c.from;
        // The lift is left to the next beforeFrame(), so the press gets a frame of its own.
        tapUpPending_ = true;
        holdsFrame = true;
        return true;
    case Kind::Down:
        director.touchBegan(0, c.from);
        inputQueued_ = true;
        return true;
    case Kind::Move:
        director.touchMoved(0, c.from);
        inputQueued_ = true;
        return true;
    case Kind::Up:
        director.touchEnded(0, c.from);
        inputQueued_ = true;
        return true;
    case Kind::Drag:
        director.touchBegan(0, c.from);
        // A copy, because the command is a local of beforeFrame()'s loop and the drag outlives it.
        drag_ = c;
        dragFrames_ = framesFor(c.seconds);
        dragStep_ = 0;
        holdsFrame = true;
        return true;
    case Kind::KeyBack:
        director.keyReleased(KeyCode::Back);
        inputQueued_ = true;
        return true;
    case Kind::Background:
        if (hooks_.background) hooks_.background();
        return true;
    case Kind::Foreground:
        if (hooks_.foreground) hooks_.foreground();
        return true;
    case Kind::Dump: {
        const std::string json = dumpRunningScene(c.text == "-" ? -1 : 2);
        if (c.text == "-") {
            *out_ << json << '\n';
            // Unflushed, the dump could sit in the buffer while a program driving the stream waits
            // for it before sending more.
            out_->flush();
            return true;
        }
        std::ofstream file(c.text, std::ios::binary | std::ios::trunc);
        file << json << '\n';
        if (!file.good()) {
            fail(where() + "cannot write the dump " + c.text);
            return false;
        }
        return true;
    }
    case Kind::Shot:
        // Unlike the background and foreground hooks, a missing screenshot hook fails the run.
        if (!hooks_.screenshot || !hooks_.screenshot(c.text)) {
            fail(where() + "cannot take the screenshot " + c.text);
            return false;
        }
        return true;
    case Kind::Log:
        *out_ << c.text << '\n';
        out_->flush();
        return true;
    case Kind::Quit:
        director.end();
        status_ = Status::Finished;
        // Commands after Quit are left unexecuted.
        return false;
    }
    return true;
}

std::string ScriptRunner::closingLine() {
    const Director& director = Director::shared();
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "end frames=%llu time=%.3f missing=%zu",
                  static_cast<unsigned long long>(director.frameCount()), director.gameTime(),
                  missingResourceCount());
    return buffer;
}

}  // namespace engine
