#pragma once

#include "Signaux/Sources/LecteurPremierPlan.hpp"

#include <QDBusConnection>
#include <QObject>
#include <memory>

class QDBusMessage;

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
    class Recepteur;

    void recevoir(const QVariant& valeur);

    QDBusConnection bus_;
    Rappel rappel_;
    bool enMarche_ = false;
    /// Counts the starts, so that an answer to an earlier one is told apart.
    int generation_ = 0;
    /// Receives the signal, kept for the reader's life; its children are the pending calls, which go with it.
    std::unique_ptr<Recepteur> recepteur_;
};

} // namespace Signaux
