#!/bin/bash
# session-wayland.sh BUREAU W: a headless Wayland desktop for the end-to-end tests, in the work folder W, in the
# throw-away home that HOME and the XDG folders (XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME, XDG_STATE_HOME,
# XDG_RUNTIME_DIR) name: the test gives them (tests/commun/DossiersPersonnels.hpp). BUREAU is
#   gnome   GNOME Shell 43, with the AppIndicator extension (the tray) and every extension found in the home;
#   kde     KWin alone: its scripting, its idle notifications, its global shortcuts, the desktop portal;
#   plasma  KWin with kded5, the activity manager and plasmashell (the tray, the notifications), which take a
#           while to come up: only the tests that need them ask for them.
# Each runs XWayland, on private session and system buses (logind played by python3-dbusmock), its screen never
# locked. Once the session serves its clients, writes W/env (VARIABLE=value lines: what a program of the session
# needs), whole or not at all, and waits. SIGTERM ends the whole session; so does the death of this script.
# Needs dbus-daemon, python3-dbusmock, xwayland, x11-utils, and gnome-shell, or kwin-wayland (with plasma-workspace
# and plasma-desktop for plasma).
set -u
bureau=$1
W=$2
ici=$(cd "$(dirname "$0")" && pwd)

# The session sees its own variables only, never those of whoever runs the tests: a DISPLAY, a QT_QPA_PLATFORM or a
# GDK_BACKEND there would reach the programs its buses start (a portal that should not start would answer). Its home
# and XDG folders go through in a file, exported once started again: this script must not carry them in its own
# environment (see membres).
dossiers=(HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME XDG_RUNTIME_DIR)
if [ "$bureau" != dans-kwin ] && [ -z "${SESSION_WAYLAND_NETTOYEE-}" ]; then
    for variable in "${dossiers[@]}"; do
        if [ -z "${!variable-}" ]; then
            echo "$variable n'est pas donné : la session n'aurait pas de dossiers à elle" >&2
            exit 2
        fi
    done
    declare -p "${dossiers[@]}" >"$W/dossiers"
    exec env -i SESSION_WAYLAND_NETTOYEE=1 PATH="$PATH" LANG="${LANG:-C.UTF-8}" ${LC_ALL:+LC_ALL="$LC_ALL"} \
        ${USER:+USER="$USER"} ${LOGNAME:+LOGNAME="$LOGNAME"} ${TZ:+TZ="$TZ"} "$0" "$@"
fi
unset SESSION_WAYLAND_NETTOYEE
socket=wayland-e2e

# Waits until the name $2 has an owner on the bus $1 (session or system), at most $3 seconds.
attendreNom() {
    for _ in $(seq $(($3 * 10))); do
        dbus-send --"$1" --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner "string:$2" \
            2>/dev/null | grep -q true && return 0
        sleep 0.1
    done
    return 1
}

# Waits until the tray's watcher says that a host shows its items, at most $1 seconds. The watcher is a module of
# kded5, which owns its name from its start but serves it only once it has built its caches and run the
# configuration updates, each time in a fresh home: seconds, far more on a busy machine. Meanwhile a program that
# asks whether there is a tray (Qt does at start) waits for kded5.
attendreBarre() {
    local fin=$((SECONDS + $1))
    while [ $SECONDS -lt "$fin" ]; do
        dbus-send --session --print-reply --reply-timeout=5000 --dest=org.kde.StatusNotifierWatcher \
            /StatusNotifierWatcher org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
            string:IsStatusNotifierHostRegistered 2>/dev/null | grep -q "boolean true" && return 0
        sleep 0.1
    done
    return 1
}

