#include "RozuriruveUI/NoticeToast.hpp"

#include "Plateforme/GestionnaireFichiersFreedesktop.hpp"
#include "RozuriruveUI/EffetDebord.hpp"
#include "RozuriruveUI/Hint.hpp"
#include "RozuriruveUI/IconButtonStyle.hpp"
#include "RozuriruveUI/PillButtonStyle.hpp"
#include "RozuriruveUI/StyledButton.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "RozuriruveUI/TextesDuKit.hpp"
#include "RozuriruveUI/Theme.hpp"

#include <QBoxLayout>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace RozuriruveUI {

namespace {

constexpr double tailleBulle = 40;
constexpr int margeDebut = 12;
constexpr int margeFin = 16;
constexpr int margeVerticale = 10;
constexpr int espaceTextes = 2;

/// Room above the capsule for the bubble's highest jump, past the capsule's own padding.
int bandeSaut()
{
    return static_cast<int>(std::ceil(0.36 * tailleBulle + 2 - margeVerticale));
}

Plateforme::PointeurQt& pointeurQt()
{
    static Plateforme::PointeurQt pointeur;
    return pointeur;
}

/// The desktop's file manager on the session bus, made on first use and kept for the process's life.
Plateforme::GestionnaireFichiers& gestionnaireFichiers()
{
    static auto* gestionnaire =
        new Plateforme::GestionnaireFichiersFreedesktop(QDBusConnection::sessionBus(), planificateurDuKit());
    return *gestionnaire;
}

/// The capsule: the surface colour, outlined inside its edge in the danger colour for an error and the accent
/// otherwise, below a band left clear for the bubble's jumps.
class Capsule : public QWidget
{
public:
    explicit Capsule(const NoticeToastModel& modele) : modele_(modele) { setAttribute(Qt::WA_TranslucentBackground); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter peintre(this);
        peintre.setRenderHint(QPainter::Antialiasing);
        const QRectF cadre = QRectF(rect()).adjusted(0, bandeSaut(), 0, 0);
        peintre.fillPath(capsule(cadre), Color::surface().resoudre(this));
        const bool erreur = modele_.current() && modele_.current()->kind() == Notice::Kind::error;
        const QColor bord = (erreur ? Color::danger() : Color::brandAccent()).resoudre(this);
        peintre.strokePath(capsule(cadre.adjusted(0.5, 0.5, -0.5, -0.5)), QPen(bord, 1));
    }

private:
    const NoticeToastModel& modele_;
};

} // namespace

NoticeToast::NoticeToast(QWidget* parent)
    : NoticeToast(
          Services{Notices::shared(),
                   {Environnement::application(), pointeurQt(), Bulle::aleatoireSysteme()},
                   [](const std::filesystem::path& fichier) { gestionnaireFichiers().montrerFichier(fichier); }},
          parent)
{}

NoticeToast::NoticeToast(Services services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)),
      modele_(std::make_unique<NoticeToastModel>(services_.notices, services_.bulle.environnement.planificateur)),
      presentation_(services_.bulle.environnement.horloge, 0)
{
    setAttribute(Qt::WA_TranslucentBackground);
    capsule_ = new Capsule(*modele_);
    // Put away while nothing shows, it keeps its room: the toast's size does not depend on a notice showing.
    QSizePolicy politique = capsule_->sizePolicy();
    politique.setRetainSizeWhenHidden(true);
    capsule_->setSizePolicy(politique);
    auto* pile = new QVBoxLayout(this);
    pile->setContentsMargins(0, 0, 0, static_cast<int>(levee));
    pile->addWidget(capsule_);

    auto* rangee = new QHBoxLayout(capsule_);
    rangee->setContentsMargins(margeDebut, margeVerticale + bandeSaut(), margeFin, margeVerticale);
    rangee->setSpacing(static_cast<int>(espacement));

    Bulle::Entrees entrees;
    entrees.size = tailleBulle;
    bulle_ = new Bulle(entrees, services_.bulle);
    rangee->addWidget(bulle_, 0, Qt::AlignVCenter);

    auto* colonne = new QWidget;
    colonne->setMaximumWidth(static_cast<int>(largeurTexteMax));
    auto* textes = new QVBoxLayout(colonne);
    textes->setContentsMargins(0, 0, 0, 0);
    textes->setSpacing(espaceTextes);
    titre_ = new Texte;
    titre_->setPolice(Theme::themeFont(15, 400));
    titre_->setCouleur(Color::ink());
    detail_ = new Texte;
    detail_->setPolice(Theme::themeFont(11, 400));
    detail_->setCouleur(Color::inkMuted());
    textes->addWidget(titre_);
    textes->addWidget(detail_);
    rangee->addWidget(colonne, 1, Qt::AlignVCenter);

    reveler_ =
        new StyledButton({texteDuKit("notices.reveal"), {}}, PillButtonStyle::pill(), services_.bulle.environnement);
    connect(reveler_, &QAbstractButton::clicked, this, [this] {
        if (modele_->current() && modele_->current()->reveal) services_.reveler(*modele_->current()->reveal);
    });
    rangee->addWidget(reveler_, 0, Qt::AlignVCenter);

    static const auto styleFermer = std::make_shared<const IconButtonStyle>([] { return Color::inkMuted(); });
    fermer_ = new StyledButton({texteDuKit("notices.close"), Image::flex("close-circle")}, styleFermer,
                               services_.bulle.environnement);
    fermer_->setAccessibleName(texteDuKit("notices.close"));
    connect(fermer_, &QAbstractButton::clicked, this, [this] { modele_->hide(); });
    rangee->addWidget(fermer_, 0, Qt::AlignVCenter);

    effet_ = new EffetDebord({0, 0, 0, levee + chute});
    capsule_->setGraphicsEffect(effet_); // owned by the capsule
    presentation_.surChangement = [this] { appliquerPresentation(); };
    changement_ = modele_->changement.connecter([this] { montrer(); });
    montrer();
    appliquerPresentation();
}

