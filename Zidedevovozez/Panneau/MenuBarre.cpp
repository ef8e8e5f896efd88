#include "Zidedevovozez/Panneau/MenuBarre.hpp"

#include "Fondation/Loc.hpp"
#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveUI/Hint.hpp"
#include "RozuriruveUI/Motion.hpp"
#include "RozuriruveUI/NoticeToast.hpp"
#include "RozuriruveUI/ScrollIndicatorStyle.hpp"
#include "RozuriruveUI/Theme.hpp"
#include "Zidedevovozez/Coeur/Orchestre.hpp"
#include "Zidedevovozez/Fenetres/Bureau.hpp"
#include "Zidedevovozez/Panneau/AvisJournal.hpp"
#include "Zidedevovozez/Panneau/BarreOngletsRizaz.hpp"
#include "Zidedevovozez/Panneau/BoutonFermer.hpp"
#include "Zidedevovozez/Panneau/CentreDeNotifications.hpp"
#include "Zidedevovozez/Panneau/ContenuOnglets.hpp"
#include "Zidedevovozez/Panneau/FileDesAvis.hpp"
#include "Zidedevovozez/Panneau/FinDeSeanceVue.hpp"
#include "Zidedevovozez/Panneau/HauteurBornee.hpp"
#include "Zidedevovozez/Panneau/NouvelleSeanceVue.hpp"
#include "Zidedevovozez/Panneau/Pont.hpp"
#include "Zidedevovozez/Panneau/SeanceEnCoursVue.hpp"
#include "Zidedevovozez/Panneau/TextesPanneau.hpp"

#include <QBoxLayout>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace Zidedevovozez {

namespace Reverie = RozuriruveReverie::Reverie;

namespace {

/// The padding around the column: top, leading, bottom, trailing. The column itself reaches the panel's right
/// edge: each of its rows keeps the trailing padding, where the scrolling tabs lay their scroll indicator.
constexpr int margeHaut = 14, margeAvant = 14, margeBasSeule = 18, margeApres = 14;
static_assert(margeApres == RozuriruveUI::ScrollIndicatorStyle::extent,
              "the scroll indicator fills the trailing padding, beside the cards");
constexpr int espacement = 14;
/// A pointer that never moves, for a panel without a desktop.
struct PointeurImmobile final : Plateforme::Pointeur
{
    Fondation::Point position() const override { return {0, 0}; }
};

/// The spring the background and the visible part follow the content's height with.
constexpr RozuriruveUI::Animation ressortHauteur = RozuriruveUI::Animation::ressort(0.34, 0.82);

} // namespace

/// A face as it comes in: its child drawn `decalageApparition` points lower and faded, rising and coming through as
/// its level goes from 0 to 1. The fade is a veil of the page colour over the face, thinning out (the panel's
/// background is that colour): an opacity effect on the face would nest with the effects of the kit's buttons,
/// which Qt cannot draw. Its height is its child's: the column does not move, only the drawing does. The child
/// leaves the trailing padding free at its right.
class MenuBarre::Apparition : public QWidget
{
public:
    Apparition(QWidget* enfant, Plateforme::HorlogeImages& horloge)
        : enfant_(enfant), voile_(new Voile(*this)), niveau_(horloge, 1)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        enfant_->setParent(this);
        enfant_->installEventFilter(this);
        voile_->raise();
        voile_->hide();
        QSizePolicy politique(QSizePolicy::Expanding, QSizePolicy::Preferred);
        politique.setHeightForWidth(true);
        setSizePolicy(politique);
        niveau_.surChangement = [this] { appliquer(); };
    }

    bool enMouvement() const { return niveau_.enMouvement(); }
    void apparaitre(const RozuriruveUI::Animation& animation)
    {
        niveau_.fixer(0);
        niveau_.animer(1, animation);
    }
    double niveau() const { return niveau_.valeur(); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int largeur) const override
    {
        const int reste = largeur - margeApres;
        return enfant_->hasHeightForWidth() ? enfant_->heightForWidth(reste) : enfant_->sizeHint().height();
    }
    QSize sizeHint() const override
    {
        return {enfant_->sizeHint().width() + margeApres, heightForWidth(std::max(width(), 1))};
    }
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void resizeEvent(QResizeEvent*) override { appliquer(); }
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (objet == enfant_ && evenement->type() == QEvent::LayoutRequest) {
            // The child takes its new height before its layout places its rows: laid out in the old height, its
            // rows would be spread over room that is no longer theirs and drawn there for a frame.
            appliquer();
            updateGeometry();
        }
        return QWidget::eventFilter(objet, evenement);
    }

