// Kivo's unlock shield on GNOME Shell: on Wayland no client may draw above the top bar or keep the
// keyboard from the shell, so the shell draws the veils for Kivo, told what to show over D-Bus. Whatever
// goes wrong here (Kivo leaves the bus or freezes, an exception, the extension turned off) ends with the
// grab released and the veils gone: a bug must never lock the user out of the desktop.
'use strict';

const { Atk, Clutter, Gio, GLib, Meta, Pango, Shell, St } = imports.gi;
const Cairo = imports.cairo;
const Main = imports.ui.main;

const BUS_NAME = 'app.kivo.Kivo.Shield';
const OBJECT_PATH = '/app/kivo/Kivo/Shield';
const INTERFACE = 'app.kivo.Kivo.Shield1';
const ACCESS_DENIED = 'org.freedesktop.DBus.Error.AccessDenied';
const FAILED = 'org.freedesktop.DBus.Error.Failed';
// Kivo ticks every second; this long without a tick means it is frozen.
const WATCHDOG_MS = 15000;
const RING_LINE = 8;

const ShieldIface = `<node>
  <interface name="${INTERFACE}">
    <property name="Monitors" type="a(siiiid)" access="read"/>
    <property name="HoldsKeyboard" type="b" access="read"/>
    <property name="FocusedWindow" type="(uss)" access="read"/>
    <method name="Show"><arg name="texts" type="a{ss}" direction="in"/></method>
    <method name="SetCountdown">
      <arg name="remaining" type="x" direction="in"/>
      <arg name="progress" type="d" direction="in"/>
      <arg name="spoken" type="s" direction="in"/>
      <arg name="announce" type="b" direction="in"/>
    </method>
    <method name="StandAside"><arg name="aside" type="b" direction="in"/></method>
    <method name="Hide"/>
    <signal name="EscapePressed"/>
    <signal name="CancelClicked"/>
    <signal name="KeyPressed"><arg name="keysym" type="u"/><arg name="modifiers" type="u"/></signal>
  </interface>
</node>`;

class Shield {
    constructor() {
        this._owner = null;
        this._ownerWatch = 0;
        this._watchdog = 0;
        this._aside = false;
        this._grab = null;
        this._group = null;
        this._texts = {};
        this._countdown = { remaining: -1, progress: 0, spoken: '' };
        this._shownProgress = 0;
        this._freshRing = false;
        this._primary = null;
        this._button = null;
        this._connectors = new Map();
        this._properties = {
            Monitors: this._readMonitors(),
            HoldsKeyboard: false,
            FocusedWindow: this._readFocusedWindow(),
        };
        this._titleWindow = null;
        this._titleChanged = 0;

        this._dbus = Gio.DBusExportedObject.wrapJSObject(ShieldIface, this);
        this._dbus.export(Gio.DBus.session, OBJECT_PATH);
        this._nameId = Gio.bus_own_name_on_connection(Gio.DBus.session, BUS_NAME,
            Gio.BusNameOwnerFlags.NONE, null, null);

        this._monitorsChanged = Main.layoutManager.connect('monitors-changed',
            () => this._guarded(() => this._onMonitorsChanged()));
        this._focusChanged = global.display.connect('notify::focus-window',
            () => this._guarded(() => this._onFocusChanged()));
        this._onFocusChanged();
        this._displayConfig = Gio.bus_watch_name_on_connection(Gio.DBus.session,
            'org.gnome.Mutter.DisplayConfig', Gio.BusNameWatcherFlags.NONE,
            () => this._guarded(() => this._readConnectors()), null);
    }

    destroy() {
        this._takeDown();
        Main.layoutManager.disconnect(this._monitorsChanged);
        global.display.disconnect(this._focusChanged);
        Gio.bus_unwatch_name(this._displayConfig);
        this._followTitle(null);
        Gio.bus_unown_name(this._nameId);
        this._dbus.unexport();
    }

    // D-Bus properties.
    get Monitors() {
        return this._properties.Monitors;
    }

    get HoldsKeyboard() {
        return this._properties.HoldsKeyboard;
    }

    get FocusedWindow() {
        return this._properties.FocusedWindow;
    }

    // Tells the bus of a property's value when it really changed.
    _setProperty(name, signature, value) {
        if (JSON.stringify(value) === JSON.stringify(this._properties[name]))
            return;
        this._properties[name] = value;
        this._dbus.emit_property_changed(name, new GLib.Variant(signature, value));
    }