NoticeToast::~NoticeToast() = default;

NoticeToast::Presentation NoticeToast::presentationPour(double niveau)
{
    // One spring drives the three together; the opacity alone is held within 0…1.
    return {(1 - niveau) * (levee + chute), 0.8 + 0.2 * niveau, std::clamp(niveau, 0.0, 1.0)};
}

void NoticeToast::montrer()
{
    const auto& courante = modele_->current();
    titre_->setTexte(courante ? QString::fromStdString(courante->title()) : QString());
    const bool avecDetail = courante && courante->detail.has_value();
    detail_->setTexte(avecDetail ? QString::fromStdString(*courante->detail) : QString());
    detail_->setVisible(avecDetail);
    reveler_->setVisible(courante && courante->reveal.has_value());
    setAccessibleName(titre_->texte());
    bulle_->setLove(modele_->loveForBubble());
    capsule_->update();

    const bool montre = modele_->shown();
    capsule_->setAttribute(Qt::WA_TransparentForMouseEvents, !montre);
    if (montre != montreConnu_) {
        montreConnu_ = montre;
        const bool reduire = services_.bulle.environnement.apparence.reduireMouvements();
        presentation_.animer(montre ? 1 : 0, Motion::adapt(montre ? Motion::bouncy : Motion::snappy, reduire));
        appliquerPresentation(); // out at once, and drawn through the effect from the first frame
    }
}

void NoticeToast::appliquerPresentation()
{
    const double niveau = presentation_.valeur();
    const bool auRepos = !presentation_.enMouvement();
    // Fallen away and faded out, the capsule draws nothing: put away, it paints nothing and its bubble rests (a
    // bubble out of sight neither blinks nor looks around).
    const bool occupe = modele_->shown() || !(auRepos && niveau <= 0);
    capsule_->setVisible(occupe);
    // Resting in place, the effect would only copy the capsule as it stands; without it, a frame of the bubble
    // repaints the bubble's own rectangle, not the whole capsule and the band it falls through.
    effet_->setEnabled(!(auRepos && niveau == 1));
    const Presentation p = presentationPour(niveau);
    const QRectF cadre = capsule_->rect();
    QTransform transformation;
    // Scaled about the capsule's bottom centre, then moved down.
    transformation.translate(cadre.center().x(), cadre.bottom() + p.decalage);
    transformation.scale(p.echelle, p.echelle);
    transformation.translate(-cadre.center().x(), -cadre.bottom());
    effet_->setPresentation(transformation, p.opacite);
    if (occupe != occupe_) {
        occupe_ = occupe;
        emit occupationChangee(occupe);
    }
}

void NoticeToast::showEvent(QShowEvent* evenement)
{
    QWidget::showEvent(evenement);
    appliquerPresentation();
    if (apparu_) {
        // Shown again with its window: an activation that came while it was hidden never reached it.
        modele_->setActive(isActiveWindow());
        return;
    }
    apparu_ = true;
    modele_->appear(isActiveWindow());
}

void NoticeToast::resizeEvent(QResizeEvent* evenement)
{
    QWidget::resizeEvent(evenement);
    // The capsule follows the toast's size: its bottom centre moved.
    appliquerPresentation();
}

bool NoticeToast::event(QEvent* evenement)
{
    // The window's activation reaches its shown children as these two events.
    const bool activation =
        evenement->type() == QEvent::WindowActivate || evenement->type() == QEvent::WindowDeactivate;
    const bool traite = QWidget::event(evenement);
    if (activation && apparu_) modele_->setActive(isActiveWindow());
    return traite;
}

} // namespace RozuriruveUI

#include "moc_NoticeToast.cpp"