private:
    /// The page colour at the opacity the face still lacks; never takes a click.
    class Voile : public QWidget
    {
    public:
        explicit Voile(Apparition& apparition) : QWidget(&apparition), apparition_(apparition)
        {
            setAttribute(Qt::WA_TransparentForMouseEvents);
            setAttribute(Qt::WA_TranslucentBackground);
        }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter peintre(this);
            QColor couleur = Reverie::fond().resoudre(this);
            couleur.setAlphaF(static_cast<float>(std::clamp(1 - apparition_.niveau(), 0.0, 1.0)));
            peintre.fillRect(rect(), couleur);
        }

    private:
        Apparition& apparition_;
    };

    void appliquer()
    {
        const double n = niveau_.valeur();
        enfant_->setGeometry(0, static_cast<int>(std::lround(decalageApparition * (1 - n))), width() - margeApres,
                             heightForWidth(width()));
        voile_->setGeometry(rect());
        voile_->setVisible(n < 1);
        voile_->update();
    }

    QWidget* enfant_;
    Voile* voile_;
    RozuriruveUI::Animated<double> niveau_;
};

MenuBarre::MenuBarre(Orchestre& orchestre, Preferences& prefs, ServicesPanneau services, double hauteurMax,
                     double arrondi, OngletRizaz onglet, QWidget* parent)
    : QWidget(parent), orchestre_(orchestre), prefs_(prefs), services_(std::move(services)), hauteurMax_(hauteurMax),
      arrondi_(arrondi), onglet_(onglet), hauteurMontree_(services_.environnement.horloge, 0),
      avisPropres_(services_.avis != nullptr ? nullptr : std::make_unique<FileDesAvis>(orchestre)),
      avis_(services_.avis != nullptr ? services_.avis : avisPropres_.get())
{
    // The views of this panel show their problems here.
    services_.signalerErreur = [this](const std::string& message) { avis_->signaler(message); };
    hauteurMontree_.surChangement = [this] {
        appliquerMasque();
        update();
    };
    setAttribute(Qt::WA_TranslucentBackground);
    RozuriruveUI::themeFont(*this, 13, 400);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    barre_ = new BarreOngletsRizaz(onglet_, hauteurBarre, services_);
    connect(barre_, &BarreOngletsRizaz::ongletChoisi, this, [this](OngletRizaz o) { choisirOnglet(o, true); });
    quitter_ = new BoutonFermer(versQt(Fondation::Loc::texte("Quitter")));
    RozuriruveUI::hint(*quitter_,
                       {versQt(Fondation::Loc::texte("Quitter")),
                        versQt(Fondation::Loc::texte("Ferme l'app et arrête la séance en cours.")), std::nullopt,
                        Qt::AlignHCenter, RozuriruveUI::Edge::top},
                       services_.bulles, services_.environnement.planificateur);
    connect(quitter_, &QAbstractButton::clicked, this, [this] {
        if (services_.quitter) services_.quitter();
    });
    auto* entete = new QHBoxLayout;
    entete->setContentsMargins(0, 0, margeApres, 0);
    entete->setSpacing(8);
    entete->addWidget(barre_, 0, Qt::AlignVCenter);
    entete->addStretch(1);
    entete->addWidget(quitter_, 0, Qt::AlignVCenter);

    colonne_ = new QVBoxLayout(this);
    colonne_->setContentsMargins(margeAvant, margeHaut, 0, margeBasSeule);
    colonne_->setSpacing(espacement);
    colonne_->setAlignment(Qt::AlignTop);
    colonne_->addLayout(entete);

    // The notices' mascot looks at the pointer where the panel has a desktop.
    static const PointeurImmobile immobile;
    const Plateforme::Pointeur& pointeur = services_.bureau != nullptr ? services_.bureau->pointeur : immobile;
    toast_ =
        new RozuriruveUI::NoticeToast({avis_->notices(),
                                       {services_.environnement, pointeur, RozuriruveUI::Bulle::aleatoireSysteme()},
                                       [](const std::filesystem::path&) {}},
                                      this);
    // At the foot, it takes clicks only while a notice shows: with none, its band lies over the content, whose
    // controls stay usable; while one shows, the content makes room for it above.
    const auto suivreToast = [this] {
        const RozuriruveUI::NoticeToastModel& modele = toast_->model();
        toast_->setAttribute(Qt::WA_TransparentForMouseEvents, !modele.shown());
        if (!services_.rapporterAvis) return;
        const std::optional<RozuriruveUI::Notice> montree = modele.shown() ? modele.current() : std::nullopt;
        if (montree == avisMontre_) return;
        if (avisMontre_) services_.rapporterAvis("avis caché : " + avisMontre_->title() + "\n");
        if (montree) services_.rapporterAvis("avis : " + montree->title() + "\n");
        avisMontre_ = montree;
    };
    toastSuivi_ = toast_->model().changement.connecter(suivreToast);
    suivreToast();
    connect(toast_, &RozuriruveUI::NoticeToast::occupationChangee, this, [this] { placerToast(); });

    if (const auto& bilan = orchestre_.bilanAMontrer()) bilanConnu_ = bilan->id;
    construireContenu(false);

    suivre(*this, orchestre_.changementBilanAMontrer(), [this](const std::optional<Seance::Bilan>& bilan) {
        surBilan(bilan ? std::optional(bilan->id) : std::nullopt);
        reconsidererFace();
    });
    suivre(*this, orchestre_.seance().changementSeance(), [this](const auto&) { reconsidererFace(); });
    avisJournal_ = std::make_unique<AvisJournal>(
        orchestre_.seance().journal(), [this](std::string titre) { avis_->notices().error(std::move(titre)); });

    notification_ = CentreDeNotifications::defaut().observer(notificationChangerOnglet, [this](const std::any& objet) {
        if (const auto o = ongletNotifie(objet)) choisirOnglet(*o, true);
    });
    mesurer();
}

