#include "Zidedevovozez/Panneau/MenuBarre.hpp"

#include "Fondation/Json.hpp"
#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveUI/Hint.hpp"
#include "RozuriruveUI/Motion.hpp"
#include "RozuriruveUI/NoticeToast.hpp"
#include "RozuriruveUI/ScrollIndicatorStyle.hpp"
#include "RozuriruveUI/StyledButton.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "Seance/Journal.hpp"
#include "Sons/ErreurChargement.hpp"
#include "Sons/support/SortieFactice.hpp"
#include "Zidedevovozez/Panneau/BarreOngletsRizaz.hpp"
#include "Zidedevovozez/Panneau/BoutonFermer.hpp"
#include "Zidedevovozez/Panneau/CentreDeNotifications.hpp"
#include "Zidedevovozez/Panneau/ChampLignes.hpp"
#include "Zidedevovozez/Panneau/EncadreNouvelle.hpp"
#include "Zidedevovozez/Panneau/FileDesAvis.hpp"
#include "Zidedevovozez/Panneau/FinDeSeanceVue.hpp"
#include "Zidedevovozez/Panneau/HauteurBornee.hpp"
#include "Zidedevovozez/Panneau/NouvelleSeanceVue.hpp"
#include "Zidedevovozez/Panneau/SeanceEnCoursVue.hpp"
#include "Zidedevovozez/Panneau/support/BancPanneau.hpp"
#include "commun/DossierTemporaire.hpp"
#include "commun/Texte.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <tuple>

using namespace Zidedevovozez;

namespace {

class MenuBarreTest : public Essai::BancPanneau
{
protected:
    MenuBarre& panneau(double hauteurMax = 460, double arrondi = 0, OngletRizaz onglet = OngletRizaz::seance)
    {
        historique_.clear();
        vues_.clear();
        panneau_ = std::make_unique<MenuBarre>(orchestre(), prefs, services(), hauteurMax, arrondi, onglet);
        // Every notice posted to the panel, once, whether it has been shown and gone or still waits.
        suivi_ = panneau_->notices().changement.connecter([this] { noter(); });
        noter();
        panneau_->move(200, 200);
        panneau_->show();
        poser();
        return *panneau_;
    }
    template <class Vue> Vue* face() { return qobject_cast<Vue*>(panneau_->vueFace()); }
    /// The drawn notch's session panel, made afresh at an opening, on the queue of notices kept meanwhile.
    std::unique_ptr<MenuBarre> ouvrirSur(FileDesAvis& avis)
    {
        ServicesPanneau s = services();
        s.avis = &avis;
        auto contenu = std::make_unique<MenuBarre>(orchestre(), prefs, std::move(s), 460, 26);
        contenu->show();
        poser();
        return contenu;
    }
    /// Notes the notices the panel shows or holds that were not noted yet.
    void noter()
    {
        std::vector<RozuriruveUI::Notice> la(panneau_->notices().pending());
        if (const auto& courante = panneau_->toast().model().current()) la.insert(la.begin(), *courante);
        for (const auto& n : la)
            if (std::find(vues_.begin(), vues_.end(), n.id()) == vues_.end()) {
                vues_.push_back(n.id());
                historique_.push_back(n.title());
            }
    }
    /// The notices the panel was given, oldest first.
    const std::vector<std::string>& notices() const { return historique_; }
    std::string fichierDuJour()
    {
        const auto chemin = banc.dossierJournal.chemin() / Seance::Journal::nomDossierJournees /
                            (moteur().journal().journee() + ".json");
        return Essai::lireTexte(chemin);
    }

    /// Builds the bench with one ambience on disk, « Café », whose file cannot be read.
    void construireAvecUneAmbianceIllisible()
    {
        sons_.toucher("cafe-a.wav");
        banc.dossierSons = sons_.chemin();
        banc.chargeurSons = [](Sons::DescriptionAmbiance, auto rendre) {
            rendre(Sons::ErreurChargement::illisible("cafe-a.wav"));
        };
        banc.construire();
    }

