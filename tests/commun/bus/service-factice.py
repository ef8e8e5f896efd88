#!/usr/bin/python3
"""A stand-in for the desktop services the application calls, on one bus, in one of four manners.

    service-factice.py --roles ROLE[,ROLE...] [--maniere MANIERE] [--delai SECONDES] [--adresse ADRESSE]
                       [--journal FICHIER] [--activer] [--schema N] [--animations oui|non] [--emballe]
                       [--hote oui|non]

Roles (each owns its bus name and answers at the object the application calls):
    logind    org.freedesktop.login1: Inhibit (hands out a real descriptor, held until the caller closes it),
              ListInhibitors, GetSessionByPID, GetSession, the manager's and the session's properties
    portail   org.freedesktop.portal.Desktop: Settings.Read and ReadOne of org.freedesktop.appearance
              color-scheme (--schema, 1 by default: dark) and org.gnome.desktop.interface enable-animations
              (--animations), any other setting answering NotFound (--emballe wraps Read's value in a second
              variant, as older portals do); and GlobalShortcuts (CreateSession, BindShortcuts, each answered by a
              Response signal on its request object); with --activer, the shortcut is pressed once a second after
              it is bound
    barre     org.kde.StatusNotifierWatcher: its properties, a tray host registered (--hote non: none until one
              registers), items register
    mutter    org.gnome.Mutter.IdleMonitor: GetIdletime
    kwin      org.kde.KWin's /Scripting: loadScript, start (which calls the loaded script's object back, as the
              script would, with a window in front), unloadScript
    gnome     org.gnome.Shell with the application's extension: Lire, Fenetres

Manners, for every call to those names (Introspect and the properties included): "ok" answers at once; "erreur"
answers every call with an error; "lent" answers every call after --delai seconds (5 by default) without holding
the others up; "muet" never answers (the names stay owned).

The bus is --adresse, else the one that started the service (DBUS_STARTER_ADDRESS), else the session bus
(DBUS_SESSION_BUS_ADDRESS). "pret" is written on standard output once every name is owned. With --journal, each
call received and each answer sent is written there as one line: the monotonic clock in seconds (the clock of
std::chrono::steady_clock), "appel" or "reponse", the member, the interface and the path; and so are the locks let
go ("relache") and the hot key's presses ("presse"). Ends on SIGTERM, leaving the bus (its names go with it).
"""

import argparse
import os
import re
import signal
import sys
import time

import dbus
import dbus.lowlevel
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

PROPRIETES = "org.freedesktop.DBus.Properties"
INTROSPECTION = "org.freedesktop.DBus.Introspectable"

NOMS = {
    "logind": "org.freedesktop.login1",
    "portail": "org.freedesktop.portal.Desktop",
    "barre": "org.kde.StatusNotifierWatcher",
    "mutter": "org.gnome.Mutter.IdleMonitor",
    "kwin": "org.kde.KWin",
    "gnome": "org.gnome.Shell",
}

LOGIND = "org.freedesktop.login1.Manager"
SESSION_LOGIND = "org.freedesktop.login1.Session"
CHEMIN_SESSION = "/org/freedesktop/login1/session/_31"
PORTAIL = "/org/freedesktop/portal/desktop"
REGLAGES = "org.freedesktop.portal.Settings"
RACCOURCIS = "org.freedesktop.portal.GlobalShortcuts"
BARRE = "org.kde.StatusNotifierWatcher"
MUTTER = "org.gnome.Mutter.IdleMonitor"
KWIN = "org.kde.kwin.Scripting"
EXTENSION = "org.zidedevovozez.FenetreActive"

# What the readers of the window in front are told: an application the tests can list as distracting.
APPLICATION_DEVANT = "org.exemple.Distrayante"

# Only what QDBusInterface needs to know the watcher's property.
INTROSPECTION_BARRE = """<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
</node>"""


class Erreur(Exception):
    """An error answer: its D-Bus name and text."""

    def __init__(self, nom, texte):
        super().__init__(texte)
        self.nom = nom
        self.texte = texte


class Reponse:
    """An answer: its D-Bus signature and values; `ensuite` runs once it is sent."""

    def __init__(self, signature="", valeurs=(), ensuite=None):
        self.signature = signature
        self.valeurs = list(valeurs)
        self.ensuite = ensuite