MenuBarre::~MenuBarre()
{
    notification_.deconnecter();
    toastSuivi_.deconnecter();
}

MenuBarre::Face MenuBarre::faceSeance(bool bilanAMontrer, bool aucuneSeance)
{
    if (bilanAMontrer) return Face::fin;
    if (aucuneSeance) return Face::nouvelle;
    return Face::enCours;
}

std::optional<MenuBarre::Face> MenuBarre::face() const
{
    if (!cleFace_) return std::nullopt;
    return cleFace_->first;
}

void MenuBarre::choisirOnglet(OngletRizaz onglet, bool anime)
{
    if (onglet == onglet_) return;
    onglet_ = onglet;
    ongletChange_ = true;
    barre_->setSelection(onglet, anime);
    // A tab's content takes its place at once, whatever moves around it.
    construireContenu(false);
}

void MenuBarre::allerAuxSons()
{
    choisirOnglet(OngletRizaz::sons, true);
}

void MenuBarre::construireContenu(bool transition)
{
    // The old content may hold the button whose click led here: it goes at the next turn of the event loop.
    if (contenu_ != nullptr) {
        contenu_->hide();
        contenu_->deleteLater();
    }
    vueFace_ = nullptr;
    cleFace_.reset();
    if (onglet_ == OngletRizaz::seance) {
        auto* apparition = new Apparition(construireFace(), services_.environnement.horloge);
        if (transition)
            apparition->apparaitre(RozuriruveUI::Motion::adapt(RozuriruveUI::Motion::gentle,
                                                               services_.environnement.apparence.reduireMouvements()));
        contenu_ = apparition;
    } else {
        QWidget* vue = nullptr;
        switch (onglet_) {
        case OngletRizaz::journee:
            vue = vueJournee(orchestre_, prefs_, services_);
            break;
        case OngletRizaz::sons:
            vue = vueSons(orchestre_, prefs_, services_);
            break;
        case OngletRizaz::reglages:
        case OngletRizaz::seance:
            vue = vueReglages(orchestre_, prefs_, services_);
            break;
        }
        contenu_ = new HauteurBornee(hauteurMax_, vue, margeApres);
    }
    colonne_->addWidget(contenu_);
    // Shown now rather than at the layout's next turn, so that the panel's height counts it at once.
    contenu_->show();
    toast_->raise();
}

QWidget* MenuBarre::construireFace()
{
    const std::optional<Seance::Bilan>& bilan = orchestre_.bilanAMontrer();
    const Face f = faceSeance(bilan.has_value(), orchestre_.seance().etat().estAucuneSeance());
    switch (f) {
    case Face::fin:
        vueFace_ = new FinDeSeanceVue(*bilan, orchestre_, services_);
        break;
    case Face::nouvelle:
        vueFace_ = new NouvelleSeanceVue(
            !ongletChange_, [this] { allerAuxSons(); }, orchestre_, prefs_, services_);
        break;
    case Face::enCours:
        vueFace_ = new SeanceEnCoursVue(orchestre_, prefs_, services_);
        break;
    }
    cleFace_ = {f, bilan ? std::optional(bilan->id) : std::nullopt};
    return vueFace_;
}

void MenuBarre::surBilan(const std::optional<Fondation::Uuid>& id)
{
    const bool nouveau = id && id != bilanConnu_;
    bilanConnu_ = id;
    if (nouveau) choisirOnglet(OngletRizaz::seance, false);
}

