#!/usr/bin/python3
"""fenetre-wayland.py APP_ID [SIGNAL]: a native Wayland window (GTK 4) of the application APP_ID, for the end-to-end
tests; it comes to the front as it opens, and creates the file SIGNAL once its first frame is drawn. Run with
GDK_BACKEND=wayland (or x11 to compare)."""
import sys

import gi

gi.require_version('Gtk', '4.0')
from gi.repository import Gtk  # noqa: E402

application = Gtk.Application(application_id=sys.argv[1])


def ouvrir(app):
    fenetre = Gtk.ApplicationWindow(application=app, title='Fenêtre de ' + sys.argv[1])
    fenetre.set_default_size(480, 320)
    if len(sys.argv) > 2:
        fenetre.connect('map', signaler)
    fenetre.present()


def signaler(fenetre):
    # Mapped is not yet shown: the compositor has the window once its first frame is drawn.
    horloge = fenetre.get_frame_clock()
    attente = None

    def dessinee(*_):
        horloge.disconnect(attente)
        open(sys.argv[2], 'w').close()

    attente = horloge.connect('after-paint', dessinee)


application.connect('activate', ouvrir)
application.run(None)