    // D-Bus methods: the Async forms give the caller's name.
    ShowAsync([texts], invocation) {
        this._answer(invocation, false, () => {
            if (!this._owner) {
                this._owner = invocation.get_sender();
                this._ownerWatch = Gio.bus_watch_name_on_connection(Gio.DBus.session, this._owner,
                    Gio.BusNameWatcherFlags.NONE, null, () => this._guarded(() => this._takeDown()));
            }
            this._texts = texts;
            if (this._group) {
                this._showTexts();
            } else {
                this._countdown = { remaining: -1, progress: 0, spoken: '' };
                this._freshRing = true;
                this._group = new St.Widget({ reactive: true });
                this._group.connect('key-press-event',
                    (actor, event) => this._guarded(() => this._onKeyPress(event), Clutter.EVENT_STOP));
                Main.layoutManager.uiGroup.insert_child_below(this._group, Main.layoutManager.modalDialogGroup);
                this._buildVeils();
                this._aside = false;
                this._restartWatchdog();
            }
            if (!this._aside)
                this._takeGrab();
        });
    }

    SetCountdownAsync([remaining, progress, spoken, announce], invocation) {
        this._answer(invocation, true, () => {
            const shown = this._shownProgress;
            this._countdown = {
                remaining,
                progress: progress >= 0 ? Math.min(progress, 1) : 0,
                spoken,
            };
            this._showCountdown(this._freshRing ? this._countdown.progress : shown);
            this._freshRing = false;
            // Orca reads a change of the focused object's description.
            if (announce && this._button?.visible)
                this._button.get_accessible().accessible_description = spoken;
            if (!this._aside) {
                this._restartWatchdog();
                this._takeGrab();
            }
        });
    }

    StandAsideAsync([aside], invocation) {
        this._answer(invocation, true, () => {
            this._aside = aside;
            if (aside) {
                this._releaseGrab();
                this._stopWatchdog();
            } else {
                this._takeGrab();
                this._restartWatchdog();
            }
        });
    }

    HideAsync(params, invocation) {
        this._answer(invocation, true, () => this._takeDown());
    }

    _answer(invocation, needsShown, action) {
        if (this._owner && invocation.get_sender() !== this._owner) {
            invocation.return_dbus_error(ACCESS_DENIED, 'The shield is shown for another program');
            return;
        }
        if (needsShown && !this._owner) {
            invocation.return_dbus_error(FAILED, 'not shown');
            return;
        }
        try {
            action();
            invocation.return_value(null);
        } catch (e) {
            this._fail(e);
            invocation.return_dbus_error(FAILED, `${e}`);
        }
    }

    _guarded(action, otherwise) {
        try {
            return action();
        } catch (e) {
            this._fail(e);
            return otherwise;
        }
    }

    _fail(e) {
        logError(e, 'Kivo shield: taken down');
        this._takeDown();
    }

    _emit(name, signature = null, values = null) {
        if (this._owner) {
            Gio.DBus.session.emit_signal(this._owner, OBJECT_PATH, INTERFACE, name,
                signature ? new GLib.Variant(signature, values) : null);
        }
    }

    // Every step on its own: one that throws must not keep the others from running.
    _takeDown() {
        const steps = [
            () => this._stopWatchdog(),
            () => {
                if (this._ownerWatch)
                    Gio.bus_unwatch_name(this._ownerWatch);
            },
            () => this._releaseGrab(),
            () => this._timeline?.stop(),
            () => this._group?.destroy(),
        ];
        for (const step of steps) {
            try {
                step();
            } catch (e) {
                logError(e, 'Kivo shield: taking down');
            }
        }
        this._ownerWatch = 0;
        this._owner = null;
        this._group = null;
        this._primary = null;
        this._button = null;
        this._timeline = null;
        this._aside = false;
        this._syncHoldsKeyboard();
    }

    _restartWatchdog() {
        this._stopWatchdog();
        this._watchdog = GLib.timeout_add(GLib.PRIORITY_DEFAULT, WATCHDOG_MS, () => {
            this._watchdog = 0;
            log('Kivo shield: no countdown from Kivo for 15 s, taken down');
            this._guarded(() => this._takeDown());
            return GLib.SOURCE_REMOVE;
        });
    }

    _stopWatchdog() {
        if (this._watchdog)
            GLib.source_remove(this._watchdog);
        this._watchdog = 0;
    }

    // The grab counts only when it has keyboard and pointer; a partial one is let go and tried again on
    // the next tick.
    _takeGrab() {
        if (!this._grab) {
            const grab = Main.pushModal(this._group, { actionMode: Shell.ActionMode.NONE });
            if (grab.get_seat_state() === Clutter.GrabState.ALL) {
                this._grab = grab;
                this._focusVeil();
            } else {
                Main.popModal(grab);
            }
        }
        this._syncHoldsKeyboard();
    }

