#!/bin/bash
# gnome.sh W: a headless GNOME Shell session on Wayland, with XWayland and the AppIndicator extension (the tray),
# in the work folder W. Run it under dbus-run-session, both with HOME, XDG_RUNTIME_DIR and the XDG folders of a
# throw-away home (the session bus starts dconf and the portals, which must live there too); once the shell serves
# X11 clients it writes W/app.env, the variables a program of the session needs. Needs gnome-shell, xwayland,
# gnome-shell-extension-appindicator and python3-dbusmock.
W=$1
export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_DESKTOP=gnome DESKTOP_SESSION=gnome
unset DISPLAY WAYLAND_DISPLAY
systeme=$("$(dirname "$0")/bus-systeme.sh" "$W")
eval "$systeme"
gsettings set org.gnome.shell enabled-extensions "['ubuntu-appindicators@ubuntu.com']"
gsettings set org.gnome.shell disable-user-extensions false
gsettings set org.gnome.desktop.session idle-delay 0
gsettings set org.gnome.desktop.screensaver lock-enabled false
gnome-shell --headless --wayland --wayland-display wayland-essai --virtual-monitor 1512x982 >"$W/shell.log" 2>&1 &
shell=$!
for _ in $(seq 300); do grep -q "Using public X11 display" "$W/shell.log" && break; sleep 0.1; done
affichage=$(grep -o 'Using public X11 display :[0-9]*' "$W/shell.log" | tail -1 | grep -o ':[0-9]*')
if [ -n "$affichage" ]; then
    export WAYLAND_DISPLAY=wayland-essai DISPLAY=$affichage
    XAUTHORITY=$(ls -t "$W"/run/.mutter-Xwaylandauth.* 2>/dev/null | head -1)
    export XAUTHORITY
    "$(dirname "$0")/environnement.sh" "$W"
fi
wait $shell
