#pragma once

#include "browser-monitor/ports/ShellExtensionPort.h"

#include <map>
#include <utility>

namespace kivo {

// A shell with Kivo's extension in it, outside GNOME until told otherwise. The shell's side is set by the
// test; the port reports it at its next read (unknown before the first), at once unless answers are held (a
// shell that has not answered yet). A shell set to unknown is one that does not answer.
class SimulatedShellExtension final : public ShellExtensionPort {
public:
    // Sets what the shell answers from now on; the reported state follows at the next read.
    void setShell(State state, bool allOff = false) {
        shell_ = state;
        shellAllOff_ = allOff;
    }
    // While held, reads wait; releasing answers the waiting one.
    void holdAnswers(bool held) {
        held_ = held;
        if (!held && pending_)
            answer();
    }
    int enableCount() const { return enables_; }

    State state() const override { return state_; }
    bool allExtensionsOff() const override { return allOff_; }
    void refresh() override {
        if (held_)
            pending_ = true;
        else
            answer();
    }
    void enable() override {
        ++enables_;
        // The shell enables only an extension it knows.
        if (shell_ == State::disabled) {
            shell_ = State::enabled;
            shellAllOff_ = false;
        }
        refresh();
    }
    ObserverToken addObserver(std::function<void()> observer) override {
        observers_.emplace(next_, std::move(observer));
        return next_++;
    }
    void removeObserver(ObserverToken token) override { observers_.erase(token); }

private:
    void answer() {
        pending_ = false;
        state_ = shell_;
        allOff_ = shellAllOff_;
        for (auto observers = observers_; auto& [token, observer] : observers) {
            if (observers_.count(token) > 0)
                observer();
        }
    }

    State shell_ = State::notNeeded;
    bool shellAllOff_ = false;
    State state_ = State::unknown;
    bool allOff_ = false;
    bool held_ = false;
    bool pending_ = false;
    int enables_ = 0;
    std::map<int, std::function<void()>> observers_;
    int next_ = 1;
};

} // namespace kivo