class Service:
    def __init__(self, bus, roles, options, journal):
        self.bus = bus
        self.roles = roles
        self.maniere = options.maniere
        self.delai = options.delai
        self.journal = journal
        self.activer = options.activer
        self.emballe = options.emballe
        self.reglages = {
            ("org.freedesktop.appearance", "color-scheme"): dbus.UInt32(options.schema),
            ("org.gnome.desktop.interface", "enable-animations"): dbus.Boolean(options.animations == "oui"),
        }
        self.hote = options.hote == "oui"
        self.elements = []
        # logind's inhibitors: our end of each descriptor handed out, with what it holds.
        self.inhibiteurs = {}
        self.requetes = 0
        self.scripts = {}

    def noter(self, quoi, message=None):
        if not self.journal:
            return
        if message is None:
            ligne = "%.6f %s - - -\n" % (time.monotonic(), quoi)
        else:
            ligne = "%.6f %s %s %s %s\n" % (time.monotonic(), quoi, message.get_member(),
                                           message.get_interface() or "-", message.get_path())
        self.journal.write(ligne)
        self.journal.flush()

    # -- The bus's messages ----------------------------------------------------------------------------------------

    def filtre(self, connexion, message):
        if message.get_type() != dbus.lowlevel.MESSAGE_TYPE_METHOD_CALL:
            return dbus.lowlevel.HANDLER_RESULT_NOT_YET_HANDLED
        destination = message.get_destination() or ""
        if destination not in self.noms_possedes() and not destination.startswith(":"):
            return dbus.lowlevel.HANDLER_RESULT_NOT_YET_HANDLED
        self.noter("appel", message)
        if self.maniere == "muet":
            return dbus.lowlevel.HANDLER_RESULT_HANDLED
        if self.maniere == "lent":
            GLib.timeout_add(int(self.delai * 1000), self.repondre, message)
        else:
            self.repondre(message)
        return dbus.lowlevel.HANDLER_RESULT_HANDLED

    def noms_possedes(self):
        return {NOMS[r] for r in self.roles}

    def repondre(self, message):
        try:
            if self.maniere == "erreur":
                raise Erreur("org.freedesktop.DBus.Error.Failed", "refusé par le service factice")
            reponse = self.traiter(message)
        except Erreur as erreur:
            if not message.get_no_reply():
                self.bus.send_message(dbus.lowlevel.ErrorMessage(message, erreur.nom, erreur.texte))
            self.noter("reponse", message)
            return False
        if not message.get_no_reply():
            retour = dbus.lowlevel.MethodReturnMessage(message)
            if reponse.signature:
                retour.append(*reponse.valeurs, signature=reponse.signature)
            self.bus.send_message(retour)
        self.noter("reponse", message)
        if reponse.ensuite:
            reponse.ensuite()
        return False

    def traiter(self, message):
        interface = message.get_interface()
        membre = message.get_member()
        chemin = message.get_path()
        arguments = message.get_args_list()
        if interface == INTROSPECTION:
            if "barre" in self.roles and chemin == "/StatusNotifierWatcher":
                return Reponse("s", [INTROSPECTION_BARRE])
            return Reponse("s", ["<node/>"])
        if interface == PROPRIETES:
            return self.propriete(chemin, membre, arguments)
        if "logind" in self.roles and interface == LOGIND:
            return self.logind(membre, arguments, message)
        if "portail" in self.roles and chemin == PORTAIL and interface == REGLAGES and membre in ("Read", "ReadOne"):
            return self.lireReglage(membre, *arguments[:2])
        if "portail" in self.roles and chemin == PORTAIL and interface == RACCOURCIS:
            return self.raccourcis(membre, arguments, message.get_sender())
        if "portail" in self.roles and interface == "org.freedesktop.portal.Session" and membre == "Close":
            return Reponse()
        if "barre" in self.roles and interface == BARRE:
            if membre == "RegisterStatusNotifierItem":
                self.elements.append(str(arguments[0]))
                return Reponse(ensuite=lambda: self.signal("/StatusNotifierWatcher", BARRE,
                                                           "StatusNotifierItemRegistered", "s", [arguments[0]]))
            if membre == "RegisterStatusNotifierHost":
                self.hote = True
                return Reponse(ensuite=lambda: self.signal("/StatusNotifierWatcher", BARRE,
                                                           "StatusNotifierHostRegistered", "", []))
        if "mutter" in self.roles and interface == MUTTER and membre == "GetIdletime":
            return Reponse("t", [1000])
        if "kwin" in self.roles and chemin == "/Scripting" and interface == KWIN:
            return self.kwin(membre, arguments, message.get_sender())
        if "gnome" in self.roles and interface == EXTENSION:
            if membre == "Lire":
                return Reponse("(bbsss)", [(True, False, "", APPLICATION_DEVANT, "distrayante")])
            if membre == "Fenetres":
                return Reponse("a(bsss)", [[(False, "", APPLICATION_DEVANT, "distrayante")]])
        raise Erreur("org.freedesktop.DBus.Error.UnknownMethod", "%s.%s inconnu" % (interface, membre))

    def signal(self, chemin, interface, membre, signature, valeurs, destination=None):
        message = dbus.lowlevel.SignalMessage(chemin, interface, membre)
        if destination:
            message.set_destination(destination)
        message.append(*valeurs, signature=signature)
        self.bus.send_message(message)

    # -- Properties ---------------------------------------------------------------------------------------------------

    def proprietes(self, chemin, interface):
        if "logind" in self.roles and chemin == "/org/freedesktop/login1" and interface == LOGIND:
            return {"PreparingForSleep": dbus.Boolean(False), "PreparingForShutdown": dbus.Boolean(False)}
        if "logind" in self.roles and chemin == CHEMIN_SESSION and interface == SESSION_LOGIND:
            return {"LockedHint": dbus.Boolean(False), "Active": dbus.Boolean(True), "Id": dbus.String("31")}
        if "barre" in self.roles and chemin == "/StatusNotifierWatcher" and interface == BARRE:
            return {"IsStatusNotifierHostRegistered": dbus.Boolean(self.hote),
                    "ProtocolVersion": dbus.Int32(0),
                    "RegisteredStatusNotifierItems": dbus.Array(self.elements, signature="s")}
        raise Erreur("org.freedesktop.DBus.Error.UnknownInterface", "pas de propriétés pour %s" % interface)

    def propriete(self, chemin, membre, arguments):
        if membre == "GetAll":
            return Reponse("a{sv}", [self.proprietes(chemin, arguments[0])])
        if membre == "Get":
            valeurs = self.proprietes(chemin, arguments[0])
            if arguments[1] not in valeurs:
                raise Erreur("org.freedesktop.DBus.Error.UnknownProperty", arguments[1])
            return Reponse("v", [valeurs[arguments[1]]])
        raise Erreur("org.freedesktop.DBus.Error.PropertyReadOnly", membre)

    # -- logind --------------------------------------------------------------------------------------------------------

    def logind(self, membre, arguments, message):
        if membre == "Inhibit":
            quoi, qui, pourquoi, mode = arguments
            lecture, ecriture = os.pipe()
            self.inhibiteurs[lecture] = (quoi, qui, pourquoi, mode, message.get_sender())
            # The lock lasts as long as the caller keeps its end open, as logind's does.
            GLib.io_add_watch(lecture, GLib.IO_HUP | GLib.IO_ERR, self.inhibiteurRelache)

            def fermer():
                os.close(ecriture)

            return Reponse("h", [dbus.types.UnixFd(ecriture)], ensuite=fermer)
        if membre == "ListInhibitors":
            liste = [(q, qui, p, m, dbus.UInt32(os.getuid()), dbus.UInt32(0))
                     for (q, qui, p, m, _) in self.inhibiteurs.values()]
            return Reponse("a(ssssuu)", [dbus.Array(liste, signature="(ssssuu)")])
        if membre in ("GetSessionByPID", "GetSession"):
            return Reponse("o", [dbus.ObjectPath(CHEMIN_SESSION)])
        raise Erreur("org.freedesktop.DBus.Error.UnknownMethod", membre)

    def inhibiteurRelache(self, descripteur, _condition):
        self.inhibiteurs.pop(descripteur, None)
        os.close(descripteur)
        self.noter("relache")
        return False

    # -- The portal ----------------------------------------------------------------------------------------------------

    def lireReglage(self, membre, espace, cle):
        valeur = self.reglages.get((str(espace), str(cle)))
        if valeur is None:
            raise Erreur("org.freedesktop.portal.Error.NotFound", "Requested setting not found")
        # The answer's own variant, and for Read as older portals give it, a second one inside.
        niveau = 2 if membre == "Read" and self.emballe else 1
        return Reponse("v", [type(valeur)(valeur, variant_level=niveau)])

    def requete(self, expediteur, options):
        jeton = str(options.get("handle_token", "r%d" % self.requetes))
        self.requetes += 1
        return "%s/request/%s/%s" % (PORTAIL, expediteur[1:].replace(".", "_"), jeton)

    def raccourcis(self, membre, arguments, expediteur):
        nos = dbus.Array([("carnet", {"description": dbus.String("Ouvrir le carnet"),
                                      "trigger_description": dbus.String("Ctrl+Alt+P")})],
                         signature="(sa{sv})")
        if membre == "CreateSession":
            options = arguments[0]
            requete = self.requete(expediteur, options)
            session = "%s/session/%s/%s" % (PORTAIL, expediteur[1:].replace(".", "_"),
                                            str(options.get("session_handle_token", "s")))
            resultats = {"session_handle": dbus.ObjectPath(session)}
            return Reponse("o", [dbus.ObjectPath(requete)],
                           ensuite=lambda: self.signal(requete, "org.freedesktop.portal.Request", "Response",
                                                       "ua{sv}", [dbus.UInt32(0), resultats], expediteur))
        if membre == "BindShortcuts":
            session, _raccourcis, _parent, options = arguments
            requete = self.requete(expediteur, options)

            def repondre():
                self.signal(requete, "org.freedesktop.portal.Request", "Response", "ua{sv}",
                            [dbus.UInt32(0), {"shortcuts": nos}], expediteur)
                if self.activer:
                    GLib.timeout_add(1000, self.presser, session)

            return Reponse("o", [dbus.ObjectPath(requete)], ensuite=repondre)
        if membre == "ListShortcuts":
            return Reponse("o", [dbus.ObjectPath(self.requete(expediteur, arguments[-1]))])
        raise Erreur("org.freedesktop.DBus.Error.UnknownMethod", membre)

    def presser(self, session):
        instant = dbus.UInt64(int(time.monotonic() * 1000))
        for membre in ("Activated", "Deactivated"):
            self.signal(PORTAIL, RACCOURCIS, membre, "osta{sv}",
                        [dbus.ObjectPath(session), "carnet", instant, dbus.Dictionary({}, signature="sv")])
        self.noter("presse")
        return False

    # -- KWin ----------------------------------------------------------------------------------------------------------

    def kwin(self, membre, arguments, expediteur):
        if membre == "loadScript":
            fichier, nom = arguments[0], arguments[-1]
            try:
                with open(fichier, encoding="utf-8") as f:
                    texte = f.read()
            except OSError:
                return Reponse("i", [dbus.Int32(-1)])
            service = re.search(r'const service = "([^"]*)"', texte)
            chemin = re.search(r'const chemin = "([^"]*)"', texte)
            if service and chemin:
                self.scripts[str(nom)] = (service.group(1), chemin.group(1))
            return Reponse("i", [dbus.Int32(len(self.scripts))])
        if membre == "start":
            return Reponse(ensuite=self.lancerScripts)
        if membre == "unloadScript":
            return Reponse("b", [dbus.Boolean(self.scripts.pop(str(arguments[0]), None) is not None)])
        if membre == "isScriptLoaded":
            return Reponse("b", [dbus.Boolean(str(arguments[0]) in self.scripts)])
        raise Erreur("org.freedesktop.DBus.Error.UnknownMethod", membre)

    def lancerScripts(self):
        # What a loaded script does first: tell the window in front.
        for service, chemin in self.scripts.values():
            appel = dbus.lowlevel.MethodCallMessage(service, chemin, "org.zidedevovozez.KWin", "Signaler")
            appel.append(True, False, "", APPLICATION_DEVANT, "distrayante", signature="bbsss")
            appel.set_no_reply(True)
            self.bus.send_message(appel)


