#pragma once

#include <string>

namespace engine {

// What a listener is called with. stopPropagation() keeps the event from the
// listeners after this one.
class Event {
public:
    enum class Kind { Touch, Key, Custom };

    explicit Event(Kind kind) : kind_(kind) {}
    virtual ~Event() = default;

    Kind kind() const { return kind_; }
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    Kind kind_;
    bool stopped_ = false;
};

class TouchEvent : public Event {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };
    explicit TouchEvent(Phase phase) : Event(Kind::Touch), phase_(phase) {}
    Phase phase() const { return phase_; }

private:
    Phase phase_;
};

class KeyEvent : public Event {
public:
    KeyEvent() : Event(Kind::Key) {}
};

// A named event with no payload ("ShowMoreGames").
class CustomEvent : public Event {
public:
    explicit CustomEvent(std::string name) : Event(Kind::Custom), name_(std::move(name)) {}
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

}  // namespace engine
