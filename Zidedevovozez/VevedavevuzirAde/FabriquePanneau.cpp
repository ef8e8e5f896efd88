#include "Zidedevovozez/VevedavevuzirAde/FabriquePanneau.hpp"

#include "Fondation/Loc.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace Zidedevovozez {

namespace {

QString qs(std::string_view texte)
{
    return QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size()));
}

/// Until the main panel's tabs are built: the intention and its start, the end and the quit.
class PanneauSommaire : public QWidget
{
public:
    PanneauSommaire(Orchestre& orchestre, ServicesPanneau services) : orchestre_(orchestre)
    {
        setObjectName("panneauSommaire");
        setFixedWidth(360);
        auto* colonne = new QVBoxLayout(this);
        colonne->setContentsMargins(20, 20, 20, 20);
        auto* intention = new QLineEdit;
        intention->setPlaceholderText(qs(Fondation::Loc::texte("Sur quoi vas-tu travailler ?")));
        colonne->addWidget(intention);
        etat_ = new QLabel;
        colonne->addWidget(etat_);
        auto* terminer = new QPushButton(qs(Fondation::Loc::texte("Terminer")));
        colonne->addWidget(terminer);
        auto* quitter = new QPushButton(qs(Fondation::Loc::texte("Quitter")));
        colonne->addWidget(quitter);
        connect(intention, &QLineEdit::returnPressed, this, [this, champ = QPointer<QLineEdit>(intention)] {
            // The start may take the panel away (the session panel closes into the notch).
            orchestre_.lancer(champ->text().toStdString());
            if (champ && !orchestre_.seance().etat().estAucuneSeance()) champ->clear();
        });
        connect(terminer, &QPushButton::clicked, this, [this] { orchestre_.terminer(); });
        connect(quitter, &QPushButton::clicked, this, [quitter = std::move(services.quitter)] {
            if (quitter) quitter();
        });
        abonnement_ = orchestre_.seance().changementSeance().connecter([this](const auto&) { montrerEtat(); });
        montrerEtat();
    }

private:
    void montrerEtat()
    {
        etat_->setText(orchestre_.seance().etat().estAucuneSeance() ? qs(Fondation::Loc::texte("Aucune séance"))
                                                                    : qs(Fondation::Loc::texte("Séance en cours")));
    }

    Orchestre& orchestre_;
    QLabel* etat_;
    Fondation::Connexion abonnement_;
};

} // namespace

std::unique_ptr<QWidget> fabriquerPanneau(Orchestre& orchestre, Preferences&, ServicesPanneau services, double, double)
{
    return std::make_unique<PanneauSommaire>(orchestre, std::move(services));
}

} // namespace Zidedevovozez