    std::unique_ptr<MenuBarre> panneau_;
    std::vector<Fondation::Uuid> vues_;
    std::vector<std::string> historique_;
    Fondation::Connexion suivi_;
    Essai::DossierTemporaire sons_;
};

TEST_F(MenuBarreTest, UneSeanceSeFaitEnEntierDepuisLePanneau)
{
    MenuBarre& p = panneau();
    ASSERT_EQ(p.face(), MenuBarre::Face::nouvelle);
    auto* nouvelle = face<NouvelleSeanceVue>();
    ASSERT_NE(nouvelle, nullptr);
    EXPECT_TRUE(nouvelle->encadre().champ().hasFocus());
    Essai::taper(nouvelle->encadre().champ(), "Écrire le plan");
    QTest::keyClick(&nouvelle->encadre().champ(), Qt::Key_Return);
    poser();
    ASSERT_EQ(p.face(), MenuBarre::Face::enCours);

    avancer(301);
    QTest::mouseClick(face<SeanceEnCoursVue>()->bouton("Terminer"), Qt::LeftButton);
    poser();
    ASSERT_EQ(p.face(), MenuBarre::Face::fin);
    auto* fin = face<FinDeSeanceVue>();
    Essai::taper(fin->reponse(), "Le plan tient en une page");
    QTest::mouseClick(&fin->boutonEnregistrer(), Qt::LeftButton);
    poser();
    ASSERT_EQ(p.face(), MenuBarre::Face::nouvelle);
    EXPECT_EQ(face<NouvelleSeanceVue>()->encadre().pastille().texte(), "1 séance · 5 min concentrée");
    const auto jour = Fondation::Json::analyser(fichierDuJour());
    ASSERT_EQ(jour["seances"].size(), 1u);
    EXPECT_EQ(jour["seances"][0]["ceQueJaiFait"], "Le plan tient en une page");
    EXPECT_EQ(jour["seances"][0]["intention"], "Écrire le plan");

    // Ended before 300 s of work: a false start, the new face with its notice, and no focus taken.
    nouvelle = face<NouvelleSeanceVue>();
    nouvelle->encadre().champ().setTexte("Relire");
    QTest::mouseClick(&nouvelle->boutonCommencer(), Qt::LeftButton);
    poser();
    orchestre().noter("Une idée");
    avancer(120);
    QTest::mouseClick(face<SeanceEnCoursVue>()->bouton("Terminer"), Qt::LeftButton);
    poser();
    ASSERT_EQ(p.face(), MenuBarre::Face::nouvelle);
    nouvelle = face<NouvelleSeanceVue>();
    EXPECT_TRUE(nouvelle->avisFauxDepart().isVisible());
    EXPECT_EQ(nouvelle->avisFauxDepart().texte(),
              "Faux départ : la séance ne compte pas. Ta pensée est gardée dans Aujourd'hui.");
    EXPECT_FALSE(nouvelle->encadre().champ().hasFocus());
    EXPECT_EQ(moteur().journal().seancesDuJour().size(), 1u);
}

TEST_F(MenuBarreTest, SeulUnTexteNommantUnOngletLeChoisitParNotification)
{
    const struct
    {
        std::any objet;
        OngletRizaz attendu;
    } cas[] = {
        {std::string("reglages"), OngletRizaz::reglages},
        {std::string("Reglages"), OngletRizaz::seance},
        {std::string(""), OngletRizaz::seance},
        {42, OngletRizaz::seance},
        {std::any(), OngletRizaz::seance},
        {std::string("sons "), OngletRizaz::seance},
    };
    for (const auto& c : cas) {
        MenuBarre& p = panneau();
        CentreDeNotifications::defaut().poster(notificationChangerOnglet, c.objet);
        EXPECT_EQ(p.onglet(), c.attendu);
        EXPECT_EQ(p.barre().selection(), c.attendu);
        EXPECT_EQ(p.ongletChange(), c.attendu != OngletRizaz::seance);
    }
    // A panel that is gone hears nothing.
    panneau_.reset();
    CentreDeNotifications::defaut().poster(notificationChangerOnglet, std::string("sons"));
}

TEST_F(MenuBarreTest, LesOngletsEtLeurContenu)
{
    MenuBarre& p = panneau(100);
    // The session tab is never capped nor scrolled.
    EXPECT_GT(p.contenu()->height(), 100);
    EXPECT_EQ(p.contenu()->findChild<QScrollArea*>(), nullptr);

    // "Changer" selects the sounds tab, the pill sliding there; the content is replaced at once.
    QTest::mouseClick(&face<NouvelleSeanceVue>()->boutonChanger(), Qt::LeftButton);
    poser();
    EXPECT_EQ(p.onglet(), OngletRizaz::sons);
    EXPECT_TRUE(p.barre().piluleEnMouvement());
    EXPECT_EQ(p.vueFace(), nullptr);
    auto* bornee = qobject_cast<HauteurBornee*>(p.contenu());
    ASSERT_NE(bornee, nullptr);
    EXPECT_EQ(bornee->maximum(), 100);

    // Back on the session tab: the new face does not take the keyboard any more.
    QTest::mouseClick(p.barre().bouton(OngletRizaz::seance), Qt::LeftButton);
    poser();
    ASSERT_EQ(p.face(), MenuBarre::Face::nouvelle);
    EXPECT_TRUE(p.ongletChange());
    EXPECT_FALSE(face<NouvelleSeanceVue>()->encadre().champ().hasFocus());

    // "Quitter" asks the application, once.
    QTest::mouseClick(&p.boutonQuitter(), Qt::LeftButton);
    EXPECT_EQ(demandesDeQuitter, 1);
    const auto* bulle = p.boutonQuitter().findChild<RozuriruveUI::HintModifier*>();
    ASSERT_NE(bulle, nullptr);
    EXPECT_EQ(bulle->hint().title, "Quitter");
    EXPECT_EQ(bulle->hint().detail, "Ferme l'app et arrête la séance en cours.");
    EXPECT_EQ(p.boutonQuitter().accessibleName(), "Quitter");
}

TEST_F(MenuBarreTest, UnBilanRameneALaSeanceEtSaFermetureLaisseLOnglet)
{
    MenuBarre& p = panneau();
    orchestre().lancer("Relire");
    avancer(301);
    p.choisirOnglet(OngletRizaz::sons, true);
    avancer(1);
    orchestre().terminer();
    poser();
    EXPECT_EQ(p.onglet(), OngletRizaz::seance);
    EXPECT_EQ(p.face(), MenuBarre::Face::fin);
    // Brought forward without animation.
    EXPECT_FALSE(p.barre().piluleEnMouvement());

    p.choisirOnglet(OngletRizaz::journee, false);
    orchestre().fermerBilan("");
    poser();
    EXPECT_EQ(p.onglet(), OngletRizaz::journee);
}

TEST_F(MenuBarreTest, LesNoticesNeCachentPasLesControlesSousLeurBande)
{
    MenuBarre& p = panneau();
    auto* nouvelle = face<NouvelleSeanceVue>();
    nouvelle->encadre().champ().setTexte("Relire");
    // "Commencer" lies under the notices' band at the panel's foot: a click through the window reaches it.
    RozuriruveUI::StyledButton& commencer = nouvelle->boutonCommencer();
    const QPoint ici = commencer.mapTo(&p, commencer.rect().center());
    ASSERT_TRUE(p.toast().geometry().contains(ici));
    QTest::mouseClick(p.windowHandle(), Qt::LeftButton, {}, ici);
    EXPECT_EQ(moteur().intention(), "Relire");
}

/// The messages Qt logs meanwhile.
class MessagesQt
{
public:
    MessagesQt() { precedent_ = qInstallMessageHandler(&MessagesQt::noter); }
    ~MessagesQt() { qInstallMessageHandler(precedent_); }
    static std::vector<std::string>& recus()
    {
        static std::vector<std::string> messages;
        return messages;
    }

private:
    static void noter(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        // What the offscreen platform says of every window it cannot shape or size as asked.
        if (message.contains("propagateSizeHints") || message.contains("window masks")) return;
        recus().push_back(message.toStdString());
    }
    QtMessageHandler precedent_;
};

TEST_F(MenuBarreTest, UneNouvelleFaceMonteEnApparaissantEtSeDessineAChaqueImage)
{
    MenuBarre& p = panneau();
    orchestre().lancer("Relire");
    poser();
    ASSERT_EQ(p.face(), MenuBarre::Face::enCours);
    // It starts 6 points low, under a veil of the page colour, and rises as the veil thins out.
    EXPECT_EQ(p.vueFace()->y(), 6);
    const QPoint milieu = p.vueFace()->mapTo(&p, QPoint(p.vueFace()->width() / 2, 40));
    const QColor voilee = Essai::rendu(p).pixelColor(milieu);
    MessagesQt messages;
    MessagesQt::recus().clear();
    // Painted at every frame, as a window is.
    for (int i = 0; i < 90; ++i) {
        avancer(1.0 / 60);
        Essai::traiterEvenements();
    }
    EXPECT_EQ(MessagesQt::recus(), std::vector<std::string>{});
    EXPECT_EQ(p.vueFace()->y(), 0);
    EXPECT_NE(Essai::rendu(p).pixelColor(milieu), voilee);
    EXPECT_EQ(voilee, RozuriruveReverie::Reverie::fond().pour(false));
}

/// Every place a control of that label was drawn at in `fenetre`, for as long as it lives.
class PlacesDessinees : public QObject
{
public:
    PlacesDessinees(QWidget& fenetre, QString titre) : fenetre_(fenetre), titre_(std::move(titre))
    {
        qApp->installEventFilter(this);
    }
    std::set<int> hauteurs;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (evenement->type() != QEvent::Paint || !objet->isWidgetType()) return false;
        for (auto* bouton : fenetre_.findChildren<RozuriruveUI::StyledButton*>())
            if (bouton->isVisible() && bouton->label().title == titre_)
                hauteurs.insert(bouton->mapTo(&fenetre_, QPoint()).y());
        return false;
    }

private:
    QWidget& fenetre_;
    QString titre_;
};

