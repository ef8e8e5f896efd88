/*
 * Keeps one process-wide list of windows in order of first registration: inscrire adds or updates
 * an entry, the window's destroyed signal removes it, and liste and premiere read it, skipping
 * entries whose guarded pointer has gone null.
 */
#include "Plateforme/RegistreFenetres.hpp"

#include <QObject>
#include <algorithm>

namespace Plateforme {

namespace {

std::vector<RegistreFenetres::Fenetre>& fenetres()
{
    static auto* liste = new std::vector<RegistreFenetres::Fenetre>; // never freed: windows may go at the end
    return *liste;
}

} // namespace

void RegistreFenetres::inscrire(QWidget& fenetre, std::string_view role, int niveau, bool titree)
{
    auto& liste = fenetres();
    // Matching by address lets a repeated call return before the connect below, so a window gets a
    // single destroyed handler.
    const auto it = std::ranges::find_if(liste, [&](const Fenetre& f) { return f.fenetre == &fenetre; });
    if (it != liste.end()) {
        it->role = std::string(role);
        it->niveau = niveau;
        it->titree = titree;
        return;
    }
    liste.push_back({&fenetre, std::string(role), niveau, titree});
    // Only the address is compared: the widget is half destroyed by then.
    QObject::connect(&fenetre, &QObject::destroyed, [adresse = static_cast<QObject*>(&fenetre)] {
        auto& l = fenetres();
        // The guarded pointer may already read null when destroyed is emitted, so comparing
        // addresses alone could leave the entry behind.
        std::erase_if(l, [adresse](const Fenetre& f) { return f.fenetre.isNull() || f.fenetre.data() == adresse; });
    });
}

std::vector<RegistreFenetres::Fenetre> RegistreFenetres::liste()
{
    std::vector<Fenetre> vivantes;
    for (const Fenetre& f : fenetres())
        if (f.fenetre) vivantes.push_back(f);
    return vivantes;
}

QWidget* RegistreFenetres::premiere(std::string_view role)
{
    for (const Fenetre& f : fenetres())
        if (f.fenetre && f.role == role) return f.fenetre.data();
    return nullptr;
}

} // namespace Plateforme
