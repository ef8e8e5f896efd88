#pragma once

#include "Plateforme/EcouteDBus.hpp"
#include "Signaux/Sources/LecteurPremierPlan.hpp"

#include <QDBusConnection>
#include <QObject>
#include <memory>

namespace Signaux {

/// The window in front on GNOME, from the GNOME Shell extension shipped with the application
/// (`Plateforme::ExtensionGnome`): asked once at start, then told by the extension's signal at every change of
/// focus. Where the extension is not enabled, it never answers; enabled later, its first signal makes it answer.
class LecteurExtensionGnome final : public LecteurPremierPlan
{
public:
    explicit LecteurExtensionGnome(QDBusConnection busSession);
    ~LecteurExtensionGnome() override;

    void demarrer(Rappel rappel) override;
    void arreter() override;

private:
    void recevoir(const QVariant& valeur);

    QDBusConnection bus_;
    Rappel rappel_;
    bool enMarche_ = false;
    /// Counts the starts, so that an answer to an earlier one is told apart.
    int generation_ = 0;
    std::unique_ptr<Plateforme::EcouteDBus> ecoute_;
    /// The parent of the pending calls, which go with the reader.
    std::unique_ptr<QObject> appels_ = std::make_unique<QObject>();
};

} // namespace Signaux
