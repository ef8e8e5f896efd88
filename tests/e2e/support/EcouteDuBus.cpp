#include "e2e/support/EcouteDuBus.hpp"

#include "commun/Patienter.hpp"
#include "commun/Texte.hpp"

#include <sstream>

namespace Essai {

EcouteDuBus::EcouteDuBus(const std::string& adresse, std::filesystem::path fichier) : fichier_(std::move(fichier))
{
    // Into a file rather than a pipe: a storm writes thousands of lines that nobody reads meanwhile, and a monitor
    // that cannot write falls behind until the bus drops it.
    processus_ = std::make_unique<Processus>(std::vector<std::string>{"sh", "-c",
                                                                      "exec dbus-monitor --address \"$0\" --profile "
                                                                      ">\"$1\"",
                                                                      adresse, fichier_.string()});
    // Once a monitor, it has given up the unique name it had: the bus says so first.
    prete_ = patienter([&] { return lireTexte(fichier_).find("\tNameLost") != std::string::npos; }, 5);
}

std::vector<EcouteDuBus::Appel> EcouteDuBus::appels() const
{
    // --profile: the kind, the time, the serial, the sender, the destination, the path, the interface, the member,
    // separated by tabulations.
    std::vector<Appel> liste;
    for (const auto& ligne : lignes(lireTexte(fichier_))) {
        if (!ligne.starts_with("mc\t")) continue;
        std::vector<std::string> champs;
        std::istringstream flux(ligne);
        for (std::string champ; std::getline(flux, champ, '\t');)
            champs.push_back(champ);
        if (champs.size() < 8) continue;
        Appel appel;
        appel.instant = std::stod(champs[1]);
        appel.expediteur = champs[3];
        appel.destination = champs[4];
        appel.chemin = champs[5];
        appel.interface = champs[6];
        appel.membre = champs[7];
        liste.push_back(std::move(appel));
    }
    return liste;
}

} // namespace Essai
