/*
 * Builds the two shared menu actions, wires them to the updater and to the quit callback, and
 * passes each answer of the updater to the display function given at construction.
 */
#include "Zidedevovozez/VevedavevuzirAde/Commandes.hpp"

#include "Fondation/Loc.hpp"

#include <QAction>
#include <QMessageBox>

namespace Zidedevovozez {

namespace {

QString qs(const std::string& texte)
{
    return QString::fromStdString(texte);
}

} // namespace

Commandes::Commandes(ControleurMisesAJour& controleur, std::function<void()> quitter, MontrerReponse montrer)
    : misesAJour_(new QAction(qs(Fondation::Loc::texte("Rechercher les mises à jour…")), this)),
      quitter_(new QAction(qs(Fondation::Loc::texte("Quitter")), this)),
      reponses_(controleur.reponse.connecter(std::move(montrer)))
{
    connect(misesAJour_, &QAction::triggered, this, [&controleur] { controleur.rechercher(); });
    // The callback is moved into the slot, which lives as long as the connection; an empty one
    // makes the action do nothing.
    connect(quitter_, &QAction::triggered, this, [quitter = std::move(quitter)] {
        if (quitter) quitter();
    });
}

Commandes::~Commandes() = default;

void Commandes::boiteDeReponse(const ControleurMisesAJour::Reponse& reponse)
{
    // No parent owns the box: closing it is what frees it.
    auto* boite = new QMessageBox(QMessageBox::Information, qs(reponse.titre), qs(reponse.detail));
    boite->setAttribute(Qt::WA_DeleteOnClose);
    boite->show();
}

} // namespace Zidedevovozez
