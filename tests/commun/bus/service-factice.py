#!/usr/bin/python3
"""A desktop service played on the session bus ($DBUS_SESSION_BUS_ADDRESS), answering as slowly as asked.

    service-factice.py apparence [--schema N] [--animations oui|non] [--emballe] [REPONSE]
    service-factice.py barre [--hote oui|non] [REPONSE]

apparence: the desktop portal's settings (org.freedesktop.portal.Desktop, Read and ReadOne of
  org.freedesktop.appearance color-scheme and org.gnome.desktop.interface enable-animations; any other
  setting answers org.freedesktop.portal.Error.NotFound). --emballe wraps Read's value in a second variant,
  as older portals do.
barre: the tray's StatusNotifierWatcher (org.kde.StatusNotifierWatcher): its properties, the registration of
  items and hosts.

REPONSE, for every call made to the service, Introspect and the properties included:
  --delai S     answer after S seconds (the service keeps taking calls meanwhile)
  --jamais      never answer
  --erreur      answer every call with org.freedesktop.DBus.Error.Failed

The name is taken before anything else is said: "pret" is written on standard output once the service owns it.
Each line read on standard input "regler ESPACE CLE VALEUR" (VALEUR: an integer, "true" or "false") changes a
setting and announces it with SettingChanged, at once whatever REPONSE says.
"""

import argparse
import sys

from gi.repository import Gio, GLib

PORTAIL = "org.freedesktop.portal.Desktop"
CHEMIN_PORTAIL = "/org/freedesktop/portal/desktop"
REGLAGES = "org.freedesktop.portal.Settings"
VEILLEUR = "org.kde.StatusNotifierWatcher"
CHEMIN_VEILLEUR = "/StatusNotifierWatcher"
PROPRIETES = "org.freedesktop.DBus.Properties"
INTROSPECTION = "org.freedesktop.DBus.Introspectable"

INTROSPECTION_PORTAIL = """<node><interface name="org.freedesktop.portal.Settings">
<method name="Read"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="out"/></method>
<method name="ReadOne"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="out"/>
</method><signal name="SettingChanged"><arg type="s"/><arg type="s"/><arg type="v"/></signal>
</interface></node>"""
INTROSPECTION_VEILLEUR = """<node><interface name="org.kde.StatusNotifierWatcher">
<method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
<method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>
<property name="RegisteredStatusNotifierItems" type="as" access="read"/>
<property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
<property name="ProtocolVersion" type="i" access="read"/>
<signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
<signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
<signal name="StatusNotifierHostRegistered"/><signal name="StatusNotifierHostUnregistered"/>
</interface></node>"""


def valeur(texte):
    if texte in ("true", "false"):
        return GLib.Variant("b", texte == "true")
    return GLib.Variant("u", int(texte))