TEST_F(MenuBarreTest, UnAvertissementQuiVaOuVientNeDeplacePasLesCommandesMemeUneImage)
{
    // Hosted as the main window hosts it: a window that takes the panel's size at the layout's next turn.
    QWidget fenetre;
    auto* disposition = new QVBoxLayout(&fenetre);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSizeConstraint(QLayout::SetFixedSize);
    auto* p = new MenuBarre(orchestre(), prefs, services(), 460, 0, OngletRizaz::seance);
    disposition->addWidget(p);
    fenetre.show();
    poser();
    orchestre().lancer("Relire");
    poser();
    avancer(1);
    const auto vue = [p] { return qobject_cast<SeanceEnCoursVue*>(p->vueFace()); };
    ASSERT_NE(vue(), nullptr);

    // The warning about the first five minutes sits under the commands: it goes at a pause, comes back with the
    // work and goes for good past five minutes. The window shrinks or grows under it; the commands stay put.
    const std::vector<std::pair<const char*, std::function<void()>>> etapes = {
        {"la pause", [&] { QTest::mouseClick(vue()->bouton("Pause"), Qt::LeftButton); }},
        {"la reprise", [&] { QTest::mouseClick(vue()->bouton("Reprendre"), Qt::LeftButton); }},
        {"cinq minutes passées", [&] { avancer(301); }},
    };
    for (const auto& [nom, etape] : etapes) {
        SCOPED_TRACE(nom);
        const int hauteurAvant = fenetre.height();
        const int place = vue()->bouton("Terminer")->mapTo(&fenetre, QPoint()).y();
        PlacesDessinees places(fenetre, "Terminer");
        etape();
        poser();
        avancer(1);
        EXPECT_NE(fenetre.height(), hauteurAvant);
        EXPECT_EQ(places.hauteurs, std::set<int>{place});
    }
}

