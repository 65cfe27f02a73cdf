#pragma once

#include <functional>

#include "engine/actions/Action.h"

namespace engine {

// Calls a function; the reverse calls the same function.
class Call : public InstantAction {
public:
    static Call* create(std::function<void()> function);
    Call* clone() const override;
    Call* reverse() const override;
    void update(float t) override;

protected:
    Call() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);

private:
    std::function<void()> function_;
};

// Makes the target visible; the reverse hides it.
class Show : public InstantAction {
public:
    static Show* create();
    Show* clone() const override;
    InstantAction* reverse() const override;
    void update(float t) override;

protected:
    Show() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);
};

// Makes the target invisible; the reverse shows it.
class Hide : public InstantAction {
public:
    static Hide* create();
    Hide* clone() const override;
    InstantAction* reverse() const override;
    void update(float t) override;

protected:
    Hide() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);
};

// Removes the target from its parent, with clean-up (which stops this action
// and every other action of the target); has no reverse.
class RemoveSelf : public InstantAction {
public:
    static RemoveSelf* create();
    RemoveSelf* clone() const override;
    void update(float t) override;

protected:
    RemoveSelf() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);
};

}  // namespace engine
