#pragma once

#include "Fondation/Signal.hpp"
#include "Fondation/Uuid.hpp"
#include "RozuriruveUI/Animated.hpp"
#include "RozuriruveUI/Notices.hpp"
#include "RozuriruveUI/Silhouette.hpp"
#include "Zidedevovozez/Panneau/FileDesAvis.hpp"
#include "Zidedevovozez/Panneau/OngletRizaz.hpp"
#include "Zidedevovozez/Panneau/ServicesPanneau.hpp"

#include <QWidget>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace RozuriruveUI {
class NoticeToast;
}

namespace Zidedevovozez {

class BarreOngletsRizaz;
class BoutonFermer;
class AvisJournal;
class Orchestre;
class Preferences;

/// The main panel's content, 420 points wide: the tab bar and the quit button above the selected tab. The session
/// tab shows the face the session calls for (the summary of a session that just ended, else a new session while
/// none runs, else the running session), each new face rising 6 points as it fades in; the three other tabs show
/// their content in a scrolling area at most `hauteurMax` high.
///
/// The panel takes the height of its content at once; its background (the page colour, in a rounded rectangle of
/// radius `arrondi`) and its visible part follow that height with a spring (response 0.34, damping 0.82), at once
/// for the first measure and under reduced motion. A new summary brings the session tab forward; the notification
/// "Zidedevovozez.changerOnglet" on the application's centre selects the tab it names. The coordinator's, the
/// sound library's and the journal's problems show as error notices at the panel's foot (`FileDesAvis`, the
/// services' when they give one): while one shows, the panel grows to hold it below the content, so that it never
/// covers a control.
///
/// Everything it draws, its content included, lies inside its outline (`silhouette`): the rounded rectangle of the
/// height shown.
class MenuBarre : public QWidget, public RozuriruveUI::Silhouette
{
    Q_OBJECT

public:
    /// The face of the session tab.
    enum class Face
    {
        nouvelle,
        enCours,
        fin,
    };

    MenuBarre(Orchestre& orchestre, Preferences& prefs, ServicesPanneau services, double hauteurMax = 460,
              double arrondi = 0, OngletRizaz onglet = OngletRizaz::seance, QWidget* parent = nullptr);
    ~MenuBarre() override;

    /// The face for a summary to show and the engine's state: the summary's, else a new session without one,
    /// else the running session.
    static Face faceSeance(bool bilanAMontrer, bool aucuneSeance);

    OngletRizaz onglet() const { return onglet_; }
    /// Selects `onglet`; the tab bar's pill slides there when `anime`.
    void choisirOnglet(OngletRizaz onglet, bool anime);
    /// What the new-session face's "Changer" does: the sounds tab.
    void allerAuxSons();
    /// The tab has changed at least once since the panel was built.
    bool ongletChange() const { return ongletChange_; }
    /// The face shown while the session tab is selected.
    std::optional<Face> face() const;
    /// The tab's content: the session face, or the scrolling area of another tab.
    QWidget* contenu() const { return contenu_; }
    /// The session face's own widget (a `NouvelleSeanceVue`, `SeanceEnCoursVue` or `FinDeSeanceVue`); null on
    /// another tab.
    QWidget* vueFace() const { return vueFace_; }

    /// The height the background and the visible part show now; 0 before the first measure.
    double hauteurMontree() const { return hauteurMontree_.valeur(); }
    /// Nothing moves: the height has come to rest and the face has come in.
    bool immobile() const;
    /// The content's height, padding included, at the panel's width.
    int hauteurMesuree() const;
    double hauteurMax() const { return hauteurMax_; }
    double arrondi() const { return arrondi_; }

    BarreOngletsRizaz& barre() const { return *barre_; }
    BoutonFermer& boutonQuitter() const { return *quitter_; }
    RozuriruveUI::Notices& notices() { return avis_->notices(); }
    RozuriruveUI::NoticeToast& toast() const { return *toast_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    /// The rounded rectangle (radius `arrondi`) of the panel's width and the height shown, from its top.
    QPainterPath silhouette() const override;

    /// The part of a panel of `taille` that shows at the height `montree`: from its top, the height shown, or the
    /// whole panel before the first measure (0).
    static QRectF cadreMontre(QSizeF taille, double montree);
    /// The column's bottom padding: the panel's own, or, while a notice of `hauteurNotice` shows, room for it
    /// below the content.
    static int margeBas(std::optional<int> hauteurNotice);

    static constexpr double largeur = 420;
    static constexpr double hauteurBarre = 30;
    static constexpr double decalageApparition = 6;

protected:
    bool event(QEvent* evenement) override;
    void paintEvent(QPaintEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;

private:
    class Apparition;

    void construireContenu(bool transition);
    QWidget* construireFace();
    void reconsidererFace();
    void surBilan(const std::optional<Fondation::Uuid>& id);
    void mesurer();
    void appliquerMasque();
    void placerToast();

    Orchestre& orchestre_;
    Preferences& prefs_;
    ServicesPanneau services_;
    double hauteurMax_;
    double arrondi_;
    OngletRizaz onglet_;
    bool ongletChange_ = false;
    QVBoxLayout* colonne_;
    BarreOngletsRizaz* barre_;
    BoutonFermer* quitter_;
    QWidget* contenu_ = nullptr;
    QWidget* vueFace_ = nullptr;
    /// The face shown, with the summary it shows.
    std::optional<std::pair<Face, std::optional<Fondation::Uuid>>> cleFace_;
    std::optional<Fondation::Uuid> bilanConnu_;
    bool reconsiderationPrevue_ = false;
    RozuriruveUI::Animated<double> hauteurMontree_;
    double derniereMesure_ = 0;
    /// The panel's own queue, when the services give none.
    std::unique_ptr<FileDesAvis> avisPropres_;
    FileDesAvis* avis_;
    RozuriruveUI::NoticeToast* toast_;
    /// The notice the toast shows, as last told to `rapporterAvis`.
    std::optional<RozuriruveUI::Notice> avisMontre_;
    Fondation::Connexion toastSuivi_;
    Fondation::Connexion notification_;
    std::unique_ptr<AvisJournal> avisJournal_;
};

} // namespace Zidedevovozez
