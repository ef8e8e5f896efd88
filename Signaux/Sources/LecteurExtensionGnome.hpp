#pragma once

#include "Plateforme/EcouteDBus.hpp"
#include "Plateforme/SuiviProprietaire.hpp"
#include "Signaux/Sources/LecteurPremierPlan.hpp"

#include <QDBusConnection>
#include <QObject>
#include <memory>

namespace Signaux {

/// The window in front on GNOME, from the GNOME Shell extension shipped with the application
/// (`Plateforme::ExtensionGnome`): asked once at start, then told by the extension's signal at every change of
/// focus. Where the extension is not enabled, it never answers; enabled later, its first signal makes it answer.
/// A shell that starts or restarts while the reader runs is asked again: what it said before is gone with it, and
/// it tells nothing until the focus moves.
class LecteurExtensionGnome final : public LecteurPremierPlan
{
public:
    explicit LecteurExtensionGnome(QDBusConnection busSession);
    ~LecteurExtensionGnome() override;

    void demarrer(Rappel rappel) override;
    void arreter() override;

private:
    void lire();
    void recevoir(const QVariant& valeur);

    QDBusConnection bus_;
    Rappel rappel_;
    bool enMarche_ = false;
    /// Counts the starts, so that an answer to an earlier one is told apart.
    int generation_ = 0;
    std::unique_ptr<Plateforme::EcouteDBus> ecoute_;
    Plateforme::SuiviProprietaire shell_;
    Fondation::Connexion arrivee_;
    /// The parent of the pending calls, which go with the reader.
    std::unique_ptr<QObject> appels_ = std::make_unique<QObject>();
};

} // namespace Signaux
