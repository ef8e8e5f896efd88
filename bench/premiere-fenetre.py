#!/usr/bin/python3
"""The first window's time of one or more builds of the application, side by side, with the desktop's services
answering as asked.

    bench/premiere-fenetre.py [--tours N] [--cas CAS,...] PROGRAMME [PROGRAMME...]

Each launch runs in a throw-away home on a private X server with openbox and a private session bus, under
MESURE_GENIE=1; its time is the real time from the start of the process to the line "première image du panneau"
(the first paint of the main window). The programs are launched in turn, in another order at each round. The
cases (all by default):

    aucun          no portal on the bus
    immediat       a portal that answers at once
    3s             a portal that answers after 3 s
    activable      a portal the bus starts on the first call (installed, not yet running)
    muet           a portal that never answers
    barre-3s       no portal, a tray watcher that answers after 3 s
    barre-muette   no portal, a tray watcher that never answers

The fakes are tests/commun/bus/service-factice.py. A launch whose window has not painted within 60 s counts as
60 s. Prints one line per program and case: median, minimum and maximum in milliseconds.
"""

import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

RACINE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FACTICE = os.path.join(RACINE, "tests", "commun", "bus", "service-factice.py")
PYTHON = "/usr/bin/python3"
LIMITE = 60.0

CAS = {
    "aucun": [],
    "immediat": [["--roles", "portail"]],
    "3s": [["--roles", "portail", "--maniere", "lent", "--delai", "3"]],
    "activable": None,  # started by the bus
    "muet": [["--roles", "portail", "--maniere", "muet"]],
    "barre-3s": [["--roles", "barre", "--maniere", "lent", "--delai", "3"]],
    "barre-muette": [["--roles", "barre", "--maniere", "muet"]],
}


def dossiers_personnels(maison):
    """HOME and the XDG folders of the home `maison`, created, laid out as the tests lay them out
    (tests/commun/DossiersPersonnels.hpp)."""
    dossiers = {"HOME": maison, "XDG_CONFIG_HOME": os.path.join(maison, "reglages"),
                "XDG_DATA_HOME": os.path.join(maison, "donnees"), "XDG_CACHE_HOME": os.path.join(maison, "cache"),
                "XDG_STATE_HOME": os.path.join(maison, "etat"), "XDG_RUNTIME_DIR": os.path.join(maison, "runtime")}
    for dossier in dossiers.values():
        os.makedirs(dossier, exist_ok=True)
    os.chmod(dossiers["XDG_RUNTIME_DIR"], 0o700)
    return dossiers