TEST_F(MenuBarreTest, LaHauteurMontreeSuitLeContenuAvecUnRessort)
{
    MenuBarre& p = panneau();
    // The first measure is taken at once.
    const double avant = p.hauteurMontree();
    EXPECT_EQ(avant, p.height());
    EXPECT_EQ(avant, p.hauteurMesuree());

    const double debut = images.maintenant();
    p.choisirOnglet(OngletRizaz::journee, true);
    poser();
    const double apres = p.hauteurMesuree();
    ASSERT_LT(apres, avant - 100);
    // The content takes its height at once; the background and the visible part follow.
    EXPECT_EQ(p.height(), apres);
    EXPECT_EQ(p.hauteurMontree(), avant);
    avancer(0.1);
    const double image = std::floor(images.maintenant() * 60 + 1e-9) / 60;
    const double attendu =
        RozuriruveUI::etape(RozuriruveUI::Animation::ressort(0.34, 0.82), avant, 0, apres, image - debut).valeur;
    EXPECT_NEAR(p.hauteurMontree(), attendu, 0.5);
    EXPECT_GT(p.hauteurMontree(), apres);
    avancer(2);
    EXPECT_EQ(p.hauteurMontree(), apres);

    // Under reduced motion, at once.
    apparence.forcerReduction(true);
    p.choisirOnglet(OngletRizaz::seance, true);
    poser();
    EXPECT_EQ(p.hauteurMontree(), p.hauteurMesuree());
    EXPECT_EQ(p.hauteurMontree(), avant);
}

TEST_F(MenuBarreTest, LeFondSArrondiSelonLePanneau)
{
    for (const double arrondi : {0.0, 26.0}) {
        MenuBarre& p = panneau(460, arrondi);
        const QImage image = Essai::rendu(p);
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), arrondi > 0 ? 0 : 255) << arrondi;
        EXPECT_EQ(image.pixelColor(200, p.height() - 4), RozuriruveReverie::Reverie::fond().pour(false));
    }
}

