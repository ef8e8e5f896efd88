#include "Plateforme/PointeurX11.hpp"

#include "Plateforme/ConnexionX11.hpp"
#include "Plateforme/EspaceEcran.hpp"

#include <QCursor>
#include <cstdlib>
#include <xcb/xinput.h>

namespace Plateforme {

std::unique_ptr<PointeurX11> PointeurX11::ouvrir(std::shared_ptr<ConnexionX11> x11)
{
    if (!x11 || !x11->aExtension(&xcb_input_id)) return nullptr;
    xcb_connection_t* c = x11->xcb();
    // The server sends XInput 2 events only to a client that said which version it speaks.
    auto* version = xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 0), nullptr);
    const bool deux = version != nullptr && version->major_version >= 2;
    std::free(version);
    if (!deux) return nullptr;
    const std::uint8_t extension = xcb_get_extension_data(c, &xcb_input_id)->major_opcode;
    return std::unique_ptr<PointeurX11>(new PointeurX11(std::move(x11), extension));
}

PointeurX11::PointeurX11(std::shared_ptr<ConnexionX11> x11, std::uint8_t extension)
    : x11_(std::move(x11)), extension_(extension)
{
    ecoute_ = x11_->ecouter([this](const xcb_generic_event_t& e) { recevoir(e); });
}

PointeurX11::~PointeurX11()
{
    ecoute_.deconnecter();
    selectionner(false);
}

void PointeurX11::selectionner(bool ecouter) const
{
    if (etat_->ecoute == ecouter || !x11_->estValide()) return;
    etat_->ecoute = ecouter;
    struct
    {
        xcb_input_event_mask_t entete;
        std::uint32_t masque;
    } masque{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, ecouter ? std::uint32_t{XCB_INPUT_XI_EVENT_MASK_RAW_MOTION} : 0u};
    xcb_input_xi_select_events(x11_->xcb(), x11_->racine(), 1, &masque.entete);
    xcb_flush(x11_->xcb());
}

void PointeurX11::recevoir(const xcb_generic_event_t& evenement)
{
    if ((evenement.response_type & 0x7f) != XCB_GE_GENERIC) return;
    const auto& generique = reinterpret_cast<const xcb_ge_generic_event_t&>(evenement);
    if (generique.extension != extension_ || generique.event_type != XCB_INPUT_RAW_MOTION) return;
    // Heard once: the next movements are of no use before the place is read again (some may already be on their
    // way when the listening stops).
    if (!etat_->ecoute) return;
    etat_->bouge = true;
    selectionner(false);
    ++etat_->dits;
    etat_->mouvement.emettre();
}

Fondation::Point PointeurX11::position() const
{
    Etat& e = *etat_;
    const bool suivi = e.mouvement.nombreDeRecepteurs() > 0;
    const auto maintenant = std::chrono::steady_clock::now();
    if (e.derniere && suivi) {
        if (!e.bouge && e.ecoute) return *e.derniere; // nothing heard since it was read: still there
        if (maintenant - e.lueA < std::chrono::duration<double>(1 / lecturesParSeconde)) return *e.derniere;
    }
    // Listening again before the read, so that no movement after it goes unheard.
    if (suivi) selectionner(true);
    e.derniere = EspaceEcran::courant().depuisQt(QPointF(QCursor::pos()));
    e.lueA = maintenant;
    e.bouge = false;
    ++e.lectures;
    return *e.derniere;
}

Fondation::Connexion PointeurX11::suivre(std::function<void()> surMouvement) const
{
    auto lien = std::make_shared<Fondation::Connexion>(etat_->mouvement.connecter(std::move(surMouvement)));
    // A movement heard before anyone followed may be old news: the place is read again.
    if (!etat_->ecoute) etat_->bouge = true;
    selectionner(true);
    return Fondation::Connexion([lien, etat = std::weak_ptr<Etat>(etat_), this] {
        lien->deconnecter();
        if (const auto e = etat.lock(); e && e->mouvement.nombreDeRecepteurs() == 0) selectionner(false);
    });
}

} // namespace Plateforme
