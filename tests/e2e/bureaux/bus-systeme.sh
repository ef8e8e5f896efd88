#!/bin/bash
# bus-systeme.sh W: a private system bus in W with logind played by python3-dbusmock, for a desktop session of the
# tests. Both stay in the caller's process group. Prints the line that exports DBUS_SYSTEM_BUS_ADDRESS.
W=$1
mkdir -p "$W/run"
cat >"$W/bus-systeme.conf" <<C
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>system</type><listen>unix:path=$W/run/bus-systeme</listen><auth>EXTERNAL</auth>
<policy context="default"><allow user="*"/><allow own="*"/><allow send_destination="*"/><allow eavesdrop="true"/>
</policy></busconfig>
C
dbus-daemon --config-file="$W/bus-systeme.conf" --nofork --nosyslog >"$W/bus-systeme.log" 2>&1 &
for _ in $(seq 100); do [ -S "$W/run/bus-systeme" ] && break; sleep 0.05; done
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$W/run/bus-systeme
# The system's interpreter, where Debian puts dbusmock, rather than one earlier in PATH.
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
"$python" -m dbusmock --system --template logind >"$W/logind.log" 2>&1 &
echo "export DBUS_SYSTEM_BUS_ADDRESS=$DBUS_SYSTEM_BUS_ADDRESS"
