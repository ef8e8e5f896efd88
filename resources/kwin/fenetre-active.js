// Tells Zidedevovozez which window has the focus, now and at each change: whether it is an X11 one, the desktop
// file KWin gives it, its class, its name and its process; nothing else (no title, no content). Loaded by the application over
// D-Bus for as long as it watches, and unloaded then; "@SERVICE@" and "@CHEMIN@" are filled in at loading.
const service = "@SERVICE@";
const chemin = "@CHEMIN@";
const interfaceDBus = "org.zidedevovozez.KWin";

function texte(valeur) {
    return valeur ? String(valeur) : "";
}

function dire(fenetre) {
    if (!fenetre) {
        callDBus(service, chemin, interfaceDBus, "Signaler", false, false, "", "", "", 0);
        return;
    }
    // Only X11 windows have an X window id.
    callDBus(service, chemin, interfaceDBus, "Signaler", true, Boolean(fenetre.windowId),
             texte(fenetre.desktopFileName), texte(fenetre.resourceClass), texte(fenetre.resourceName),
             fenetre.pid > 0 ? fenetre.pid : 0);
}

(workspace.windowActivated || workspace.clientActivated).connect(dire);
dire(workspace.activeWindow !== undefined ? workspace.activeWindow : workspace.activeClient);