# Run by KWin once XWayland is up, with the displays in its environment: the portal started on demand must see
# the compositor, and plasmashell is started from here. Hands the displays over in W/affichages.
if [ "$bureau" = dans-kwin ]; then
    dbus-update-activation-environment DISPLAY WAYLAND_DISPLAY XAUTHORITY QT_QPA_PLATFORM=wayland
    if [ "$3" = plasma ]; then
        kded5 >"$W/kded.log" 2>&1 &
        # plasmashell gives up without the activity manager, which the bus cannot start through systemd here.
        /usr/lib/x86_64-linux-gnu/libexec/kactivitymanagerd >"$W/activites.log" 2>&1 &
        attendreNom session org.kde.ActivityManager 10
        plasmashell >"$W/plasmashell.log" 2>&1 &
        attendreBarre 60 || echo "pas de barre des tâches au bout de 60 s (voir $W/kded.log, $W/plasmashell.log)" >&2
    fi
    declare -p DISPLAY WAYLAND_DISPLAY XAUTHORITY >"$W/affichages.tmp" 2>/dev/null
    mv "$W/affichages.tmp" "$W/affichages"
    exit 0
fi

case "$bureau" in
gnome) export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_DESKTOP=gnome DESKTOP_SESSION=gnome ;;
kde | plasma)
    export XDG_CURRENT_DESKTOP=KDE XDG_SESSION_DESKTOP=KDE DESKTOP_SESSION=plasmawayland KDE_FULL_SESSION=true
    export KDE_SESSION_VERSION=5
    ;;
*)
    echo "bureau inconnu : $bureau" >&2
    exit 2
    ;;
esac
. "$W/dossiers"
export "${dossiers[@]}" XDG_SESSION_TYPE=wayland

