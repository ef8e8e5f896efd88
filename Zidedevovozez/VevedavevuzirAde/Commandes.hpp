#pragma once

#include "Fondation/Signal.hpp"
#include "Zidedevovozez/Coeur/ControleurMisesAJour.hpp"

#include <QList>
#include <QObject>
#include <functional>

class QAction;

namespace Zidedevovozez {

/// The application's menu commands, one action each, offered as they are wherever the application has a menu (the
/// main window's, the tray's, the companion's): "Rechercher les mises à jour…" and "Quitter".
///
/// An update check has one answer path whoever asks for it (these commands, or the settings' button, which asks
/// the same updater): every answer of the updater is shown, from the first. Main thread only.
class Commandes : public QObject
{
public:
    /// How an answer of the updater reaches the user.
    using MontrerReponse = std::function<void(const ControleurMisesAJour::Reponse&)>;

    /// `controleur` must outlive the commands; `quitter` asks the application to quit. `montrer` shows each of the
    /// updater's answers (by default `boiteDeReponse`).
    Commandes(ControleurMisesAJour& controleur, std::function<void()> quitter,
              MontrerReponse montrer = &Commandes::boiteDeReponse);
    ~Commandes() override;

    QAction& misesAJour() const { return *misesAJour_; }
    QAction& quitter() const { return *quitter_; }
    /// Both, in their menus' order.
    QList<QAction*> liste() const { return {misesAJour_, quitter_}; }

    /// A message box with the answer's title and detail, shown without waiting for it, deleted once closed.
    static void boiteDeReponse(const ControleurMisesAJour::Reponse& reponse);

private:
    QAction* misesAJour_;
    QAction* quitter_;
    Fondation::Connexion reponses_;
};

} // namespace Zidedevovozez
