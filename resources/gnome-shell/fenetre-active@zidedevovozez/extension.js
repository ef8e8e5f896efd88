/* Publishes on the session bus which window has the focus, so that Zidedevovozez (an X11 client that cannot see
 * Wayland windows) knows the application in front. The focused window's identity and process and nothing else:
 * no title, no content. */
'use strict';

const { Gio, GLib, Meta } = imports.gi;

const CHEMIN = '/org/zidedevovozez/FenetreActive';
const INTERFACE = `
<node>
  <interface name="org.zidedevovozez.FenetreActive">
    <method name="Lire">
      <arg type="(bbsssu)" direction="out" name="fenetre"/>
    </method>
    <method name="Applications">
      <arg type="a(bsss)" direction="out" name="fenetres"/>
    </method>
    <signal name="Changee">
      <arg type="(bbsssu)" name="fenetre"/>
    </signal>
  </interface>
</node>`;

/* A window as the application reads it: whether it is an X11 one (seen through XWayland), the id it declares
 * (GTK application id, sandbox app id), its class (the Wayland app id, or WM_CLASS's class) and its instance. */
function decrire(fenetre) {
    const x11 = fenetre.get_client_type() === Meta.WindowClientType.X11;
    const declare = fenetre.get_gtk_application_id() || fenetre.get_sandboxed_app_id() || '';
    return [x11, declare, fenetre.get_wm_class() || '', fenetre.get_wm_class_instance() || ''];
}

class FenetreActive {
    enable() {
        this._objet = Gio.DBusExportedObject.wrapJSObject(INTERFACE, this);
        this._objet.export(Gio.DBus.session, CHEMIN);
        this._focus = global.display.connect('notify::focus-window', () => this._dire());
    }

    disable() {
        global.display.disconnect(this._focus);
        this._objet.unexport();
        this._objet = null;
    }

    Lire() {
        return new GLib.Variant('((bbsssu))', [this._actuelle()]);
    }

    /* The windows a taskbar would show. */
    Applications() {
        const fenetres = global.get_window_actors().map(a => a.meta_window).filter(
            f => !f.is_skip_taskbar() && f.get_window_type() === Meta.WindowType.NORMAL);
        return new GLib.Variant('(a(bsss))', [fenetres.map(decrire)]);
    }

    /* The focused window and its process (0 when the shell does not know it), by which the application tells its
     * own windows apart. */
    _actuelle() {
        const fenetre = global.display.get_focus_window();
        return fenetre ? [true, ...decrire(fenetre), Math.max(0, fenetre.get_pid())] : [false, false, '', '', '', 0];
    }

    _dire() {
        this._objet.emit_signal('Changee', new GLib.Variant('((bbsssu))', [this._actuelle()]));
    }
}

function init() {
    return new FenetreActive();
}
