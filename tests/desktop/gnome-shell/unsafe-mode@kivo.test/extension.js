// For test sessions only: GNOME Shell answers its Screenshot and Eval interfaces to any caller in unsafe
// mode, so a test can look at the whole stage and ask the shell what it shows.
'use strict';

class Extension {
    enable() {
        this._was = global.context.unsafe_mode;
        global.context.unsafe_mode = true;
    }

    disable() {
        global.context.unsafe_mode = this._was;
    }
}

function init() {
    return new Extension();
}
