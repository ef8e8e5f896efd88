#!/bin/bash
# session-wayland.sh GENRE W: a headless Wayland desktop for the end-to-end tests, in the work folder W with a
# throw-away home: GENRE "gnome" (GNOME Shell 43, with the extensions found in W/home) or "kde" (KWin, with its
# scripting and global shortcuts, and the desktop portal). Both run XWayland. A private system bus carries a
# stand-in logind, as the desktops want one. Once the session is up, writes W/env (VARIABLE=value lines for the
# clients of the session) and waits; the caller ends it by killing this script's process group.
set -u
genre=$1
W=$2
mkdir -p "$W/home" "$W/run"
chmod 700 "$W/run"
export HOME=$W/home XDG_RUNTIME_DIR=$W/run XDG_CONFIG_HOME=$W/home/.config XDG_DATA_HOME=$W/home/.local/share
export XDG_STATE_HOME=$W/home/.local/state XDG_CACHE_HOME=$W/home/.cache XDG_SESSION_TYPE=wayland
unset DISPLAY WAYLAND_DISPLAY

# The system bus and its logind.
cat > "$W/systeme.conf" <<C
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>system</type><listen>unix:path=$W/run/systeme</listen><auth>EXTERNAL</auth>
<policy context="default"><allow user="*"/><allow own="*"/><allow send_type="method_call"/><allow send_type="signal"/>
<allow send_type="method_return"/><allow send_type="error"/><allow receive_type="method_call"/>
<allow receive_type="signal"/><allow receive_type="method_return"/><allow receive_type="error"/></policy></busconfig>
C
dbus-daemon --config-file="$W/systeme.conf" --nofork --nopidfile &
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$W/run/systeme
for i in $(seq 50); do [ -S "$W/run/systeme" ] && break; sleep 0.1; done
/usr/bin/python3 -m dbusmock --system --template logind >"$W/logind.log" 2>&1 &

# The session bus, whose activated services (the portal) see the session's variables.
dbus-daemon --session --nofork --nopidfile --address="unix:path=$W/run/bus" &
export DBUS_SESSION_BUS_ADDRESS=unix:path=$W/run/bus
for i in $(seq 50); do [ -S "$W/run/bus" ] && break; sleep 0.1; done

ecrireEnv() {
    { echo "HOME=$HOME"; echo "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR"; echo "XDG_SESSION_TYPE=wayland"
      echo "XDG_CURRENT_DESKTOP=$XDG_CURRENT_DESKTOP"; echo "DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS"
      echo "DBUS_SYSTEM_BUS_ADDRESS=$DBUS_SYSTEM_BUS_ADDRESS"; echo "WAYLAND_DISPLAY=$W/run/wayland-e2e"
      echo "DISPLAY=$1"; echo "XAUTHORITY=$2"; } > "$W/env.tmp"
    mv "$W/env.tmp" "$W/env"
}

case "$genre" in
gnome)
    export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_DESKTOP=gnome
    dbus-update-activation-environment XDG_CURRENT_DESKTOP XDG_SESSION_TYPE HOME XDG_RUNTIME_DIR
    gnome-shell --headless --wayland --wayland-display wayland-e2e --virtual-monitor 1280x800 >"$W/bureau.log" 2>&1 &
    for i in $(seq 300); do grep -q "Using public X11 display" "$W/bureau.log" && break; sleep 0.1; done
    affichage=$(grep -o 'Using public X11 display :[0-9]*' "$W/bureau.log" | tail -1 | grep -o ':[0-9]*')
    ecrireEnv "$affichage" "$(ls -t "$W"/run/.mutter-Xwaylandauth.* 2>/dev/null | head -1)"
    ;;
kde)
    export XDG_CURRENT_DESKTOP=KDE XDG_SESSION_DESKTOP=KDE KDE_FULL_SESSION=true KDE_SESSION_VERSION=5
    # No lock screen after five idle minutes: idle time is what the tests look at.
    mkdir -p "$XDG_CONFIG_HOME"
    printf '[Daemon]\nAutolock=false\n' > "$XDG_CONFIG_HOME/kscreenlockerrc"
    # Within the session, once KWin runs: the portal started on demand must see the compositor.
    cat > "$W/dedans.sh" <<I
#!/bin/bash
dbus-update-activation-environment XDG_CURRENT_DESKTOP XDG_SESSION_TYPE HOME XDG_RUNTIME_DIR DISPLAY WAYLAND_DISPLAY \
    QT_QPA_PLATFORM=wayland
{ echo "HOME=$HOME"; echo "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR"; echo "XDG_SESSION_TYPE=wayland"
  echo "XDG_CURRENT_DESKTOP=KDE"; echo "DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS"
  echo "DBUS_SYSTEM_BUS_ADDRESS=$DBUS_SYSTEM_BUS_ADDRESS"; echo "WAYLAND_DISPLAY=$W/run/\$WAYLAND_DISPLAY"
  echo "DISPLAY=\$DISPLAY"; echo "XAUTHORITY=\${XAUTHORITY:-}"; } > "$W/env.tmp"
mv "$W/env.tmp" "$W/env"
exec sleep infinity
I
    chmod +x "$W/dedans.sh"
    # A plain copy of KWin: the installed one carries file capabilities that a container refuses.
    cp "$(command -v kwin_wayland)" "$W/kwin_wayland"
    "$W/kwin_wayland" --virtual --xwayland --socket wayland-e2e --width 1280 --height 800 "$W/dedans.sh" \
        >"$W/bureau.log" 2>&1 &
    ;;
*)
    echo "genre inconnu : $genre" >&2
    exit 2
    ;;
esac
wait