# The programs of the session, wherever they are (the buses start their services in groups of their own): those
# that carry its runtime folder in their environment. This script and its subshells do not (it was exported after
# their start), nor does grep, run without it.
membres() {
    local fichier
    for fichier in $(env -u XDG_RUNTIME_DIR grep -lsxzF "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR" /proc/[0-9]*/environ); do
        fichier=${fichier#/proc/}
        echo "${fichier%/environ}"
    done
}

# Ends the session: SIGTERM to all of it, SIGKILL to what is left after a few seconds, the document portal's mount
# taken down (it outlives its process); with "effacer", W removed too, as nobody else will.
finir() {
    trap '' TERM
    kill -TERM -- -$$ 2>/dev/null
    for _ in $(seq 20); do
        restants=$(membres)
        [ -z "$restants" ] && break
        # shellcheck disable=SC2086
        kill -TERM $restants 2>/dev/null
        sleep 0.1
    done
    # shellcheck disable=SC2046
    [ -n "$restants" ] && kill -KILL $(membres) 2>/dev/null
    grep -q " $XDG_RUNTIME_DIR/doc " /proc/mounts && umount -l "$XDG_RUNTIME_DIR/doc"
    [ "${1-}" = effacer ] && rm -rf "$W"
    kill -KILL -- -$$ 2>/dev/null
    exit 0
}
trap finir TERM
# Should this script be killed (it dies with the test that started it), the session ends all the same.
(
    trap - TERM
    while kill -0 $$ 2>/dev/null; do sleep 1; done
    finir effacer
) &

# The system bus and its logind, there before the desktop asks for it.
cat >"$W/systeme.conf" <<C
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>system</type><listen>unix:path=$XDG_RUNTIME_DIR/systeme</listen><auth>EXTERNAL</auth>
<policy context="default"><allow user="*"/><allow own="*"/><allow send_destination="*"/><allow eavesdrop="true"/>
</policy></busconfig>
C
dbus-daemon --config-file="$W/systeme.conf" --nofork --nosyslog >"$W/systeme.log" 2>&1 &
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/systeme
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/systeme" ] && break; sleep 0.05; done
# The system's interpreter, where Debian puts dbusmock, rather than one earlier in PATH.
/usr/bin/python3 -m dbusmock --system --template logind >"$W/logind.log" 2>&1 &
attendreNom system org.freedesktop.login1 20

# The desktop's own portals only. Given every installed one, the desktop portal on GNOME falls back on KDE's for
# what GNOME's lack (the global shortcuts among them): a dozen starts that fail there, for want of a display, hold
# up its first answer by seconds, and KDE's would answer wherever a display reached it.
mkdir -p "$W/portails"
for portail in /usr/share/xdg-desktop-portal/portals/*.portal; do
    grep -qixE "UseIn=(.*;)?$XDG_SESSION_DESKTOP(;.*)?" "$portail" && ln -sf "$portail" "$W/portails/"
done
export XDG_DESKTOP_PORTAL_DIR=$W/portails

# The session bus, whose services (dconf, the portals) live in the throw-away home and see the session's variables.
dbus-daemon --session --nofork --nopidfile --address="unix:path=$XDG_RUNTIME_DIR/bus" >"$W/bus.log" 2>&1 &
export DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/bus
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/bus" ] && break; sleep 0.05; done

case "$bureau" in
gnome)
    extensions="'ubuntu-appindicators@ubuntu.com'"
    for dossier in "$XDG_DATA_HOME"/gnome-shell/extensions/*/; do
        [ -d "$dossier" ] && extensions="$extensions, '$(basename "$dossier")'"
    done
    gsettings set org.gnome.shell enabled-extensions "[$extensions]"
    gsettings set org.gnome.shell disable-user-extensions false
    gsettings set org.gnome.desktop.session idle-delay 0
    gsettings set org.gnome.desktop.screensaver lock-enabled false
    gnome-shell --headless --wayland --wayland-display $socket --virtual-monitor 1512x982 >"$W/bureau.log" 2>&1 &
    bureau_pid=$!
    for _ in $(seq 600); do
        grep -q "Using public X11 display" "$W/bureau.log" && break
        kill -0 $bureau_pid 2>/dev/null || break
        sleep 0.1
    done
    DISPLAY=$(grep -o 'Using public X11 display :[0-9]*' "$W/bureau.log" | tail -1 | grep -o ':[0-9]*')
    XAUTHORITY=$(ls -t "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* 2>/dev/null | head -1)
    WAYLAND_DISPLAY=$XDG_RUNTIME_DIR/$socket
    # XWayland answers its clients only once the shell has made itself their window manager there: a second, but
    # 20 s with eight shells starting on eight busy processors. The session counts as started then, so that the
    # programs started in it are not timed on the shell's start.
    if [ -n "$DISPLAY" ]; then
        for _ in $(seq 600); do
            DISPLAY=$DISPLAY XAUTHORITY=$XAUTHORITY timeout 10 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null |
                grep -q "window id" && break
            kill -0 $bureau_pid 2>/dev/null || break
            sleep 0.1
        done
    fi
    ;;
kde | plasma)
    # No lock screen after five idle minutes: idle time is what the tests look at.
    mkdir -p "$XDG_CONFIG_HOME"
    printf '[Daemon]\nAutolock=false\n' >"$XDG_CONFIG_HOME/kscreenlockerrc"
    # A plain copy of KWin: the installed one carries file capabilities that a container refuses.
    cp "$(command -v kwin_wayland)" "$W/kwin_wayland"
    "$W/kwin_wayland" --virtual --xwayland --socket $socket --width 1512 --height 982 \
        "'$ici/session-wayland.sh' dans-kwin '$W' $bureau" >"$W/bureau.log" 2>&1 &
    bureau_pid=$!
    for _ in $(seq 1100); do
        [ -f "$W/affichages" ] && break
        kill -0 $bureau_pid 2>/dev/null || break
        sleep 0.1
    done
    [ -f "$W/affichages" ] && . "$W/affichages"
    WAYLAND_DISPLAY=$XDG_RUNTIME_DIR/${WAYLAND_DISPLAY-$socket}
    ;;
esac

if [ -n "${DISPLAY-}" ]; then
    for variable in HOME XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME XDG_CACHE_HOME \
        XDG_SESSION_TYPE XDG_CURRENT_DESKTOP KDE_FULL_SESSION DBUS_SESSION_BUS_ADDRESS DBUS_SYSTEM_BUS_ADDRESS \
        WAYLAND_DISPLAY DISPLAY XAUTHORITY; do
        [ -n "${!variable-}" ] && echo "$variable=${!variable}"
    done >"$W/env.tmp"
    mv "$W/env.tmp" "$W/env"
    wait "$bureau_pid"
else
    echo "le bureau $bureau n'a pas démarré (voir $W/bureau.log)" >&2
fi
finir
