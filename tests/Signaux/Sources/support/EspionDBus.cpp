#include "Signaux/Sources/support/EspionDBus.hpp"

#include "commun/Patienter.hpp"
#include "commun/Texte.hpp"

#include <QDBusMessage>
#include <sstream>

namespace Essai {

namespace {

const QString cheminRepere = QStringLiteral("/org/zidedevovozez/Essai");
const QString interfaceRepere = QStringLiteral("org.zidedevovozez.Essai");

/// A line of `dbus-monitor --profile`: the kind ("mc" a method call, "sig" a signal...), the time, the serial, the
/// sender, the destination, the path, the interface, the member, separated by tabulations.
std::vector<std::string> champs(const std::string& ligne)
{
    std::vector<std::string> liste;
    std::istringstream flux(ligne);
    for (std::string champ; std::getline(flux, champ, '\t');)
        liste.push_back(champ);
    return liste;
}

} // namespace

std::unique_ptr<EspionDBus> EspionDBus::demarrer(const std::string& adresse, const std::vector<std::string>& regles,
                                                 std::string& erreur)
{
    if (!programmeDisponible("dbus-monitor")) {
        erreur = "dbus-monitor est introuvable : impossible de compter les appels sur le bus";
        return nullptr;
    }
    std::unique_ptr<EspionDBus> espion(new EspionDBus);
    espion->fichier_ = espion->dossier_ / "moniteur.txt";
    std::vector<std::string> arguments{
        "sh",        "-c",   "f=$0; exec dbus-monitor --profile \"$@\" >\"$f\"", espion->fichier_.string(),
        "--address", adresse};
    arguments.insert(arguments.end(), regles.begin(), regles.end());
    // The marks and the sign of readiness below, which some rules would leave out; without rules, everything is seen.
    if (!regles.empty()) {
        arguments.push_back("type='signal',interface='" + interfaceRepere.toStdString() + "'");
        arguments.push_back("type='signal',interface='org.freedesktop.DBus',member='NameLost'");
    }
    espion->moniteur_ = std::make_unique<Processus>(arguments);
    // Once a monitor, it has given up the unique name it had: the bus says so first.
    if (!patienter([&] { return lireTexte(espion->fichier_).find("\tNameLost") != std::string::npos; }, 5)) {
        erreur = "dbus-monitor n'a pas pu écouter le bus de l'essai";
        return nullptr;
    }
    return espion;
}

EspionDBus::~EspionDBus() = default;

std::vector<EspionDBus::Appel> EspionDBus::appels() const
{
    std::vector<Appel> liste;
    for (const auto& ligne : lignes(lireTexte(fichier_))) {
        if (!ligne.starts_with("mc\t")) continue;
        const auto c = champs(ligne);
        if (c.size() < 8) continue;
        liste.push_back(Appel{std::stod(c[1]), c[3], c[4], c[5], c[6], c[7]});
    }
    return liste;
}

int EspionDBus::appels(QDBusConnection& bus, const std::string& membre)
{
    if (!voirRepere(bus, 10)) return -1;
    int n = 0;
    for (const auto& appel : appels())
        if (appel.membre == membre) ++n;
    return n;
}

bool EspionDBus::voirRepere(QDBusConnection& bus, double secondes)
{
    const std::string repere = "Repere" + std::to_string(++reperes_);
    bus.send(QDBusMessage::createSignal(cheminRepere, interfaceRepere, QString::fromStdString(repere)));
    return patienter(
        [&] {
            for (const auto& ligne : lignes(lireTexte(fichier_)))
                if (ligne.starts_with("sig\t") && ligne.ends_with("\t" + repere)) return true;
            return false;
        },
        secondes);
}

} // namespace Essai