class Service:
    def __init__(self, options):
        self.options = options
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        if options.role == "apparence":
            self.nom, self.chemin = PORTAIL, CHEMIN_PORTAIL
            self.reglages = {
                ("org.freedesktop.appearance", "color-scheme"): GLib.Variant("u", options.schema),
                ("org.gnome.desktop.interface", "enable-animations"): GLib.Variant("b", options.animations == "oui"),
            }
        else:
            self.nom, self.chemin = VEILLEUR, CHEMIN_VEILLEUR
            self.elements = []
            self.hote = options.hote == "oui"
        # Every call reaches the filter, in GDBus's own thread, before GDBus could answer it: none is left to it.
        self.bus.add_filter(self.filtrer)

    def filtrer(self, connexion, message, entrant):
        if not entrant or message.get_message_type() != Gio.DBusMessageType.METHOD_CALL:
            return message
        if message.get_path() != self.chemin:
            return message
        GLib.idle_add(self.recevoir, message)
        return None

    def recevoir(self, message):
        if self.options.jamais:
            return False
        if self.options.delai > 0:
            GLib.timeout_add(int(self.options.delai * 1000), self.repondre, message)
        else:
            self.repondre(message)
        return False

    def repondre(self, message):
        if self.options.erreur:
            reponse = message.new_method_error_literal("org.freedesktop.DBus.Error.Failed", "refusé")
        else:
            try:
                corps = self.corps(message.get_interface(), message.get_member(), message.get_body())
                reponse = message.new_method_reply()
                if corps is not None:
                    reponse.set_body(corps)
            except KeyError as inconnu:
                reponse = message.new_method_error_literal(*inconnu.args[0])
        self.bus.send_message(reponse, Gio.DBusSendMessageFlags.NONE)
        return False

    def corps(self, interface, membre, arguments):
        if interface == INTROSPECTION:
            return GLib.Variant("(s)", (INTROSPECTION_PORTAIL if self.nom == PORTAIL else INTROSPECTION_VEILLEUR,))
        if self.nom == PORTAIL:
            return self.corpsPortail(interface, membre, arguments)
        return self.corpsVeilleur(interface, membre, arguments)

    def corpsPortail(self, interface, membre, arguments):
        if interface == REGLAGES and membre in ("Read", "ReadOne"):
            cle = tuple(arguments.unpack())
            if cle not in self.reglages:
                raise KeyError(("org.freedesktop.portal.Error.NotFound", "Requested setting not found"))
            v = self.reglages[cle]
            if membre == "Read":
                v = GLib.Variant("v", v) if self.options.emballe else v
            return GLib.Variant("(v)", (v,))
        raise KeyError(("org.freedesktop.DBus.Error.UnknownMethod", membre))

    def corpsVeilleur(self, interface, membre, arguments):
        proprietes = {
            "IsStatusNotifierHostRegistered": GLib.Variant("b", self.hote),
            "RegisteredStatusNotifierItems": GLib.Variant("as", self.elements),
            "ProtocolVersion": GLib.Variant("i", 0),
        }
        if interface == PROPRIETES and membre == "Get":
            return GLib.Variant("(v)", (proprietes[arguments.unpack()[1]],))
        if interface == PROPRIETES and membre == "GetAll":
            return GLib.Variant("(a{sv})", (proprietes,))
        if membre == "RegisterStatusNotifierItem":
            self.elements.append(arguments.unpack()[0])
            return None
        if membre == "RegisterStatusNotifierHost":
            self.hote = True
            return None
        raise KeyError(("org.freedesktop.DBus.Error.UnknownMethod", membre))

    def lireCommande(self, canal, condition):
        ligne = sys.stdin.readline()
        if not ligne:
            return False
        mots = ligne.split()
        if len(mots) == 4 and mots[0] == "regler" and self.nom == PORTAIL:
            v = valeur(mots[3])
            self.reglages[(mots[1], mots[2])] = v
            self.bus.emit_signal(None, CHEMIN_PORTAIL, REGLAGES, "SettingChanged",
                                 GLib.Variant("(ssv)", (mots[1], mots[2], v)))
        return True


def main():
    lecteur = argparse.ArgumentParser()
    lecteur.add_argument("role", choices=["apparence", "barre"])
    lecteur.add_argument("--schema", type=int, default=1)
    lecteur.add_argument("--animations", choices=["oui", "non"], default="oui")
    lecteur.add_argument("--emballe", action="store_true")
    lecteur.add_argument("--hote", choices=["oui", "non"], default="oui")
    lecteur.add_argument("--delai", type=float, default=0)
    lecteur.add_argument("--jamais", action="store_true")
    lecteur.add_argument("--erreur", action="store_true")
    options = lecteur.parse_args()

    service = Service(options)
    boucle = GLib.MainLoop()

    def nomPris(*_):
        print("pret", flush=True)

    Gio.bus_own_name_on_connection(service.bus, service.nom, Gio.BusNameOwnerFlags.NONE, nomPris,
                                   lambda *_: boucle.quit())
    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT,
                      GLib.IOCondition.IN | GLib.IOCondition.HUP, service.lireCommande)
    boucle.run()


if __name__ == "__main__":
    main()