TEST_F(MenuBarreTest, LaPartMontreeEtLaPlaceDUneNotice)
{
    const struct
    {
        double montree;
        double attendue;
    } parts[] = {{0, 500}, {120, 120}, {499.5, 499.5}, {500, 500}, {620, 500}, {-3, 500}, {std::nan(""), 500}};
    for (const auto& c : parts)
        EXPECT_EQ(MenuBarre::cadreMontre({420, 500}, c.montree), QRectF(0, 0, 420, c.attendue)) << c.montree;
    // The panel's own foot, or the notice's height below the content and the column's spacing above it.
    EXPECT_EQ(MenuBarre::margeBas(std::nullopt), 18);
    EXPECT_EQ(MenuBarre::margeBas(90), 104);
}

TEST_F(MenuBarreTest, UneNoticeAgranditLePanneauSansCouvrirDeControle)
{
    for (const bool enCours : {false, true}) {
        SCOPED_TRACE(enCours ? "séance en cours" : "nouvelle séance");
        MenuBarre& p = panneau();
        if (enCours) orchestre().lancer("Relire");
        poser();
        avancer(1);
        const int avant = p.height();
        const QRect contenuAvant = p.contenu()->geometry();

        // What the running face shows for a sound that failed to start.
        p.notices().error("Le son n'a pas pu démarrer.");
        poser();
        avancer(1.5);
        ASSERT_TRUE(p.toast().model().shown());
        ASSERT_TRUE(p.toast().occupe());
        EXPECT_EQ(p.contenu()->geometry(), contenuAvant) << "the content stays where it was";
        EXPECT_GT(p.height(), avant);
        EXPECT_EQ(p.hauteurMontree(), p.height());
        // The capsule, as it shows, lies below every control of the face, and inside the panel.
        const RozuriruveUI::NoticeToast& toast = p.toast();
        const QRect capsule(toast.capsule().mapTo(&p, QPoint()), toast.capsule().size());
        EXPECT_GE(capsule.top(), p.contenu()->geometry().bottom());
        EXPECT_LE(capsule.bottom(), p.height());
        const auto boutons = p.vueFace()->findChildren<QAbstractButton*>();
        ASSERT_FALSE(boutons.empty());
        for (const QAbstractButton* bouton : boutons) {
            if (!bouton->isVisible()) continue;
            EXPECT_FALSE(QRect(bouton->mapTo(&p, QPoint()), bouton->size()).intersects(capsule))
                << bouton->text().toStdString();
        }

        // Closed, it falls away, and then the panel gives its room back.
        QTest::mouseClick(&p.toast().closeButton(), Qt::LeftButton);
        poser();
        EXPECT_GT(p.height(), avant) << "the room stays while the notice falls";
        avancer(1.5);
        poser();
        EXPECT_FALSE(p.toast().occupe());
        EXPECT_EQ(p.height(), avant);
        EXPECT_EQ(p.contenu()->geometry(), contenuAvant);
        if (enCours) orchestre().terminer();
        poser();
    }
}

TEST_F(MenuBarreTest, LeContenuEstDecoupeAuContourArrondi)
{
    MenuBarre& p = panneau(2000, 26, OngletRizaz::journee);
    avancer(1);
    const int avant = p.height();
    // The sounds tab is taller: the content takes its height at once, the outline grows with its spring.
    p.choisirOnglet(OngletRizaz::sons, false);
    poser();
    ASSERT_GT(p.height(), avant + 200);
    avancer(0.08);
    const double montree = p.hauteurMontree();
    ASSERT_GT(montree, avant + 30);
    ASSERT_LT(montree, p.height() - 30);

    const QPainterPath contour = p.silhouette();
    EXPECT_EQ(contour.boundingRect(), QRectF(0, 0, 420, montree));
    // The content is cut to the rounded outline, within a pixel (kept for the outline's smooth edge): in the
    // bottom corners too, where the cards reach. Nothing is drawn outside it.
    const QRegion masque = p.mask();
    const QImage image = Essai::rendu(p);
    int coupeEnTrop = 0, pasCoupe = 0, dessineDehors = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const QRectF voisinage(x - 1, y - 1, 3, 3);
            if (contour.contains(voisinage)) coupeEnTrop += !masque.contains(QPoint(x, y));
            if (contour.intersects(voisinage)) continue;
            pasCoupe += masque.contains(QPoint(x, y));
            dessineDehors += qAlpha(image.pixel(x, y)) != 0;
        }
    EXPECT_EQ(coupeEnTrop, 0);
    EXPECT_EQ(pasCoupe, 0);
    EXPECT_EQ(dessineDehors, 0);
    const int bas = static_cast<int>(montree) - 2;
    EXPECT_EQ(qAlpha(image.pixel(2, bas)), 0) << "the bottom left corner is round";
    EXPECT_EQ(qAlpha(image.pixel(417, bas)), 0) << "the bottom right corner is round";
    EXPECT_EQ(qAlpha(image.pixel(210, bas)), 255);
    avancer(2);
    EXPECT_EQ(p.silhouette().boundingRect(), QRectF(0, 0, 420, p.height()));
}

