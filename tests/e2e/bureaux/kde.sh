#!/bin/bash
# kde.sh W: a virtual KDE Plasma session on Wayland (kwin_wayland with XWayland, kded5, plasmashell for the tray and
# the notifications) in the work folder W. Run it under dbus-run-session, both with HOME, XDG_RUNTIME_DIR and the
# XDG folders of a throw-away home; once plasmashell hosts the tray it writes W/app.env, the variables a program of
# the session needs. Needs kwin-wayland, plasma-workspace, plasma-desktop, xwayland and python3-dbusmock.
# kwin_wayland refuses to start from /usr/bin without its file capabilities (as in a container): a plain copy of it
# in W runs.
W=$1
export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE XDG_SESSION_DESKTOP=KDE DESKTOP_SESSION=plasmawayland
export KDE_FULL_SESSION=true KDE_SESSION_VERSION=5
unset DISPLAY WAYLAND_DISPLAY
systeme=$("$(dirname "$0")/bus-systeme.sh" "$W")
eval "$systeme"
cat >"$W/dedans.sh" <<I
#!/bin/bash
kded5 >"$W/kded.log" 2>&1 &
# plasmashell gives up without the activity manager, and the session bus cannot start it through systemd here.
/usr/lib/x86_64-linux-gnu/libexec/kactivitymanagerd >"$W/activites.log" 2>&1 &
for _ in \$(seq 100); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \\
        string:org.kde.ActivityManager 2>/dev/null | grep -q true && break
    sleep 0.1
done
plasmashell >"$W/plasmashell.log" 2>&1 &
for _ in \$(seq 300); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \\
        string:org.kde.StatusNotifierWatcher 2>/dev/null | grep -q true && break
    sleep 0.1
done
"$(dirname "$0")/environnement.sh" "$W"
wait
I
chmod +x "$W/dedans.sh"
[ -x "$W/kwin_wayland" ] || cp /usr/bin/kwin_wayland "$W/kwin_wayland"
exec "$W/kwin_wayland" --virtual --xwayland --socket wayland-essai --width 1512 --height 982 "$W/dedans.sh" \
    >"$W/kwin.log" 2>&1
