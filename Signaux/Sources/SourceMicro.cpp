#include "Signaux/Sources/SourceMicro.hpp"

#include "Signaux/Sources/MoniteurPulse.hpp"

#include <dirent.h>
#include <fstream>
#include <string_view>

namespace Signaux {

namespace {

namespace fs = std::filesystem;

// How long a connection under way keeps the source silent rather than reading the devices.
constexpr std::chrono::seconds attenteConnexion{2};

bool commencePar(std::string_view texte, std::string_view debut)
{
    return texte.substr(0, debut.size()) == debut;
}

std::vector<std::string> sousDossiers(const fs::path& dossier, std::string_view debut, std::string_view fin = {})
{
    std::vector<std::string> noms;
    DIR* flux = ::opendir(dossier.c_str());
    if (!flux) return noms;
    while (const dirent* entree = ::readdir(flux)) {
        const std::string_view nom(entree->d_name);
        if (commencePar(nom, debut) && nom.size() >= debut.size() + fin.size() &&
            nom.substr(nom.size() - fin.size()) == fin)
            noms.emplace_back(nom);
    }
    ::closedir(flux);
    return noms;
}

/// "state: RUNNING" (or an overrun, which only happens to a running capture); "closed" or any other state is
/// not a recording.
bool enregistre(const fs::path& statut)
{
    std::ifstream fichier(statut);
    std::string ligne;
    while (std::getline(fichier, ligne)) {
        if (!commencePar(ligne, "state:")) continue;
        const std::string_view etat = std::string_view(ligne).substr(6);
        return etat.find("RUNNING") != std::string_view::npos || etat.find("XRUN") != std::string_view::npos;
    }
    return false;
}

} // namespace

SourceMicro::SourceMicro(std::string serveurPulse, std::filesystem::path racineAsound,
                         std::shared_ptr<Plateforme::ResolveurIdentite> resolveur,
                         Fondation::Planificateur& planificateur)
    : serveurPulse_(std::move(serveurPulse)), racineAsound_(std::move(racineAsound)), resolveur_(std::move(resolveur)),
      relance_(planificateur)
{}

SourceMicro::~SourceMicro() = default;

void SourceMicro::demarrer(Rappel rappel)
{
    (void)rappel;
    assurerMoniteur();
}

void SourceMicro::arreter()
{
    pulse_.reset();
}

void SourceMicro::assurerMoniteur()
{
    if (pulse_) return;
    // A new start is a fresh reason to look for a server that failed before.
    relance_.raviver();
    echecCompte_ = false;
    pulse_ = std::make_unique<MoniteurPulse>(serveurPulse_);
    derniereConnexion_ = Horloge::now();
}

std::optional<bool> SourceMicro::captureEnCours(const std::filesystem::path& racineAsound)
{
    bool uneCapture = false;
    for (const auto& carte : sousDossiers(racineAsound, "card")) {
        // pcm0c, pcm1c…: the capture side of each device; each has one folder per substream.
        for (const auto& pcm : sousDossiers(racineAsound / carte, "pcm", "c")) {
            for (const auto& flux : sousDossiers(racineAsound / carte / pcm, "sub")) {
                uneCapture = true;
                if (enregistre(racineAsound / carte / pcm / flux / "status")) return true;
            }
        }
    }
    if (!uneCapture) return std::nullopt;
    return false;
}

std::vector<Releve> SourceMicro::selonAsound() const
{
    const auto enCours = captureEnCours(racineAsound_);
    if (!enCours) return {};
    return {Releve::micro(*enCours, {})};
}

std::vector<Releve> SourceMicro::releves()
{
    assurerMoniteur();
    const auto etat = pulse_->etat();
    if (etat == MoniteurPulse::Etat::pret) {
        relance_.succes();
        echecCompte_ = false;
    } else if (etat == MoniteurPulse::Etat::indisponible && !echecCompte_) {
        // A server that is missing, refused us or went away: looked for again after the wait.
        relance_.echec();
        echecCompte_ = true;
    }
    switch (etat) {
    case MoniteurPulse::Etat::pret: {
        const auto enregistrements = pulse_->enregistrements();
        std::set<std::string> apps;
        for (const auto& enregistrement : enregistrements) {
            auto identite = resolveur_->resoudre(
                {enregistrement.idApplication, enregistrement.nomApplication, enregistrement.binaire});
            if (!identite.identifiant.empty()) apps.insert(std::move(identite.identifiant));
        }
        return {Releve::micro(!enregistrements.empty(), std::move(apps))};
    }
    case MoniteurPulse::Etat::connexion:
        if (Horloge::now() - derniereConnexion_ < attenteConnexion) return {};
        return selonAsound();
    case MoniteurPulse::Etat::indisponible:
        if (relance_.permise()) {
            pulse_->reconnecter();
            echecCompte_ = false;
            derniereConnexion_ = Horloge::now();
        }
        return selonAsound();
    }
    return {};
}

} // namespace Signaux