    _releaseGrab() {
        const grab = this._grab;
        this._grab = null;
        if (grab)
            Main.popModal(grab);
        this._syncHoldsKeyboard();
    }

    // A modal dialog of the shell's own (a password prompt) may grab above the veils for a while.
    _syncHoldsKeyboard() {
        this._setProperty('HoldsKeyboard', 'b',
            !!this._grab && !this._aside && global.stage.get_grab_actor() === this._group);
    }

    _focusVeil() {
        if (this._button?.visible)
            this._button.grab_key_focus();
        else
            this._group.grab_key_focus();
    }

    _onKeyPress(event) {
        const symbol = event.get_key_symbol();
        if (symbol === Clutter.KEY_Escape)
            this._emit('EscapePressed');
        else if (symbol === Clutter.KEY_Tab || symbol === Clutter.KEY_ISO_Left_Tab)
            this._focusVeil();
        else
            this._emit('KeyPressed', '(uu)', [symbol, event.get_state()]);
        return Clutter.EVENT_STOP;
    }

    // The primary monitor first (it carries the countdown), then the others in the shell's order.
    _orderedMonitors() {
        const monitors = Main.layoutManager.monitors;
        const primary = monitors[Main.layoutManager.primaryIndex];
        return primary ? [primary, ...monitors.filter(m => m !== primary)] : [...monitors];
    }

    _readMonitors() {
        return this._orderedMonitors().map(m => [
            this._connectors.get(m.index) ?? `monitor-${m.index}`,
            m.x, m.y, m.width, m.height, m.geometry_scale,
        ]);
    }

    _updateMonitors() {
        this._setProperty('Monitors', 'a(siiiid)', this._readMonitors());
    }

    // Monitors is told once the connectors are known again.
    _onMonitorsChanged() {
        if (this._group) {
            this._buildVeils();
            if (this._grab)
                this._focusVeil();
        }
        this._readConnectors();
    }

    // The shell knows its monitors' connectors only through mutter's display configuration service,
    // which is the shell itself (on the bus a moment after the extension): asked without waiting.
    _readConnectors() {
        Gio.DBus.session.call('org.gnome.Mutter.DisplayConfig', '/org/gnome/Mutter/DisplayConfig',
            'org.gnome.Mutter.DisplayConfig', 'GetCurrentState', null, null, Gio.DBusCallFlags.NONE, 5000,
            null, (connection, result) => this._guarded(() => {
                const connectors = new Map();
                try {
                    const state = connection.call_finish(result);
                    const manager = Meta.MonitorManager.get();
                    for (const [[connector]] of state.get_child_value(1).deepUnpack()) {
                        const index = manager.get_monitor_for_connector(connector);
                        if (index >= 0 && !connectors.has(index))
                            connectors.set(index, connector);
                    }
                } catch (e) {
                    log(`Kivo shield: no monitor connectors: ${e.message}`);
                }
                this._connectors = connectors;
                this._updateMonitors();
            }));
    }

    _buildVeils() {
        this._timeline?.stop();
        this._timeline = null;
        this._group.destroy_all_children();
        this._primary = null;
        this._button = null;
        this._orderedMonitors().forEach((monitor, i) => {
            const veil = new St.Widget({
                style_class: 'kivo-shield-veil',
                reactive: true,
                x: monitor.x,
                y: monitor.y,
                width: monitor.width,
                height: monitor.height,
                layout_manager: new Clutter.BinLayout(),
            });
            if (i === 0)
                this._buildCountdown(veil);
            this._group.add_child(veil);
        });
        this._showTexts();
        this._showCountdown(this._countdown.progress);
    }