TEST_F(MenuBarreTest, LIndicateurDeDefilementResteDansLaGoutiere)
{
    for (const OngletRizaz onglet : {OngletRizaz::sons, OngletRizaz::reglages}) {
        SCOPED_TRACE(std::string(brut(onglet)));
        MenuBarre& p = panneau(300, 26, onglet);
        auto* bornee = qobject_cast<HauteurBornee*>(p.contenu());
        ASSERT_NE(bornee, nullptr);
        const QScrollBar& barre = *bornee->defilement().verticalScrollBar();
        ASSERT_TRUE(barre.isVisible());
        // The cards end where the header's quit button does, 14 points inside the panel's right edge; the bar
        // takes those 14 points, beside them.
        const QRect cartes(bornee->contenu().mapTo(&p, QPoint()), bornee->contenu().size());
        const QRect quitter(p.boutonQuitter().mapTo(&p, QPoint()), p.boutonQuitter().size());
        EXPECT_EQ(cartes.right(), quitter.right());
        EXPECT_EQ(cartes.right() + 1, 406);
        const QRect grip(barre.mapTo(&p, QPoint()), barre.size());
        EXPECT_EQ(grip.left(), cartes.right() + 1);
        EXPECT_EQ(grip.right() + 1, 420);
        // Nothing of the cards changes with the bar shown or hidden; only the gutter does.
        const QImage avec = Essai::rendu(p);
        bornee->defilement().verticalScrollBar()->hide();
        const QImage sans = Essai::rendu(p);
        bornee->defilement().verticalScrollBar()->show();
        QRect peint;
        for (int y = 0; y < avec.height(); ++y)
            for (int x = 0; x < avec.width(); ++x)
                if (avec.pixel(x, y) != sans.pixel(x, y)) peint |= QRect(x, y, 1, 1);
        ASSERT_FALSE(peint.isEmpty());
        EXPECT_GT(peint.left(), cartes.right());
        EXPECT_LT(peint.right(), 420);
    }
}

TEST_F(MenuBarreTest, UneHauteurBorneeDefileAuDelaDeSonMaximum)
{
    const struct
    {
        int contenu;
        int attendu;
        bool defile;
    } cas[] = {{100, 100, false}, {460, 460, false}, {800, 460, true}};
    for (const auto& c : cas) {
        auto* contenu = new QWidget;
        contenu->setFixedHeight(c.contenu);
        HauteurBornee bornee(460, contenu);
        bornee.resize(392, bornee.heightForWidth(392));
        bornee.show();
        poser();
        EXPECT_EQ(bornee.height(), c.attendu) << c.contenu;
        EXPECT_EQ(bornee.defilement().verticalScrollBar()->maximum() > 0, c.defile) << c.contenu;
    }
}