void MenuBarre::reconsidererFace()
{
    // The coordinator and the engine change several things for one command (the record, then the summary or the
    // false start): the face is chosen once they all stand, at the next turn.
    if (reconsiderationPrevue_) return;
    reconsiderationPrevue_ = true;
    services_.environnement.planificateur.prochainTour([moi = QPointer<MenuBarre>(this)] {
        if (!moi) return;
        moi->reconsiderationPrevue_ = false;
        if (moi->onglet_ != OngletRizaz::seance) return;
        const auto& bilan = moi->orchestre_.bilanAMontrer();
        const std::pair<Face, std::optional<Fondation::Uuid>> cle{
            faceSeance(bilan.has_value(), moi->orchestre_.seance().etat().estAucuneSeance()),
            bilan ? std::optional(bilan->id) : std::nullopt};
        if (cle != moi->cleFace_) moi->construireContenu(true);
    });
}

bool MenuBarre::immobile() const
{
    const auto* apparition = dynamic_cast<const Apparition*>(contenu_);
    return !hauteurMontree_.enMouvement() && (apparition == nullptr || !apparition->enMouvement());
}

int MenuBarre::hauteurMesuree() const
{
    return colonne_->totalHeightForWidth(static_cast<int>(largeur));
}

QSize MenuBarre::sizeHint() const
{
    return {static_cast<int>(largeur), hauteurMesuree()};
}

bool MenuBarre::event(QEvent* evenement)
{
    const bool traite = QWidget::event(evenement);
    if (evenement->type() == QEvent::LayoutRequest) {
        // A notice's text may have changed the toast's height, and with it the room it needs.
        placerToast();
        mesurer();
    }
    if ((evenement->type() == QEvent::Show || evenement->type() == QEvent::Hide) && avisJournal_)
        avisJournal_->panneauVisible(evenement->type() == QEvent::Show);
    return traite;
}

QRectF MenuBarre::cadreMontre(QSizeF taille, double montree)
{
    return {0, 0, taille.width(), montree > 0 ? std::min(montree, taille.height()) : taille.height()};
}

int MenuBarre::margeBas(std::optional<int> hauteurNotice)
{
    return hauteurNotice ? *hauteurNotice + espacement : margeBasSeule;
}

QPainterPath MenuBarre::silhouette() const
{
    QPainterPath forme;
    forme.addRoundedRect(cadreMontre(size(), hauteurMontree_.valeur()), arrondi_, arrondi_);
    return forme;
}

void MenuBarre::mesurer()
{
    const int h = hauteurMesuree();
    if (h == derniereMesure_) return;
    derniereMesure_ = h;
    updateGeometry();
    if (isWindow()) resize(static_cast<int>(largeur), h);
    const bool premiere = hauteurMontree_.valeur() == 0 && !hauteurMontree_.enMouvement();
    if (premiere || services_.environnement.apparence.reduireMouvements())
        hauteurMontree_.fixer(h);
    else
        hauteurMontree_.animer(h, ressortHauteur);
    appliquerMasque();
    update();
}

void MenuBarre::appliquerMasque()
{
    const QRectF montre = cadreMontre(size(), hauteurMontree_.valeur());
    if (arrondi_ <= 0) {
        if (montre.height() >= height())
            clearMask();
        else
            setMask(QRegion(0, 0, width(), static_cast<int>(std::ceil(montre.height()))));
    } else {
        // The content is cut to the rounded outline; a pixel wider all round, so that the cut keeps the smooth
        // edge of the background painted on the outline.
        QPainterPath forme;
        forme.addRoundedRect(montre.adjusted(-1, -1, 1, 1), arrondi_ + 1, arrondi_ + 1);
        const QRegion region(forme.toFillPolygon().toPolygon(), Qt::WindingFill);
        if (region != mask()) setMask(region);
    }
    changementSilhouette.emettre();
}

void MenuBarre::resizeEvent(QResizeEvent* evenement)
{
    QWidget::resizeEvent(evenement);
    appliquerMasque();
    placerToast();
}

void MenuBarre::placerToast()
{
    const int largeurToast = static_cast<int>(largeur) - margeAvant - margeApres;
    const int hauteurToast =
        toast_->hasHeightForWidth() ? toast_->heightForWidth(largeurToast) : toast_->sizeHint().height();
    toast_->setGeometry(margeAvant, std::max(0, height() - hauteurToast), largeurToast, hauteurToast);
    const int bas = margeBas(toast_->occupe() ? std::optional(hauteurToast) : std::nullopt);
    // The panel's height follows at the layout's next turn.
    if (bas != colonne_->contentsMargins().bottom()) colonne_->setContentsMargins(margeAvant, margeHaut, 0, bas);
}

void MenuBarre::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.fillPath(silhouette(), Reverie::fond().resoudre(this));
}

} // namespace Zidedevovozez

#include "moc_MenuBarre.cpp"
