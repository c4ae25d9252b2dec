/*
 * Forwards each KeystrokeSink call unchanged to a wrapped sink and returns that sink's result. A
 * test subclass overrides only the calls it intercepts and can still reach the real sink through
 * real_. The wrapped sink is held by reference, so it must outlive this object.
 */
#pragma once

#include "browser-monitor/ports/KeystrokeSink.h"

namespace kivo::test {

// Passes every call on to another keyboard; a test's keyboard overrides only what it watches or changes.
class ForwardingKeystrokeSink : public KeystrokeSink {
public:
    explicit ForwardingKeystrokeSink(KeystrokeSink& real) : real_(real) {}
    bool hasKeyboardFocus(WindowHandle w) override { return real_.hasKeyboardFocus(w); }
    std::optional<std::string> keyboardText(const std::string& url) override {
        return real_.keyboardText(url);
    }
    KeystrokeResult focusAddressField(WindowHandle w) override { return real_.focusAddressField(w); }
    KeystrokeResult selectAll(WindowHandle w) override { return real_.selectAll(w); }
    KeystrokeResult typeText(WindowHandle w, const std::string& text) override {
        return real_.typeText(w, text);
    }
    KeystrokeResult pressReturn(WindowHandle w) override { return real_.pressReturn(w); }
    KeystrokeResult pressDelete(WindowHandle w) override { return real_.pressDelete(w); }
    KeystrokeResult pressEscape(WindowHandle w) override { return real_.pressEscape(w); }
    // count is passed on as given, with no check or clamping here.
    KeystrokeResult pressBackspace(WindowHandle w, int count) override {
        return real_.pressBackspace(w, count);
    }

protected:
    // Protected so that an override can call the real keyboard before or after making its own
    // change.
    KeystrokeSink& real_;
};

} // namespace kivo::test
