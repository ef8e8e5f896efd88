#!/bin/bash
# environnement.sh W: writes W/app.env, the variables a program of the desktop session needs, taken from the
# session's own: its home and folders, its buses, its displays. Written whole or not at all.
W=$1
for variable in HOME XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME XDG_CACHE_HOME XDG_SESSION_TYPE \
    XDG_CURRENT_DESKTOP KDE_FULL_SESSION DBUS_SESSION_BUS_ADDRESS DBUS_SYSTEM_BUS_ADDRESS WAYLAND_DISPLAY DISPLAY \
    XAUTHORITY; do
    valeur=${!variable-}
    [ -n "$valeur" ] && echo "$variable=$valeur"
done >"$W/app.env.tmp"
mv "$W/app.env.tmp" "$W/app.env"
