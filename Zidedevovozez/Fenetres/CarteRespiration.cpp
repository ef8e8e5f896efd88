/*
 * Builds the breathing card as one column of mascot, texts and two pills, then paints a sky
 * clipped to a rounded frame behind it. The constructor does nearly all the work: it fills the
 * layout, hands the two callbacks to the pills, starts the repeating timer and sizes the card
 * last, once its content is known. That timer asks `consigne` for the text due at each tick and
 * passes it to the line. The destructor cancels it.
 */
#include "Zidedevovozez/Fenetres/CarteRespiration.hpp"

#include "Fondation/Loc.hpp"
#include "RozuriruveReverie/BoutonPilule.hpp"
#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveReverie/ReveriePolices.hpp"
#include "RozuriruveUI/StyledButton.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "RozuriruveUI/Theme.hpp"
#include "Zidedevovozez/Fenetres/CielDesCartes.hpp"
#include "Zidedevovozez/Fenetres/LigneFondue.hpp"
#include "Zidedevovozez/Fenetres/VueMascotte.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

namespace Zidedevovozez {

namespace {

constexpr double tailleTitre = 46;
constexpr double tailleTexte = 13;
constexpr double poidsTexte = 400;
/// The padding inside the frame: top, sides, bottom.
constexpr int margeHaut = 28;
constexpr int margeCote = 28;
constexpr int margeBas = 26;
constexpr int espacementColonne = 16;
constexpr int espacementTextes = 4;
constexpr int espacementBoutons = 8;
constexpr QSize tailleMascotte{130, 104};
constexpr int lignesIntention = 2;

// `fromStdString` reads its input as UTF-8, which the accents and ellipses of the card's texts
// rely on.
QString qs(const std::string& texte)
{
    return QString::fromStdString(texte);
}

} // namespace

std::string CarteRespiration::consigne(Fondation::Instant debut, Fondation::Instant date)
{
    const double t = date - debut;
    // The remainder keeps the sign of t, as a date before the start keeps the first line.
    if (t > 0 && std::fmod(t, 2 * dureeInspiration) >= dureeInspiration) return Fondation::Loc::texte("…et expire.");
    // For translators: « elle » is the mascot, which breathes.
    return Fondation::Loc::texte("Inspire avec elle…");
}

CarteRespiration::CarteRespiration(const Bureau& bureau, std::unique_ptr<Mascotte> mascotte, const std::string& app,
                                   const std::string& intention, std::function<void()> revenir,
                                   std::function<void()> continuer, Fondation::Instant debut)
    : bureau_(bureau), mascotte_(std::move(mascotte)), debut_(debut)
{
    using namespace RozuriruveReverie;
    // The margin around the frame and the corners outside its curve are not painted, so the
    // desktop shows there.
    setAttribute(Qt::WA_TranslucentBackground);
    Plateforme::Apparence::forcerSombre(*this);
    setFixedWidth(static_cast<int>(largeur + 2 * marge));

    auto* colonne = new QVBoxLayout(this);
    // The frame's own margin is added to the padding: 8 + 28 = 36 at the top and sides, 8 + 26 =
    // 34 at the bottom.
    colonne->setContentsMargins(marge + margeCote, marge + margeHaut, marge + margeCote, marge + margeBas);
    colonne->setSpacing(espacementColonne);

    // Goes through the member, since the `mascotte` parameter was emptied by the move in the
    // initialiser list.
    vue_ = new VueMascotte(*mascotte_, bureau_);
    vue_->setFixedSize(tailleMascotte);
    colonne->addWidget(vue_, 0, Qt::AlignHCenter);

    auto* textes = new QVBoxLayout;
    textes->setSpacing(espacementTextes);
    titre_ = new RozuriruveUI::Texte(qs(Fondation::Loc::texte("Tu es sûr ?")));
    titre_->setPolice(ReveriePolices::serifReverie(tailleTitre));
    titre_->setCouleur(Reverie::encre());
    titre_->setAlignement(Qt::AlignHCenter);
    textes->addWidget(titre_);
    // Adds to the layout's own spacing, so 8 points separate the title from the breathing line,
    // against 4 between the other texts.
    textes->addSpacing(espacementTextes);
    consigne_ = new LigneFondue(bureau_, RozuriruveUI::Theme::themeFont(tailleTexte, poidsTexte), Reverie::ardoise(),
                                qs(consigne(debut_, debut_)));
    textes->addWidget(consigne_);
    // With an empty intention the pointer stays null, and `ligneIntention` returns that null to
    // its callers.
    if (!intention.empty()) {
        intention_ = new RozuriruveUI::Texte(qs(Fondation::Loc::texte("Tu voulais : %@", {intention})));
        intention_->setPolice(RozuriruveUI::Theme::themeFont(tailleTexte, poidsTexte));
        intention_->setCouleur(Reverie::encre());
        intention_->setAlignement(Qt::AlignHCenter);
        intention_->setLignesMax(lignesIntention);
        textes->addWidget(intention_);
    }
    colonne->addLayout(textes);

    auto* boutons = new QVBoxLayout;
    boutons->setSpacing(espacementBoutons);
    const auto environnement = bureau_.environnement();
    revenir_ = new RozuriruveUI::StyledButton({qs(Fondation::Loc::texte("Je reviens à ma tâche")), {}},
                                              BoutonPilule::pilulePleine(), environnement);
    continuer_ = new RozuriruveUI::StyledButton({qs(Fondation::Loc::texte("Ouvrir %@ quand même", {app})), {}},
                                                BoutonPilule::piluleContour(), environnement);
    boutons->addWidget(revenir_, 0, Qt::AlignHCenter);
    boutons->addWidget(continuer_, 0, Qt::AlignHCenter);
    colonne->addLayout(boutons);
    // Calling an empty `std::function` throws, so either callback may be left out and its pill
    // then does nothing.
    QObject::connect(revenir_, &QAbstractButton::clicked, this, [f = std::move(revenir)] {
        if (f) f();
    });
    QObject::connect(continuer_, &QAbstractButton::clicked, this, [f = std::move(continuer)] {
        if (f) f();
    });

    // The line is read again on ticks of 0.5 s from the card's start, and only then, each tick at its own date:
    // the breath's turns fall on ticks, whatever the clock's rounding.
    minuterie_ = bureau_.planificateur.repeter(periodeConsigne, [this, tic = 0]() mutable {
        // Counted before use, so the first tick stands for 0.5 s; the 8th reaches 4 s and turns
        // the line to breathing out, the 16th turns it back.
        ++tic;
        consigne_->changer(qs(consigne(debut_, debut_ + tic * periodeConsigne)));
    });
    resize(tailleIdeale());
}

CarteRespiration::~CarteRespiration()
{
    // The timer's function uses `this` and `consigne_`, so it must not run once the card is going
    // away.
    minuterie_.annuler();
}

QSize CarteRespiration::tailleIdeale() const
{
    const int l = static_cast<int>(largeur + 2 * marge);
    // Wrapped text makes the height depend on the width, so it is asked for at the fixed 416; the
    // plain size hint serves when no item in the layout has such a dependency.
    return {l, layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(l) : layout()->totalSizeHint().height()};
}

QPainterPath CarteRespiration::contour() const
{
    QPainterPath chemin;
    chemin.addRoundedRect(QRectF(rect()).adjusted(marge, marge, -marge, -marge), rayon, rayon);
    return chemin;
}

void CarteRespiration::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    const QRectF cadre = QRectF(rect()).adjusted(marge, marge, -marge, -marge);
    // Set before the sky is drawn, as the image fills a plain rectangle and would otherwise cover
    // the rounded corners.
    peintre.setClipPath(contour());
    const bool sombre = bureau_.apparence.estSombre(this);
    peintre.drawImage(cadre.topLeft(), ciel_.image(cadre.size(), devicePixelRatioF(), cielDesCartes(), sombre, false));
}

} // namespace Zidedevovozez