    _buildCountdown(veil) {
        veil.accessible_role = Atk.Role.DIALOG;
        this._primary = veil;
        const box = new St.BoxLayout({
            vertical: true,
            x_expand: true,
            y_expand: true,
            x_align: Clutter.ActorAlign.CENTER,
            y_align: Clutter.ActorAlign.CENTER,
        });
        this._ringBox = new St.Widget({
            layout_manager: new Clutter.BinLayout(),
            x_align: Clutter.ActorAlign.CENTER,
        });
        this._ring = new St.DrawingArea({ style_class: 'kivo-shield-ring' });
        this._ring.connect('repaint', area => this._guarded(() => this._drawRing(area)));
        this._digits = new St.Label({
            style_class: 'kivo-shield-digits',
            x_align: Clutter.ActorAlign.CENTER,
            y_align: Clutter.ActorAlign.CENTER,
        });
        this._ringBox.add_child(this._ring);
        this._ringBox.add_child(this._digits);
        this._button = new St.Button({
            style_class: 'kivo-shield-button',
            can_focus: true,
            reactive: true,
            x_align: Clutter.ActorAlign.CENTER,
        });
        const cancel = () => this._guarded(() => this._emit('CancelClicked'));
        this._button.connect('clicked', cancel);
        // St's button offers no action to assistive technology: a screen reader's "press" is this one.
        this._button.get_accessible().add_action('press', '', '', cancel);
        this._notice = new St.Label({
            style_class: 'kivo-shield-notice',
            x_align: Clutter.ActorAlign.CENTER,
        });
        this._notice.clutter_text.line_wrap = true;
        this._notice.clutter_text.line_wrap_mode = Pango.WrapMode.WORD_CHAR;
        this._notice.clutter_text.ellipsize = Pango.EllipsizeMode.NONE;
        box.add_child(this._ringBox);
        box.add_child(this._button);
        box.add_child(this._notice);
        veil.add_child(box);
    }

    // Nothing to show on when the shell has no monitor.
    _showTexts() {
        if (!this._primary)
            return;
        const texts = this._texts;
        this._primary.accessible_name = texts.name ?? '';
        this._primary.get_accessible().accessible_description = texts.description ?? '';
        this._button.label = texts.cancel ?? '';
        this._button.accessible_name = texts.cancel ?? '';
        this._notice.text = texts.notice ?? '';
        this._notice.visible = !!texts.notice;
    }

    // The ring moves linearly over a second from `from` to the countdown's part.
    _showCountdown(from) {
        if (!this._primary)
            return;
        const { remaining, progress, spoken } = this._countdown;
        const running = remaining >= 0;
        const hadFocus = this._button.has_key_focus();
        this._ringBox.visible = running;
        this._button.visible = running;
        this._digits.text = running ? `${remaining}` : '';
        this._digits.accessible_name = spoken;
        if (this._grab && running !== hadFocus)
            this._focusVeil();
        this._timeline?.stop();
        this._shownProgress = from;
        if (from === progress) {
            this._ring.queue_repaint();
            return;
        }
        this._timeline = new Clutter.Timeline({ actor: this._ring, duration: 1000 });
        this._timeline.connect('new-frame', timeline => this._guarded(() => {
            this._shownProgress = from + (progress - from) * timeline.get_progress();
            this._ring.queue_repaint();
        }));
        this._timeline.start();
    }

    _drawRing(area) {
        const cr = area.get_context();
        try {
            const [width, height] = area.get_surface_size();
            const line = RING_LINE * St.ThemeContext.get_for_stage(global.stage).scale_factor;
            const radius = (Math.min(width, height) - line) / 2;
            const top = -Math.PI / 2;
            cr.setLineWidth(line);
            cr.setSourceRGBA(1, 1, 1, 0.2);
            cr.arc(width / 2, height / 2, radius, 0, 2 * Math.PI);
            cr.stroke();
            if (this._shownProgress > 0) {
                cr.setLineCap(Cairo.LineCap.ROUND);
                cr.setSourceRGBA(1, 1, 1, 1);
                cr.arc(width / 2, height / 2, radius, top, top + 2 * Math.PI * this._shownProgress);
                cr.stroke();
            }
        } finally {
            cr.$dispose();
        }
    }

    _readFocusedWindow() {
        const window = global.display.focus_window;
        if (!window)
            return [0, '', ''];
        const appId = window.get_gtk_application_id() || window.get_sandboxed_app_id() ||
            window.get_wm_class() || '';
        return [Math.max(window.get_pid(), 0), appId, window.get_title() || ''];
    }

    _followTitle(window) {
        if (this._titleWindow)
            this._titleWindow.disconnect(this._titleChanged);
        this._titleWindow = window;
        this._titleChanged = window
            ? window.connect('notify::title', () => this._guarded(() => this._updateFocusedWindow()))
            : 0;
    }

    _onFocusChanged() {
        this._followTitle(global.display.focus_window);
        this._updateFocusedWindow();
    }

    _updateFocusedWindow() {
        this._setProperty('FocusedWindow', '(uss)', this._readFocusedWindow());
    }
}

class Extension {
    enable() {
        this._shield = new Shield();
    }

    disable() {
        this._shield?.destroy();
        this._shield = null;
    }
}

function init() {
    return new Extension();
}
