#include "Signaux/Sources/LecteurExtensionGnome.hpp"

#include "Plateforme/ExtensionGnome.hpp"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

namespace Signaux {

namespace ExtensionGnome = Plateforme::ExtensionGnome;

namespace {

// The shell answers at once when idle, in seconds when it draws for a busy machine (its JavaScript serves the bus
// between frames): the window in front at the start is waited for as long as the bus's own default. The signals
// come meanwhile all the same.
constexpr int delaiAppelMs = 25000;

} // namespace

LecteurExtensionGnome::LecteurExtensionGnome(QDBusConnection busSession)
    : bus_(std::move(busSession)), shell_(bus_, QString::fromLatin1(ExtensionGnome::service))
{
    arrivee_ = shell_.arrivee.connecter([this] {
        if (enMarche_) lire();
    });
}

LecteurExtensionGnome::~LecteurExtensionGnome()
{
    arreter();
}

void LecteurExtensionGnome::demarrer(Rappel rappel)
{
    if (enMarche_ || !bus_.isConnected()) return;
    enMarche_ = true;
    ++generation_;
    rappel_ = std::move(rappel);
    ecoute_ = std::make_unique<Plateforme::EcouteDBus>(bus_, ExtensionGnome::service, ExtensionGnome::chemin,
                                                       ExtensionGnome::interface, QStringLiteral("Changee"),
                                                       [this](const QDBusMessage& message) {
                                                           if (message.arguments().size() == 1)
                                                               recevoir(message.arguments().front());
                                                       });
    lire();
}

void LecteurExtensionGnome::lire()
{
    const auto message = QDBusMessage::createMethodCall(ExtensionGnome::service, ExtensionGnome::chemin,
                                                        ExtensionGnome::interface, QStringLiteral("Lire"));
    auto* veilleur = new QDBusPendingCallWatcher(bus_.asyncCall(message, delaiAppelMs), appels_.get());
    QObject::connect(veilleur, &QDBusPendingCallWatcher::finished, veilleur,
                     [this, generation = generation_](QDBusPendingCallWatcher* appel) {
                         appel->deleteLater();
                         if (!enMarche_ || generation != generation_) return;
                         const QDBusMessage reponse = appel->reply();
                         // No extension (not installed, not enabled, not GNOME): silence, as long as it does not speak
                         // up.
                         if (reponse.type() == QDBusMessage::ReplyMessage && reponse.arguments().size() == 1)
                             recevoir(reponse.arguments().front());
                     });
}

void LecteurExtensionGnome::arreter()
{
    if (!enMarche_) return;
    enMarche_ = false;
    // Possibly from inside the signal's own reception.
    Plateforme::EcouteDBus::finir(ecoute_);
    rappel_ = nullptr;
}

void LecteurExtensionGnome::recevoir(const QVariant& valeur)
{
    if (!rappel_) return;
    const auto lue = ExtensionGnome::lireFenetreActive(valeur);
    if (!lue) return;
    Devant devant;
    if (*lue) devant = Fenetre{(*lue)->x11, (*lue)->indices(), (*lue)->pid};
    // Keep a copy: the callback may stop this reader.
    const Rappel rappel = rappel_;
    rappel(devant);
}

} // namespace Signaux
