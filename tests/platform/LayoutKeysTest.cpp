// Which keys type an address on real keyboard layouts, compiled from the system's XKB data: no display.
#include "platform/linux/LayoutKeys.h"
#include "platform/linux/wayland/GnomeInputSources.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <memory>

namespace kivo {
namespace {

// Owns one XKB context and a keymap compiled from the evdev rules for a pc105 model with the given
// layout list; a comma-separated list such as "us,de" gives one group per layout, in that order.
struct Keymap {
    explicit Keymap(const char* layout) {
        const xkb_rule_names names{"evdev", "pc105", layout, "", ""};
        // The constructor body runs after every member initializer, so context already holds a
        // live context here even though it is declared after the constructor. A layout the rules
        // cannot compile leaves keymap null, which each test asserts before using it.
        keymap = xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    }
    // The keymap is released in the destructor body, before the context member is destroyed.
    ~Keymap() { xkb_keymap_unref(keymap); }
    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context{xkb_context_new(XKB_CONTEXT_NO_FLAGS),
                                                                       &xkb_context_unref};
    xkb_keymap* keymap = nullptr;
};

// "AD01/3/AltGr": the key's name, the level (from 1) and the modifier keys held; "-" for no key.
std::string describe(xkb_keymap* keymap, const std::optional<LayoutKeys::Stroke>& stroke) {
    if (!stroke) {
        return "-";
    }
    // stroke->key is an XKB keycode; the keymap turns it into its symbolic name, such as "AD01".
    std::string out = xkb_keymap_key_get_name(keymap, stroke->key);
    // Levels are counted from 0 in the stroke and from 1 in the text, so level 2, the AltGr level,
    // prints as "/3".
    out += "/" + std::to_string(stroke->level + 1);
    // Both flags may be set on one stroke; AltGr is always written before Shift.
    out += stroke->levelThree ? "/AltGr" : "";
    out += stroke->shift ? "/Shift" : "";
    return out;
}

// Looks up each of the 17 characters of the string in each layout and compares the strokes with
// the table entry at the same index; "\\" is a single backslash, so the string and every strokes
// vector are 17 long. Worked case: "@" on "de" is found on key AD01 at level 3 with AltGr, while
// on "us" it is AE02 at level 2 with Shift.
TEST(LayoutKeysTest, EveryCharacterOfAnAddressIsFoundOnTheLevelThatTakesTheFewestModifiers) {
    const std::string characters = "@~{}[]\\|/:?#&=%la";
    struct Case {
        const char* layout;
        // Which group of the compiled keymap LayoutKeys reads; 1 picks the second layout of
        // "us,de".
        xkb_layout_index_t group;
        std::vector<std::string> strokes; // one per character above
        // What shortcut('l') picks, written as describe writes a stroke; "-" where no key carries
        // the letter.
        std::string controlL;             // Ctrl+L
    } cases[] = {
        {"us",
         0,
         {"AE02/2/Shift", "TLDE/2/Shift", "AD11/2/Shift", "AD12/2/Shift", "AD11/1", "AD12/1", "BKSL/1",
          "BKSL/2/Shift", "AB10/1", "AC10/2/Shift", "AB10/2/Shift", "AE03/2/Shift", "AE07/2/Shift", "AE12/1",
          "AE05/2/Shift", "AC09/1", "AC01/1"},
         "AC09/1"},
        // AltGr for @ ~ { } [ ] \ |; ^ and ` are dead keys only (not among these).
        {"de",
         0,
         {"AD01/3/AltGr", "AD12/3/AltGr", "AE07/3/AltGr", "AE10/3/AltGr", "AE08/3/AltGr", "AE09/3/AltGr",
          "AE11/3/AltGr", "LSGT/3/AltGr", "AE07/2/Shift", "AB09/2/Shift", "AE11/2/Shift", "BKSL/1",
          "AE06/2/Shift", "AE10/2/Shift", "AE05/2/Shift", "AC09/1", "AC01/1"},
         "AC09/1"},
        {"fr",
         0,
         {"AE10/3/AltGr", "TLDE/2/Shift", "AE04/3/AltGr", "AE12/3/AltGr", "AE05/3/AltGr", "AE11/3/AltGr",
          "AE08/3/AltGr", "AE06/3/AltGr", "AB09/2/Shift", "AB09/1", "AB07/2/Shift", "AE03/3/AltGr", "AE01/1",
          "AE12/1", "AC11/2/Shift", "AC09/1", "AD01/1"},
         "AC09/1"},
        {"es",
         0,
         {"AE02/3/AltGr", "AE04/3/AltGr", "AE07/3/AltGr", "AE10/3/AltGr", "AE08/3/AltGr", "AE09/3/AltGr",
          "AE11/3/AltGr", "AE01/3/AltGr", "AE07/2/Shift", "AB09/2/Shift", "AE11/2/Shift", "AE03/3/AltGr",
          "AE06/2/Shift", "AE10/2/Shift", "AE05/2/Shift", "AC09/1", "AC01/1"},
         "AC09/1"},
        {"it",
         0,
         {"AD01/3/AltGr", "AE12/3/AltGr", "AE07/3/AltGr", "AE10/3/AltGr", "AE08/3/AltGr", "AE09/3/AltGr",
          "TLDE/1", "TLDE/2/Shift", "AE07/2/Shift", "AB09/2/Shift", "AE11/2/Shift", "AC11/3/AltGr",
          "AE06/2/Shift", "AE10/2/Shift", "AE05/2/Shift", "AC09/1", "AC01/1"},
         "AC09/1"},
        // ~ is a dead key only.
        {"se",
         0,
         {"AE02/3/AltGr", "-", "AE07/3/AltGr", "AE10/3/AltGr", "AE08/3/AltGr", "AE09/3/AltGr", "AE11/3/AltGr",
          "LSGT/3/AltGr", "AE07/2/Shift", "AB09/2/Shift", "AE11/2/Shift", "AE03/2/Shift", "AE06/2/Shift",
          "AE10/2/Shift", "AE05/2/Shift", "AC09/1", "AC01/1"},
         "AC09/1"},
        // No Latin letters at all, so no Ctrl+L either.
        {"ru",
         0,
         {"-", "-", "-", "-", "-", "-", "BKSL/1", "LSGT/2/Shift", "LSGT/1", "AE06/2/Shift", "AE07/2/Shift",
          "-", "-", "AE12/1", "AE05/2/Shift", "-", "-"},
         "-"},
        // The second layout of two, as a group switch leaves it.
        {"us,de",
         1,
         {"AD01/3/AltGr", "AD12/3/AltGr", "AE07/3/AltGr", "AE10/3/AltGr", "AE08/3/AltGr", "AE09/3/AltGr",
          "AE11/3/AltGr", "LSGT/3/AltGr", "AE07/2/Shift", "AB09/2/Shift", "AE11/2/Shift", "BKSL/1",
          "AE06/2/Shift", "AE10/2/Shift", "AE05/2/Shift", "AC09/1", "AC01/1"},
         "AC09/1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        Keymap keymap(c.layout);
        ASSERT_TRUE(keymap.keymap);
        // The strokes below depend on the group chosen here as well as on the keymap.
        const LayoutKeys keys(keymap.keymap, c.group);
        std::vector<std::string> got;
        for (const char ch : characters) {
            // For printable ASCII the XKB keysym equals the character code, so a plain cast gives
            // the keysym: 'a' becomes XKB_KEY_a.
            got.push_back(describe(keymap.keymap, keys.stroke(static_cast<xkb_keysym_t>(ch))));
        }
        EXPECT_EQ(got, c.strokes);
        // On "ru" no key carries a Latin l, so no shortcut stroke is found and describe gives "-".
        EXPECT_EQ(describe(keymap.keymap, keys.shortcut('l')), c.controlL);
        // Return, Delete, Escape and BackSpace must be found on every layout, including the one
        // without Latin letters.
        for (const xkb_keysym_t key : {XKB_KEY_Return, XKB_KEY_Delete, XKB_KEY_Escape, XKB_KEY_BackSpace}) {
            EXPECT_TRUE(keys.stroke(key)) << key;
        }
    }
}

// presses() gives, for each character, the keys to press with its modifier keys first; this test
// turns those keycodes into evdev codes and compares them per layout, then checks that one missing
// character voids the whole sequence.
TEST(LayoutKeysTest, EachCharacterGoesOutAsItsKeyWithTheModifierKeysItsLevelTakesAroundIt) {
    // evdev codes, as fake input sends them: the modifier keys outermost first, then the key itself.
    constexpr std::uint32_t kLevelThree = 84; // <LVL3>, the third-level key of every evdev keymap
    using Keys = std::vector<std::uint32_t>;
    // Each case lists the keys for "@", "{", "~" and "A" in that order.
    struct Case {
        const char* layout;
        xkb_layout_index_t group;
        // One evdev key list per character, modifiers first.
        std::vector<Keys> typed; // "@{~A"
    } cases[] = {
        {"de",
         0,
         {{kLevelThree, KEY_Q}, {kLevelThree, KEY_7}, {kLevelThree, KEY_RIGHTBRACE}, {KEY_LEFTSHIFT, KEY_A}}},
        {"fr",
         0,
         {{kLevelThree, KEY_0}, {kLevelThree, KEY_4}, {KEY_LEFTSHIFT, KEY_GRAVE}, {KEY_LEFTSHIFT, KEY_Q}}},
        {"us",
         0,
         {{KEY_LEFTSHIFT, KEY_2},
          {KEY_LEFTSHIFT, KEY_LEFTBRACE},
          {KEY_LEFTSHIFT, KEY_GRAVE},
          {KEY_LEFTSHIFT, KEY_A}}},
        // The second layout of two, active.
        {"us,de",
         1,
         {{kLevelThree, KEY_Q}, {kLevelThree, KEY_7}, {kLevelThree, KEY_RIGHTBRACE}, {KEY_LEFTSHIFT, KEY_A}}},
    };
    // XKB keycodes of the evdev rules are the evdev codes plus 8, so subtracting 8 makes them
    // comparable with the KEY_ constants: keycode 24, <AD01>, becomes 16, KEY_Q. A nullopt result
    // becomes an empty list, which differs from every expected list.
    const auto evdev = [](const std::optional<std::vector<LayoutKeys::Press>>& presses) {
        std::vector<Keys> out;
        for (const auto& press : presses.value_or(std::vector<LayoutKeys::Press>{})) {
            Keys keys;
            for (const auto key : press.modifiers) {
                keys.push_back(key - 8);
            }
            keys.push_back(press.key - 8);
            out.push_back(keys);
        }
        return out;
    };
    const std::vector<Keys> controlL{{KEY_LEFTCTRL, KEY_L}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        Keymap keymap(c.layout);
        ASSERT_TRUE(keymap.keymap);
        const LayoutKeys keys(keymap.keymap, c.group);
        // With the second argument false each character keeps its own level's modifiers; on "fr"
        // the letter 'A' is Shift with KEY_Q. With true, 'l' is expected as left Ctrl with L
        // instead.
        EXPECT_EQ(evdev(keys.presses({'@', '{', '~', 'A'}, false)), c.typed);
        EXPECT_EQ(evdev(keys.presses({'l'}, true)), controlL);
    }
    // A group with a character the layout lacks (a dead tilde only) gives no key at all.
    Keymap swedish("se");
    // 'a' has a key on "se", yet the whole result is nullopt because '~' has none.
    EXPECT_EQ(LayoutKeys(swedish.keymap, 0).presses({'a', '~'}, false), std::nullopt);
}

// keyboardText turns an address into text the layout can type, or gives nullopt. Characters the
// layout types only through dead keys are percent-encoded where the URL allows that, and text
// already percent-encoded stays as it is.
TEST(LayoutKeysTest, AnAddressIsTypedAsTheLayoutAllowsOrNotAtAll) {
    // Already holds %3A, %2F and %40 escapes; the expected text is identical, so existing escapes
    // are neither decoded nor encoded again.
    const std::string shield = "http://127.0.0.1:8000/shield?blocked=http%3A%2F%2Fexample.com%2F%40name";
    struct Case {
        const char* layout;
        std::string address;
        std::optional<std::string> typed;
    } cases[] = {
        {"us", "http://example.com/@name/~user?q={a}|[b]\\c#top",
         "http://example.com/@name/~user?q={a}|[b]\\c#top"},
        {"de", "http://127.0.0.1:8000/@kivo/~user", "http://127.0.0.1:8000/@kivo/~user"},
        {"fr", "http://127.0.0.1:8000/@kivo/~user", "http://127.0.0.1:8000/@kivo/~user"},
        {"es", "http://127.0.0.1:8000/@kivo/~user", "http://127.0.0.1:8000/@kivo/~user"},
        {"it", "http://127.0.0.1:8000/@kivo/~user", "http://127.0.0.1:8000/@kivo/~user"},
        {"de", shield, shield},
        // Only dead keys: percent-encoded in the path, query, fragment and user information.
        {"se", "http://127.0.0.1:8000/@kivo/~user", "http://127.0.0.1:8000/@kivo/%7Euser"},
        {"se", "http://a~b@example.com/p?q=~#~", "http://a%7Eb@example.com/p?q=%7E#%7E"},
        {"de", "http://example.com/a^b`c", "http://example.com/a%5Eb%60c"},
        {"de", "http://example.com/a%5Eb", "http://example.com/a%5Eb"},
        // Never in the scheme or host.
        {"se", "http://ex~ample.com/", std::nullopt},
        {"ru", "http://example.com/", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.address);
        Keymap keymap(c.layout);
        ASSERT_TRUE(keymap.keymap);
        // Always the first group, since each case compiles a single layout.
        EXPECT_EQ(LayoutKeys(keymap.keymap, 0).keyboardText(c.address), c.typed);
    }
}

// GNOME's input sources, most recently used first: which layout mutter types through.
TEST(GnomeTypingLayoutTest, FollowsTheCurrentSourceOrTheKeyboardSourceBeforeAnEngineWithoutALayout) {
    using Sources = std::vector<std::string>;
    // Maps an IBus engine to the XKB layout it brings; here only hangul brings one, and an empty
    // string means the engine brings none.
    const auto engines = [](const std::string& engine) {
        return engine == "hangul" ? std::string("kr+kr104") : std::string(); // mozc-jp brings none
    };
    // recent and configured are flat lists of type and id pairs. The cases show the first pair of
    // the recent list winning, the configured list used only when the recent one is empty, an
    // engine without a layout skipped for the next pair, an engine with a layout giving that
    // layout, and "us" when nothing qualifies.
    const struct {
        Sources recent, configured;
        std::string layout;
    } cases[] = {
        {{"xkb", "de", "xkb", "us"}, {"xkb", "us", "xkb", "de"}, "de"},
        {{}, {"xkb", "fr+azerty", "xkb", "us"}, "fr+azerty"},
        {{"ibus", "mozc-jp", "xkb", "de"}, {"xkb", "us"}, "de"},
        {{"ibus", "mozc-jp"}, {"ibus", "mozc-jp", "xkb", "de"}, "de"},
        {{"ibus", "hangul", "xkb", "de"}, {"xkb", "de"}, "kr+kr104"},
        {{}, {"ibus", "hangul", "xkb", "de"}, "kr+kr104"},
        {{"xkb", "de", "ibus", "hangul"}, {}, "de"},
        {{"ibus", "mozc-jp"}, {}, "us"},
        {{"xkb"}, {}, "us"}, // a broken list: no pair
        {{}, {}, "us"},
    };
    for (const auto& c : cases) {
        // The engines callback supplies the layout of each IBus engine met while walking the
        // lists.
        EXPECT_EQ(gnomeTypingLayout(c.recent, c.configured, engines), c.layout)
            << testing::PrintToString(c.recent) << " / " << testing::PrintToString(c.configured);
    }
}

} // namespace
} // namespace kivo
