/*
 * Wraps one xcb connection: it caches atoms, reads window properties with blocking round trips,
 * and hands events to listeners. Events arrive by two paths. The socket notifier drains what it
 * finds readable, while events that came in with a reply wait in a queue until a later turn of the
 * loop. Both paths end in `distribuer`, which frees each event once the listeners have seen it.
 * The window queries are built on `lire`, which turns a failed connection, a null window or a
 * missing atom into an absent value.
 */
#include "Plateforme/ConnexionX11.hpp"

#include <QCoreApplication>
#include <QMetaObject>
#include <QSocketNotifier>
#include <cstdlib>
#include <cstring>

namespace Plateforme {

namespace {

// Properties of identity are short; a window that claims megabytes is not read in full.
constexpr std::uint32_t longueurMaximaleEnMots = 4096;

// xcb allocates replies with malloc, so they must go back through `free`, not `delete`.
struct Liberer
{
    void operator()(void* p) const { std::free(p); }
};
template <class T> using Reponse = std::unique_ptr<T, Liberer>;

} // namespace

std::shared_ptr<ConnexionX11> ConnexionX11::ouvrir(const std::string& affichage)
{
    int numeroEcran = 0;
    xcb_connection_t* connexion = xcb_connect(affichage.empty() ? nullptr : affichage.c_str(), &numeroEcran);
    // `xcb_connect` returns an object even on failure, and that object still has to be released
    // with `xcb_disconnect`.
    if (xcb_connection_has_error(connexion)) {
        xcb_disconnect(connexion);
        return nullptr;
    }
    xcb_screen_iterator_t ecran = xcb_setup_roots_iterator(xcb_get_setup(connexion));
    // The display name may choose a screen: ":1.1" gives 1, so the loop advances once. `rem` falls
    // to zero when the number is past the last screen.
    for (int i = 0; i < numeroEcran && ecran.rem; ++i)
        xcb_screen_next(&ecran);
    if (!ecran.rem) {
        xcb_disconnect(connexion);
        return nullptr;
    }
    return std::shared_ptr<ConnexionX11>(new ConnexionX11(connexion, ecran.data->root));
}

ConnexionX11::ConnexionX11(xcb_connection_t* connexion, xcb_window_t racine) : connexion_(connexion), racine_(racine)
{}

ConnexionX11::~ConnexionX11()
{
    // The notifier goes first, because it watches the descriptor that `xcb_disconnect` closes. Its
    // destruction also cancels a queued delivery, whose lambda holds `this`.
    notificateur_.reset();
    for (auto* evenement : enAttente_)
        std::free(evenement);
    xcb_disconnect(connexion_);
}

bool ConnexionX11::estValide() const
{
    return xcb_connection_has_error(connexion_) == 0;
}

xcb_atom_t ConnexionX11::atome(std::string_view nom)
{
    // A failure is not stored, so the same name is asked again at the next call.
    if (const auto trouve = atomes_.find(nom); trouve != atomes_.end()) return trouve->second;
    if (!estValide()) return XCB_ATOM_NONE;
    const auto cookie = xcb_intern_atom(connexion_, 0, static_cast<std::uint16_t>(nom.size()), nom.data());
    Reponse<xcb_intern_atom_reply_t> reponse(xcb_intern_atom_reply(connexion_, cookie, nullptr));
    if (!reponse) return XCB_ATOM_NONE;
    atomes_.emplace(std::string(nom), reponse->atom);
    return reponse->atom;
}

bool ConnexionX11::aExtension(xcb_extension_t* extension) const
{
    if (!estValide()) return false;
    // Cached by xcb after the first round trip.
    const xcb_query_extension_reply_t* donnees = xcb_get_extension_data(connexion_, extension);
    return donnees && donnees->present;
}

Fondation::Connexion ConnexionX11::ecouter(std::function<void(const xcb_generic_event_t&)> recepteur)
{
    // Without an application object or a valid connection the listener is still registered, but no
    // socket is watched; a later call tries again.
    if (!notificateur_ && estValide() && QCoreApplication::instance()) {
        notificateur_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connexion_), QSocketNotifier::Read);
        QObject::connect(notificateur_.get(), &QSocketNotifier::activated, notificateur_.get(),
                         [this] { lireSocket(); });
    }
    return evenement_.connecter(std::move(recepteur));
}

void ConnexionX11::lireSocket()
{
    // Everything available is drained: xcb may hold several events read at once, and the socket
    // would not signal again for those already in its buffer.
    while (xcb_generic_event_t* evenement = xcb_poll_for_event(connexion_))
        distribuer(evenement);
    // A closed socket stays readable, so the notifier would otherwise fire at each turn of the
    // loop.
    if (!estValide() && notificateur_) notificateur_->setEnabled(false);
}

void ConnexionX11::distribuer(xcb_generic_event_t* evenement)
{
    // The event is freed when this returns: a listener that needs it later must copy it.
    Reponse<xcb_generic_event_t> possede(evenement);
    evenement_.emettre(*evenement);
}