def main():
    analyse = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    analyse.add_argument("--roles", required=True)
    analyse.add_argument("--maniere", choices=["ok", "erreur", "lent", "muet"], default="ok")
    analyse.add_argument("--delai", type=float, default=5.0)
    analyse.add_argument("--adresse")
    analyse.add_argument("--journal")
    analyse.add_argument("--activer", action="store_true")
    analyse.add_argument("--schema", type=int, default=1)
    analyse.add_argument("--animations", choices=["oui", "non"], default="oui")
    analyse.add_argument("--emballe", action="store_true")
    analyse.add_argument("--hote", choices=["oui", "non"], default="oui")
    options = analyse.parse_args()
    roles = [r for r in options.roles.split(",") if r]
    for role in roles:
        if role not in NOMS:
            sys.exit("rôle inconnu : %s" % role)
    adresse = (options.adresse or os.environ.get("DBUS_STARTER_ADDRESS")
               or os.environ.get("DBUS_SESSION_BUS_ADDRESS"))
    if not adresse:
        sys.exit("aucun bus : ni --adresse, ni DBUS_STARTER_ADDRESS, ni DBUS_SESSION_BUS_ADDRESS")

    DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(adresse)
    journal = open(options.journal, "a", encoding="utf-8") if options.journal else None
    service = Service(bus, roles, options, journal)
    bus.add_message_filter(service.filtre)
    for role in roles:
        if bus.request_name(NOMS[role], dbus.bus.NAME_FLAG_DO_NOT_QUEUE) != dbus.bus.REQUEST_NAME_REPLY_PRIMARY_OWNER:
            sys.exit("le nom %s est déjà pris" % NOMS[role])
    print("pret", flush=True)

    boucle = GLib.MainLoop()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, boucle.quit)
    boucle.run()


if __name__ == "__main__":
    main()