class Bureau:
    """Xvfb, openbox and a session bus whose services folder is ours, in a home of their own."""

    def __init__(self):
        self.dossier = tempfile.mkdtemp(prefix="premiere-fenetre-")
        self.services = os.path.join(self.dossier, "services")
        os.makedirs(self.services)
        # Everything started from here (the servers, openbox, gdbus) writes in that home, not in the user's.
        os.environ.update(dossiers_personnels(os.path.join(self.dossier, "maison")))
        lecture, ecriture = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(ecriture), "-nolisten", "tcp", "-noreset",
                                      "-screen", "0", "1512x982x24"], pass_fds=[ecriture],
                                     stderr=subprocess.DEVNULL)
        os.close(ecriture)
        with os.fdopen(lecture) as f:
            self.affichage = ":" + f.readline().strip()
        self.openbox = subprocess.Popen(["openbox"], env=dict(os.environ, DISPLAY=self.affichage),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        configuration = os.path.join(self.dossier, "bus.conf")
        self.adresse = "unix:path=" + os.path.join(self.dossier, "bus")
        with open(configuration, "w") as f:
            f.write("""<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>session</type><listen>%s</listen><servicedir>%s</servicedir>
<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/>
<allow own="*"/></policy></busconfig>""" % (self.adresse, self.services))
        self.bus = subprocess.Popen(["dbus-daemon", "--nofork", "--config-file", configuration, "--print-address"],
                                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.bus.stdout.readline()
        time.sleep(0.5)

    def activable(self, oui):
        fichier = os.path.join(self.services, "org.freedesktop.portal.Desktop.service")
        if oui:
            with open(fichier, "w") as f:
                f.write("[D-BUS Service]\nName=org.freedesktop.portal.Desktop\nExec=%s %s --roles portail\n"
                        % (PYTHON, FACTICE))
        elif os.path.exists(fichier):
            os.remove(fichier)
        subprocess.run(["gdbus", "call", "--session", "-d", "org.freedesktop.DBus", "-o", "/org/freedesktop/DBus",
                        "-m", "org.freedesktop.DBus.ReloadConfig"], env=dict(os.environ,
                                                                               DBUS_SESSION_BUS_ADDRESS=self.adresse),
                       stdout=subprocess.DEVNULL, check=True)

    def arreterPortailActive(self):
        """Ends the portal the bus started (found by its bus name), once it has started: the next launch must find
        none."""
        for _ in range(100):
            reponse = subprocess.run(["gdbus", "call", "--session", "-d", "org.freedesktop.DBus", "-o",
                                      "/org/freedesktop/DBus", "-m",
                                      "org.freedesktop.DBus.GetConnectionUnixProcessID",
                                      "org.freedesktop.portal.Desktop"],
                                     env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=self.adresse),
                                     capture_output=True, text=True)
            if reponse.returncode == 0:
                os.kill(int(reponse.stdout.strip("()\n ,").split()[-1]), signal.SIGTERM)
                time.sleep(0.2)
                return
            time.sleep(0.1)

    def fermer(self):
        for p in (self.bus, self.openbox, self.xvfb):
            p.terminate()
            p.wait()
        shutil.rmtree(self.dossier, ignore_errors=True)


def lancer(bureau, programme, cas):
    """Seconds from the start to the first paint of the main window."""
    maison = tempfile.mkdtemp(prefix="maison-", dir=bureau.dossier)
    env = dict(dossiers_personnels(maison), TMPDIR=maison, DISPLAY=bureau.affichage,
               DBUS_SESSION_BUS_ADDRESS=bureau.adresse, QT_QPA_PLATFORM="xcb", SDL_AUDIODRIVER="dummy",
               LANG="C.UTF-8", PATH="/usr/bin:/bin", MESURE_GENIE="1")
    services = []
    for arguments in CAS[cas] or []:
        service = subprocess.Popen([PYTHON, FACTICE] + arguments, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                   text=True, env=dict(env))
        if service.stdout.readline().strip() != "pret":
            sys.exit("le service factice ne s'est pas montré")
        services.append(service)
    bureau.activable(cas == "activable")
    debut = time.monotonic()
    application = subprocess.Popen([programme], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                   text=True)
    duree = LIMITE
    os.set_blocking(application.stderr.fileno(), True)
    for ligne in application.stderr:
        if ligne.startswith("première image du panneau"):
            duree = time.monotonic() - debut
            break
        if time.monotonic() - debut > LIMITE:
            break
    application.send_signal(signal.SIGTERM)
    try:
        application.wait(10)
    except subprocess.TimeoutExpired:
        application.kill()
        application.wait()
    for service in services:
        service.terminate()
        service.wait()
    if cas == "activable":
        bureau.arreterPortailActive()
    shutil.rmtree(maison, ignore_errors=True)
    return duree


def main():
    lecteur = argparse.ArgumentParser()
    lecteur.add_argument("--tours", type=int, default=5)
    lecteur.add_argument("--cas", default=",".join(CAS))
    lecteur.add_argument("programmes", nargs="+")
    options = lecteur.parse_args()
    cas = options.cas.split(",")
    mesures = {(p, c): [] for p in options.programmes for c in cas}
    bureau = Bureau()
    try:
        for tour in range(options.tours):
            for c in cas:
                ordre = options.programmes if tour % 2 == 0 else list(reversed(options.programmes))
                for p in ordre:
                    mesures[(p, c)].append(lancer(bureau, p, c))
            print("tour %d fini" % (tour + 1), file=sys.stderr, flush=True)
    finally:
        bureau.activable(False)
        bureau.fermer()
    for c in cas:
        for p in options.programmes:
            ms = [1000 * s for s in mesures[(p, c)]]
            print("%-13s %-50s médiane %7.0f ms  min %7.0f  max %7.0f" % (c, p, statistics.median(ms), min(ms),
                                                                           max(ms)))


if __name__ == "__main__":
    main()
