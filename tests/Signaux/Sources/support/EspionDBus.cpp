#include "Signaux/Sources/support/EspionDBus.hpp"

#include <QDBusMessage>
#include <chrono>

namespace Essai {

namespace {

const QString cheminRepere = QStringLiteral("/org/zidedevovozez/Essai");
const QString interfaceRepere = QStringLiteral("org.zidedevovozez.Essai");

/// The value after `cle` in a monitor's line, up to the next ";" or space.
std::string champ(const std::string& ligne, const std::string& cle)
{
    const auto debut = ligne.find(cle);
    if (debut == std::string::npos) return {};
    const auto valeur = debut + cle.size();
    return ligne.substr(valeur, ligne.find_first_of("; ", valeur) - valeur);
}

} // namespace

std::unique_ptr<EspionDBus> EspionDBus::demarrer(const std::string& adresse, const std::vector<std::string>& regles,
                                                 std::string& erreur)
{
    if (!programmeDisponible("dbus-monitor")) {
        erreur = "dbus-monitor est introuvable : impossible de compter les appels sur le bus";
        return nullptr;
    }
    std::vector<std::string> arguments{"dbus-monitor", "--address", adresse};
    arguments.insert(arguments.end(), regles.begin(), regles.end());
    arguments.push_back("type='signal',interface='" + interfaceRepere.toStdString() + "'");
    std::unique_ptr<EspionDBus> espion(new EspionDBus);
    espion->moniteur_ = std::make_unique<Processus>(arguments);
    // Ready once a mark of its own comes through.
    const QString nom = QStringLiteral("espion-dbus-%1").arg(reinterpret_cast<quintptr>(espion.get()));
    bool pret = false;
    {
        auto bus = QDBusConnection::connectToBus(QString::fromStdString(adresse), nom);
        for (int essai = 0; essai < 20 && !pret && bus.isConnected(); ++essai)
            pret = espion->lireJusquAuRepere(bus, 0.5);
    }
    QDBusConnection::disconnectFromBus(nom);
    if (!pret) {
        erreur = "dbus-monitor n'a pas pu écouter le bus de l'essai";
        return nullptr;
    }
    espion->appels_.clear();
    return espion;
}

EspionDBus::~EspionDBus() = default;

int EspionDBus::appels(QDBusConnection& bus, const std::string& membre)
{
    if (!lireJusquAuRepere(bus, 10)) return -1;
    const auto trouve = appels_.find(membre);
    return trouve == appels_.end() ? 0 : trouve->second;
}

bool EspionDBus::lireJusquAuRepere(QDBusConnection& bus, double secondes)
{
    const std::string repere = "Repere" + std::to_string(++reperes_);
    bus.send(QDBusMessage::createSignal(cheminRepere, interfaceRepere, QString::fromStdString(repere)));
    const auto fin = std::chrono::steady_clock::now() + std::chrono::duration<double>(secondes);
    while (std::chrono::steady_clock::now() < fin) {
        const auto ligne =
            moniteur_->lireLigne(std::chrono::duration<double>(fin - std::chrono::steady_clock::now()).count());
        if (!ligne) return false;
        if (ligne->rfind("method call ", 0) == 0) ++appels_[champ(*ligne, "member=")];
        if (ligne->rfind("signal ", 0) == 0 && champ(*ligne, "member=") == repere) return true;
    }
    return false;
}

} // namespace Essai
