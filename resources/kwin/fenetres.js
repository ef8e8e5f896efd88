// Tells Zidedevovozez which application windows are open, now and each time one opens or closes: for each window
// a taskbar shows, whether it is an X11 one, the desktop file KWin gives it, its class and its name; nothing else
// (no title, no content). Loaded by the application over D-Bus; "@SERVICE@" and "@CHEMIN@" are filled in at
// loading.
const service = "@SERVICE@";
const chemin = "@CHEMIN@";

function texte(valeur) {
    return valeur ? String(valeur) : "";
}

function dire() {
    const toutes = workspace.windowList ? workspace.windowList() : workspace.clientList();
    const fenetres = toutes.filter(f => f.normalWindow && !f.skipTaskbar)
                         .map(f => [Boolean(f.windowId), texte(f.desktopFileName), texte(f.resourceClass),
                                    texte(f.resourceName)]);
    callDBus(service, chemin, "org.zidedevovozez.KWin", "Fenetres", JSON.stringify(fenetres));
}

(workspace.windowAdded || workspace.clientAdded).connect(dire);
(workspace.windowRemoved || workspace.clientRemoved).connect(dire);
dire();
