#include "e2e/support/ServiceFactice.hpp"

#include "commun/Patienter.hpp"
#include "commun/Texte.hpp"

#include <sstream>

namespace Essai {

namespace {

const std::filesystem::path programme = std::filesystem::path(ZDZ_SOURCE_DIR) / "tests/e2e/services/service-factice.py";

const char* nomDe(ServiceFactice::Maniere maniere)
{
    switch (maniere) {
    case ServiceFactice::Maniere::ok:
        return "ok";
    case ServiceFactice::Maniere::erreur:
        return "erreur";
    case ServiceFactice::Maniere::lent:
        return "lent";
    case ServiceFactice::Maniere::muet:
        return "muet";
    }
    return "ok";
}

std::string texteDelai()
{
    std::ostringstream texte;
    texte << ServiceFactice::delaiLent;
    return texte.str();
}

} // namespace

ServiceFactice::ServiceFactice(const std::string& adresse, const std::vector<std::string>& roles, Maniere maniere,
                               std::filesystem::path journal, bool activer, double limite)
    : journal_(std::move(journal))
{
    std::string listeRoles;
    for (const auto& role : roles)
        listeRoles += (listeRoles.empty() ? "" : ",") + role;
    // The system's interpreter, where Debian puts dbus-python and PyGObject, rather than one earlier in PATH.
    std::vector<std::string> ligne{"/usr/bin/python3", programme.string(), "--adresse", adresse,
                                   "--roles",          listeRoles,         "--maniere", nomDe(maniere),
                                   "--delai",          texteDelai(),       "--journal", journal_.string()};
    if (activer) ligne.emplace_back("--activer");
    processus_ =
        std::make_unique<Processus>(ligne, std::map<std::string, std::string>{}, journal_.string() + ".erreurs");
    pret_ =
        patienter([&] { return nombre("pret", "-") > 0 || !processus_->enVie(); }, limite) && nombre("pret", "-") > 0;
}

void ServiceFactice::arreter()
{
    if (processus_) processus_->arreter();
}

std::vector<ServiceFactice::Evenement> ServiceFactice::evenements() const
{
    std::vector<Evenement> liste;
    for (const auto& ligne : lignes(lireTexte(journal_))) {
        std::istringstream champs(ligne);
        Evenement evenement;
        std::string chemin;
        if (champs >> evenement.instant >> evenement.quoi >> evenement.membre >> evenement.interface >> chemin)
            liste.push_back(std::move(evenement));
    }
    return liste;
}

std::size_t ServiceFactice::nombre(const std::string& quoi, const std::string& membre) const
{
    std::size_t n = 0;
    for (const auto& evenement : evenements())
        if (evenement.quoi == quoi && evenement.membre == membre) ++n;
    return n;
}

} // namespace Essai
