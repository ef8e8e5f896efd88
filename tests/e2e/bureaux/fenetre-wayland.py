#!/usr/bin/python3
"""fenetre-wayland.py APP_ID: a native Wayland window (GTK 4) of the application APP_ID, for the end-to-end tests;
it comes to the front as it opens. Run with GDK_BACKEND=wayland (or x11 to compare)."""
import sys

import gi

gi.require_version('Gtk', '4.0')
from gi.repository import Gtk  # noqa: E402

application = Gtk.Application(application_id=sys.argv[1])


def ouvrir(app):
    fenetre = Gtk.ApplicationWindow(application=app, title='Fenêtre de ' + sys.argv[1])
    fenetre.set_default_size(480, 320)
    fenetre.present()


application.connect('activate', ouvrir)
application.run(None)