TEST_F(MenuBarreTest, UnLongOngletDefileSousUnIndicateurFinQuiSuitLApparence)
{
    using Indicateur = RozuriruveUI::ScrollIndicatorStyle;
    for (const bool sombre : {false, true}) {
        SCOPED_TRACE(sombre ? "sombre" : "clair");
        MenuBarre& p = panneau(300, 26, OngletRizaz::sons);
        // The floating session panel is a dark scope on a light desktop.
        if (sombre) Plateforme::Apparence::forcerSombre(p);
        auto* bornee = qobject_cast<HauteurBornee*>(p.contenu());
        ASSERT_NE(bornee, nullptr);
        QScrollArea& zone = bornee->defilement();
        QScrollBar& barre = *zone.verticalScrollBar();
        ASSERT_EQ(bornee->height(), 300);
        ASSERT_TRUE(barre.isVisible());
        // The indicator lies in the gutter beside the content, which keeps its width whether it scrolls or not.
        EXPECT_EQ(bornee->goutiere(), Indicateur::extent);
        EXPECT_EQ(zone.viewport()->width(), bornee->width() - bornee->goutiere());
        EXPECT_EQ(bornee->contenu().width(), bornee->width() - bornee->goutiere());

        // What the bar paints over the panel is what differs with it hidden: only the thumb, at the outer edge,
        // from the top of its course down the visible share of the content; no arrows at the ends and no track.
        // (In the area's points, the panel's images being cut to the area.)
        const QRect zoneBornee(bornee->mapTo(&p, QPoint()), bornee->size());
        auto peint = [&] {
            const QImage avec = Essai::rendu(p).copy(zoneBornee);
            barre.hide();
            const QImage sans = Essai::rendu(p).copy(zoneBornee);
            barre.show();
            QRect zoneDiff;
            for (int y = 0; y < avec.height(); ++y)
                for (int x = 0; x < avec.width(); ++x)
                    if (avec.pixel(x, y) != sans.pixel(x, y)) zoneDiff |= QRect(x, y, 1, 1);
            return std::tuple(zoneDiff, avec, sans);
        };
        const auto [pouce, avec, sans] = peint();
        const int droite = bornee->width() - static_cast<int>(Indicateur::edgeInset);
        EXPECT_EQ(pouce.right() + 1, droite);
        EXPECT_EQ(pouce.width(), static_cast<int>(Indicateur::thumbWidth));
        EXPECT_EQ(pouce.top(), Indicateur::endInset);
        const int course = 300 - 2 * Indicateur::endInset;
        const double part = 300.0 / bornee->contenu().height();
        EXPECT_NEAR(pouce.height(), std::max<double>(course * part, Indicateur::minimumThumbLength), 1.5);

        // Translucent ink: it darkens what lies below in the light appearance and lightens it in the dark one.
        const QPoint milieu = pouce.center();
        const int ecart = avec.pixelColor(milieu).lightness() - sans.pixelColor(milieu).lightness();
        if (sombre)
            EXPECT_GT(ecart, 25);
        else
            EXPECT_LT(ecart, -25);

        // The wheel still scrolls the content, and the thumb follows it down.
        const QPointF centre(100, 150);
        QWheelEvent molette(centre, zone.viewport()->mapToGlobal(centre), QPoint(), QPoint(0, -240), Qt::NoButton,
                            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(zone.viewport(), &molette);
        ASSERT_GT(barre.value(), 0);
        EXPECT_EQ(bornee->contenu().y(), -barre.value());
        EXPECT_GT(std::get<0>(peint()).top(), pouce.top());
    }
}

TEST_F(MenuBarreTest, LesProblemesDuCoordinateurEtDuJournalSeVoient)
{
    MenuBarre& p = panneau();
    // A refused start, twice: the second leaves the coordinator's message as it was, and shows all the same.
    prefs.minutesTravail.affecter(0);
    auto* nouvelle = face<NouvelleSeanceVue>();
    nouvelle->encadre().champ().setTexte("Relire");
    nouvelle->commencer();
    nouvelle->commencer();
    EXPECT_EQ(nouvelle->intention(), "Relire");
    EXPECT_EQ(notices(),
              (std::vector<std::string>{"La séance n'a pas pu commencer.", "La séance n'a pas pu commencer."}));
    EXPECT_TRUE(p.toast().model().shown());
    EXPECT_EQ(p.toast().model().current()->kind(), RozuriruveUI::Notice::Kind::error);

    // A day file that cannot be written: the session's end says so rather than looking saved.
    prefs.minutesTravail.affecter(25);
    const auto journees = banc.dossierJournal.chemin() / Seance::Journal::nomDossierJournees;
    std::filesystem::remove_all(journees);
    std::ofstream(journees) << "pas un dossier";
    orchestre().lancer("Écrire");
    avancer(301);
    orchestre().terminer();
    poser();
    ASSERT_TRUE(moteur().journal().erreurDisque().has_value());
    const std::string nonEnregistre =
        "Le journal n'a pas pu être enregistré : Un élément du chemin n'est pas un dossier";
    EXPECT_EQ(notices(), (std::vector<std::string>{"La séance n'a pas pu commencer.", "La séance n'a pas pu commencer.",
                                                   nonEnregistre}));
    // Said once: the next failures for the same reason add nothing while the panel stays.
    orchestre().lancer("Relire");
    orchestre().noter("Une idée");
    poser();
    EXPECT_EQ(notices().size(), 3u);
    // The window leaves the screen (as into the notch when a session starts) and comes back: said again.
    p.hide();
    p.show();
    poser();
    EXPECT_EQ(notices().size(), 4u);
    EXPECT_EQ(notices().back(), nonEnregistre);
    // A panel built afterwards shows the standing problem too.
    MenuBarre& autre = panneau();
    EXPECT_EQ(notices(), std::vector<std::string>{nonEnregistre});
    (void)autre;
}

TEST_F(MenuBarreTest, UnSonQuiNePeutEtreLuSeVoit)
{
    construireAvecUneAmbianceIllisible();
    MenuBarre& p = panneau();
    orchestre().sons().basculer("cafe");
    poser();
    ASSERT_EQ(orchestre().sons().erreur(), "« Café » n'a pas pu être lu.");
    EXPECT_EQ(notices(), std::vector<std::string>{"« Café » n'a pas pu être lu."});
    EXPECT_EQ(p.toast().model().current()->kind(), RozuriruveUI::Notice::Kind::error);
}

TEST_F(MenuBarreTest, UnProblemeVenuPanneauFermeSeVoitALaProchaineOuvertureUneFois)
{
    // The drawn notch's session panel: its content is made afresh at each opening, and one queue of notices is
    // kept meanwhile. The sound fails as the session starts, just after the panel has gone into the notch.
    construireAvecUneAmbianceIllisible();
    FileDesAvis avis(orchestre());
    const auto ouvrir = [&] { return ouvrirSur(avis); };
    ouvrir().reset();
    orchestre().sons().basculer("cafe");
    poser();
    ASSERT_EQ(orchestre().sons().erreur(), "« Café » n'a pas pu être lu.");

    auto suivant = ouvrir();
    ASSERT_TRUE(suivant->toast().model().shown()) << "shown at the next opening, below the content";
    EXPECT_EQ(suivant->toast().model().current()->title(), "« Café » n'a pas pu être lu.");
    EXPECT_EQ(suivant->toast().model().current()->kind(), RozuriruveUI::Notice::Kind::error);
    suivant.reset();
    EXPECT_FALSE(ouvrir()->toast().model().current()) << "said once, not at every opening";
}

TEST_F(MenuBarreTest, UneSeanceSansSonLeDitDansLesDeuxPanneauxTantQueRienNeJoue)
{
    // No sound server: the output refuses until the test lets it play.
    auto sortie = std::make_shared<Sons::Essai::SortieFactice::Etat>();
    sortie->reponse = Sons::Essai::SortieFactice::Reponse::refus;
    banc.sortieSons = Sons::Essai::fabriqueFactice(sortie);
    banc.construire();
    // The window's panel, and the queue of the drawn notch's session panel, whose content is made at each opening.
    MenuBarre& fenetre = panneau();
    FileDesAvis avisEncoche(orchestre());
    const auto ouvrirEncoche = [&] { return ouvrirSur(avisEncoche); };
    const std::string message = "Le son n'a pas pu démarrer.";
    const auto montre = [&](const MenuBarre& p) {
        return p.toast().model().shown() && p.toast().model().current()->title() == message;
    };

    orchestre().lancer("Relire");
    avancer(2); // the session's sounds start 1.5 s in
    ASSERT_TRUE(orchestre().sons().sansSon());
    EXPECT_TRUE(montre(fenetre));
    EXPECT_EQ(fenetre.toast().model().current()->kind(), RozuriruveUI::Notice::Kind::error);
    auto encoche = ouvrirEncoche();
    EXPECT_TRUE(montre(*encoche));

    // It lasts as long as the silence, past an error's time on display; closed and opened again, the notch's
    // panel says it again.
    avancer(RozuriruveUI::NoticeToastModel::dureeErreur + 1);
    EXPECT_TRUE(montre(fenetre));
    EXPECT_TRUE(montre(*encoche));
    encoche.reset();
    encoche = ouvrirEncoche();
    EXPECT_TRUE(montre(*encoche));

    // The server answers at the next retry: the sound plays, the notice goes from both, and only it.
    sortie->reponse = Sons::Essai::SortieFactice::Reponse::joue;
    avancer(30);
    EXPECT_FALSE(orchestre().sons().sansSon());
    EXPECT_FALSE(fenetre.toast().model().shown());
    EXPECT_FALSE(encoche->toast().model().shown());
    EXPECT_EQ(notices(), std::vector<std::string>{message}) << "said once in the window, not at every retry";
    encoche.reset();
    EXPECT_FALSE(ouvrirEncoche()->toast().model().current()) << "not said again once the sound plays";
}

} // namespace