void ConnexionX11::recupererEvenements()
{
    if (!estValide()) return;
    // Takes only what xcb has already read, without touching the socket. Before the first listener
    // there is no notifier, and the events are dropped rather than piled up.
    while (xcb_generic_event_t* evenement = xcb_poll_for_queued_event(connexion_)) {
        if (!notificateur_) {
            std::free(evenement);
            continue;
        }
        enAttente_.push_back(evenement);
    }
    // One queued call empties the whole queue, so the flag prevents a second while one is pending.
    if (enAttente_.empty() || distributionPrevue_ || !notificateur_) return;
    distributionPrevue_ = true;
    QMetaObject::invokeMethod(
        notificateur_.get(), [this] { distribuerEnAttente(); }, Qt::QueuedConnection);
}

void ConnexionX11::distribuerEnAttente()
{
    // Cleared before the loop, so that a listener whose own round trip brings in more events can
    // schedule another delivery.
    distributionPrevue_ = false;
    while (!enAttente_.empty()) {
        xcb_generic_event_t* evenement = enAttente_.front();
        enAttente_.pop_front();
        distribuer(evenement);
    }
}

std::optional<std::string> ConnexionX11::propriete(xcb_window_t fenetre, xcb_atom_t nom, xcb_atom_t type)
{
    return lire(fenetre, nom, type, nullptr);
}

std::optional<std::string> ConnexionX11::lire(xcb_window_t fenetre, xcb_atom_t nom, xcb_atom_t type,
                                              bool* fenetreAbsente)
{
    if (!estValide() || fenetre == XCB_WINDOW_NONE || nom == XCB_ATOM_NONE) return std::nullopt;
    // The length counts 4-byte units: 4096 of them cap the value at 16384 bytes, and a longer one
    // is cut there.
    const auto cookie = xcb_get_property(connexion_, 0, fenetre, nom, type, 0, longueurMaximaleEnMots);
    xcb_generic_error_t* erreur = nullptr;
    Reponse<xcb_get_property_reply_t> reponse(xcb_get_property_reply(connexion_, cookie, &erreur));
    // A window destroyed in the meantime answers with an error (BadWindow), not with a missing property.
    if (erreur) {
        if (fenetreAbsente) *fenetreAbsente = erreur->error_code == XCB_WINDOW;
        std::free(erreur);
        return std::nullopt;
    }
    if (!reponse || reponse->type == XCB_ATOM_NONE) return std::nullopt;
    // When the types differ, the server answers with the real type and no data; without this test
    // the caller would get an empty string instead of an absent value.
    if (type != XCB_ATOM_ANY && reponse->type != type) return std::nullopt;
    const auto* octets = static_cast<const char*>(xcb_get_property_value(reponse.get()));
    return std::string(octets, static_cast<std::size_t>(xcb_get_property_value_length(reponse.get())));
}

xcb_window_t ConnexionX11::fenetreActive()
{
    const auto valeur = propriete(racine_, atome("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    // A value shorter than one window id is refused before the copy, which would read past its
    // end.
    if (!valeur || valeur->size() < sizeof(xcb_window_t)) return XCB_WINDOW_NONE;
    xcb_window_t fenetre = XCB_WINDOW_NONE;
    std::memcpy(&fenetre, valeur->data(), sizeof fenetre);
    return fenetre;
}

std::optional<ResolveurIdentite::Indices> ConnexionX11::indicesFenetre(xcb_window_t fenetre)
{
    if (fenetre == XCB_WINDOW_NONE) return std::nullopt;
    ResolveurIdentite::Indices indices;
    // WM_CLASS is read first: its answer tells whether the window still exists.
    bool absente = false;
    // For "xterm\0XTerm\0", `nul` is 5: the instance is "xterm", the rest is "XTerm\0", and the
    // resize drops its final NUL.
    if (auto classe = lire(fenetre, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, &absente)) {
        // Two strings, each ended by a NUL: the instance, then the class.
        const auto nul = classe->find('\0');
        indices.instance = classe->substr(0, nul);
        if (nul != std::string::npos) {
            indices.classe = classe->substr(nul + 1);
            if (const auto fin = indices.classe.find('\0'); fin != std::string::npos) indices.classe.resize(fin);
        }
    }
    // Only a window error ends here; a live window without WM_CLASS goes on with both names empty.
    if (absente) return std::nullopt;
    // Both are UTF8_STRING in practice, but some toolkits write STRING: accept any type.
    const auto sansNul = [](std::string texte) {
        if (const auto nul = texte.find('\0'); nul != std::string::npos) texte.resize(nul);
        return texte;
    };
    // An empty GTK identifier does not count, so the KDE property is then consulted.
    if (auto gtk = propriete(fenetre, atome("_GTK_APPLICATION_ID"), XCB_ATOM_ANY); gtk && !sansNul(*gtk).empty())
        indices.idDeclare = sansNul(*gtk);
    else if (auto kde = propriete(fenetre, atome("_KDE_NET_WM_DESKTOP_FILE"), XCB_ATOM_ANY); kde)
        indices.idDeclare = sansNul(*kde);
    return indices;
}

} // namespace Plateforme
