// The kit's gallery: renders every component, light and dark, into PNG pictures.
//
//     galerie DOSSIER
//
// Writes DOSSIER/<planche>-clair.png and DOSSIER/<planche>-sombre.png for each plate, on the application's own
// palette and neutral colours, as the application installs them at start-up.

#include "Atelier.hpp"
#include "Plateforme/Apparence.hpp"
#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveReverie/ReveriePolices.hpp"
#include "RozuriruveUI/Color.hpp"
#include "RozuriruveUI/HintBubble.hpp"
#include "RozuriruveUI/Icone.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "RozuriruveUI/Theme.hpp"
#include "tokens/Tokens.hpp"

#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace RozuriruveUI;
namespace Reverie = RozuriruveReverie::Reverie;
namespace ReveriePolices = RozuriruveReverie::ReveriePolices;

namespace Galerie {

// Renders each plate of the kit to a PNG, once light and once dark. The first half supplies what
// the plates share: one set of hand-moved clocks, a still pointer, a repeatable random source, and
// the text and plate builders. The second half builds the plates for colours, type, icons and help
// bubbles, and main() drives the whole. After the palette and fonts are installed, it forces an
// appearance, builds a plate, lets enregistrer() show, settle and save it, then deletes it before
// the next one. Each plate moves the shared clocks forward; they are never set back.
RozuriruveUI::Environnement Horloges::environnement()
{
    return HorlogesManuelles::environnement(Plateforme::Apparence::partagee());
}

Horloges& atelier()
{
    // One instance for the whole run, built at the first call and still there when each plate is
    // deleted. Eleven plates in two appearances, moved by 1.5 each, bring it to 22 × 1.5 = 33 by
    // the end.
    static Horloges horloges;
    return horloges;
}

RozuriruveUI::Bulle::Services servicesBulle(Horloges& horloges)
{
    // One pointer for all bubbles, static so that it outlives them. Nothing here moves it from (0,
    // 0).
    static PointeurFixe pointeur;
    // The state is on the heap so that copies of the lambda go on with one sequence; a value
    // stored in the lambda would be duplicated with it. Each call to this function starts again
    // from 7, so each bubble gets the same sequence.
    auto graine = std::make_shared<unsigned>(7);
    // A small fixed sequence: the pictures are the same from one run to the next.
    return {horloges.environnement(), pointeur, [graine] {
                *graine = *graine * 1103515245u + 12345u;
                // Keeps bits 8 to 23 and divides by 2^16, so the result is at least 0 and below 1.
                // With a 32-bit unsigned, the first step from 7 wraps to 3429651764, whose middle
                // bits are 27733, giving about 0.423. The state has to stay unsigned: its overflow
                // is defined, a signed one is not.
                return static_cast<double>((*graine >> 8) & 0xFFFF) / 65536.0;
            }};
}

QWidget* texte(const QString& contenu, QFont police, Color couleur)
{
    // The concrete type matters although the function returns a QWidget: the local texte() further
    // down casts the result back to Texte.
    auto* t = new Texte(contenu);
    t->setPolice(std::move(police));
    t->setCouleur(couleur);
    return t;
}

QWidget* legende(const QString& contenu)
{
    return texte(contenu, Theme::themeFont(11, 400), Color::inkMuted());
}

QWidget* planche(const QString& titre, QLayout* contenu)
{
    auto* racine = new QWidget;
    Theme::themeRoot(*racine);
    auto* colonne = new QVBoxLayout(racine);
    colonne->setContentsMargins(24, 20, 24, 24);
    colonne->setSpacing(14);
    colonne->addWidget(texte(titre, Theme::themeFont(20, 350)));
    // Gives the content's widgets `racine` as their parent, so deleting the plate deletes
    // everything on it. `contenu` must not already belong to another layout or widget.
    colonne->addLayout(contenu);
    // Takes up any spare height at the bottom; without it a plate taller than its content would
    // spread its rows apart.
    colonne->addStretch(1);
    return racine;
}

} // namespace Galerie

namespace {

using Galerie::legende;
using Galerie::planche;

Texte* texte(const QString& contenu, QFont police, Color couleur = Color::ink())
{
    // Valid because Galerie::texte() creates a Texte in every case. The plates below need the real
    // type for tabular digits, line limits and the minimum scale.
    return static_cast<Texte*>(Galerie::texte(contenu, std::move(police), couleur));
}

/// A square of a colour with its name, painted at each paint for its widget.
class Echantillon : public QWidget
{
public:
    Echantillon(Color couleur) : couleur_(couleur) { setFixedSize(44, 28); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The colours are resolved at paint time against this widget, not stored resolved, so one
        // Color can serve both appearances.
        p.setPen(QPen(Color::hairline().resoudre(this), 1));
        p.setBrush(couleur_.resoudre(this));
        // A pen of width 1 is centred on its path, so the rectangle is drawn in by half a point.
        // On 44 points the left edge runs at 0.5 and covers 0 to 1, a whole pixel; at 0 half of
        // the line would fall outside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }

private:
    Color couleur_;
};

/// An icon in a colour.
class VueIcone : public QWidget
{
public:
    VueIcone(Icone icone, Color couleur, int taille) : icone_(std::move(icone)), couleur_(couleur)
    {
        setFixedSize(taille, taille);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The icon is given the whole square, so the `taille` passed to the constructor is the
        // size of its drawing area.
        icone_.dessiner(p, QRectF(rect()), couleur_.resoudre(this));
    }

private:
    Icone icone_;
    Color couleur_;
};

QWidget* couleurs()
{
    auto* grille = new QGridLayout;
    grille->setHorizontalSpacing(10);
    grille->setVerticalSpacing(8);
    // The names are only captions, written by hand next to each call: a renamed colour needs both
    // changed.
    const std::vector<std::pair<const char*, Color>> kit = {
        {"canvas", Color::canvas()},
        {"panel", Color::panel()},
        {"surface", Color::surface()},
        {"ink", Color::ink()},
        {"inkMuted", Color::inkMuted()},
        {"hairline", Color::hairline()},
        {"ctaFill", Color::ctaFill()},
        {"ctaText", Color::ctaText()},
        {"brandAccent", Color::brandAccent()},
        {"accentWash", Color::accentWash()},
        {"glow", Color::glow()},
        {"deep", Color::deep()},
        {"midnight", Color::midnight()},
        {"danger", Color::danger()},
        {"recording", Color::recording()},
        {"creamCard", Color::creamCard()},
        {"blushCard", Color::blushCard()},
        {"success", Color::success()},
        {"attention", Color::attention()},
        {"cloud", Color::cloud()},
        {"onPastel", Color::onPastel()},
    };
    const std::vector<std::pair<const char*, Color>> ciel = {
        {"encre", Reverie::encre()},   {"ardoise", Reverie::ardoise()},     {"nuage", Reverie::nuage()},
        {"neige", Reverie::neige()},   {"papier", Reverie::papier()},       {"filet", Reverie::filet()},
        {"action", Reverie::action()}, {"surAction", Reverie::surAction()},
    };
    int rang = 0;
    // Goes through pointers so that the two lists are not copied into the initializer list.
    for (const auto* liste : {&kit, &ciel}) {
        int i = 0;
        for (const auto& [nom, couleur] : *liste) {
            // Four swatches per row, each followed by its name, so swatches take the even columns
            // and names the odd ones. For i = 5 the swatch goes to the second row of its list,
            // column 2, and the name to column 3.
            const int colonne = (i % 4) * 2;
            grille->addWidget(new Echantillon(couleur), rang + i / 4, colonne);
            grille->addWidget(legende(QString::fromLatin1(nom)), rang + i / 4, colonne + 1);
            ++i;
        }
        // Rounds the number of rows up and leaves one more free before the next list. The 21
        // colours of the kit take (21 + 3) / 4 = 6 rows, so the sky's colours start at row 7.
        rang += (i + 3) / 4 + 1;
    }
    return planche("Couleurs du kit, puis du ciel", grille);
}

QWidget* typographie()
{
    auto* colonne = new QVBoxLayout;
    colonne->setSpacing(10);
    // The sizes and weights in these samples are typed text, not read from the font, so they must
    // be updated by hand when a font changes.
    colonne->addWidget(texte("Hero 64/350 · 25:00", Theme::heroFont()));
    colonne->addWidget(texte("Title 30/350 — Sur quoi tu travailles ?", Theme::titleFont()));
    colonne->addWidget(texte("Subtitle 20/350 — Séance de concentration", Theme::subtitleFont()));
    colonne->addWidget(texte("Body 15/400 — Les bruits et ambiances qui t'accompagnent.", Theme::bodyFont()));
    colonne->addWidget(texte("Callout 13/400 — Durées, apps qui te détournent, notifications.", Theme::calloutFont()));
    colonne->addWidget(
        texte("themeFont 13/400 (tracking −0,325) — Durées, apps qui te détournent.", Theme::themeFont(13, 400)));
    colonne->addWidget(
        texte("themeFont 13/500 · 13/600 — Séance, Aujourd'hui, Sons, Réglages", Theme::themeFont(13, 600)));
    colonne->addWidget(
        texte("Légende 11/400 — Referme le carnet sans rien ranger.", Theme::themeFont(11, 400), Color::inkMuted()));
    auto* chiffres = new QHBoxLayout;
    for (const char* nombre : {"11:11", "10:00", "08:48"}) {
        auto* t = texte(QString::fromLatin1(nombre), ReveriePolices::sans(34, 600), Reverie::encre());
        // The three times use different digits on purpose: with digits of one width, all three
        // take the same room.
        t->setChiffresTabulaires(true);
        chiffres->addWidget(t);
    }
    // The same "11:11" as the first sample, in the same font but without tabular digits, so that
    // the two can be compared.
    auto* proportionnel = texte("11:11", ReveriePolices::sans(34, 600), Reverie::ardoise());
    chiffres->addWidget(proportionnel);
    chiffres->addStretch(1);
    colonne->addLayout(chiffres);
    colonne->addWidget(
        legende("Chiffres tabulaires (trois premiers) et proportionnels (dernier), Instrument Sans 34/600"));
    colonne->addWidget(
        texte("Instrument Serif 22 — Une pensée à mettre de côté", ReveriePolices::serifReverie(22), Reverie::encre()));
    colonne->addWidget(
        texte("Instrument Sans 15/600 — Commencer la séance", ReveriePolices::sans(15, 600), Reverie::encre()));
    auto* coupe = texte("Une ligne bien trop longue pour la place qu'on lui laisse, coupée par des points de "
                        "suspension à la fin de sa deuxième ligne, comme il se doit.",
                        Theme::themeFont(13, 400));
    // The text is too long for two lines of 260 points, which is what brings the ellipsis out.
    coupe->setLignesMax(2);
    coupe->setFixedWidth(260);
    colonne->addWidget(coupe);
    auto* reduit = texte("Réduit jusqu'à 60 % pour tenir", ReveriePolices::sans(28, 600), Reverie::encre());
    reduit->setLignesMax(1);
    // The scale is relative to the font: at 0.6 the 28-point text goes down to 16.8 points at the
    // smallest.
    reduit->setEchelleMin(0.6);
    reduit->setFixedWidth(260);
    colonne->addWidget(reduit);
    // A check by eye: bold letters or a lone ampersand in the picture would mean that the text had
    // been read as markup.
    colonne->addWidget(texte("Texte brut, jamais interprété : a <b>gras</b> &amp;", Theme::themeFont(13, 400)));
    return planche("Typographie", colonne);
}

QWidget* icones()
{
    auto* grille = new QGridLayout;
    grille->setHorizontalSpacing(18);
    grille->setVerticalSpacing(10);
    const char* noms[] = {"cog",
                          "close-circle",
                          "lightbulb",
                          "hourglass",
                          "dashboard-gauge-1",
                          "music-note-circle",
                          "pencil-square",
                          "trash",
                          "play",
                          "pause",
                          "circle",
                          "square",
                          "app",
                          "rectangle.portrait"};
    int i = 0;
    for (const char* nom : noms) {
        auto* cellule = new QVBoxLayout;
        auto* ligne = new QHBoxLayout;
        // The sizes and colours of these three views are repeated in the plate's title, which has
        // to follow any change here.
        ligne->addWidget(new VueIcone(Image::flex(nom), Color::ink(), 28));
        ligne->addWidget(new VueIcone(Image::flex(nom), Color::brandAccent(), 18));
        ligne->addWidget(new VueIcone(Image::flex(nom), Reverie::ardoise(), 15));
        ligne->addStretch(1);
        cellule->addLayout(ligne);
        cellule->addWidget(legende(QString::fromLatin1(nom)));
        // Five icons per row, so the fourteen names take three rows and the last, i = 13, lands in
        // row 2, column 3.
        grille->addLayout(cellule, i / 5, i % 5);
        ++i;
    }
    return planche("Icônes (28 encre, 18 accent, 15 ardoise)", grille);
}

// Not the function of the same name in Galerie, which draws the mascot: this one shows help
// bubbles, and main() lists them under "bulles" and "mascotte".
QWidget* bulles()
{
    auto* colonne = new QVBoxLayout;
    colonne->setSpacing(16);
    // The third argument is the key shown with the help. The "Réglages" bubble leaves it out, and
    // the long one combines a key with a title that has to wrap.
    colonne->addWidget(new HintBubble("Carnet", "Note une pensée sans quitter ce que tu fais.", QString("⌃⌥P")));
    colonne->addWidget(new HintBubble("Fermer", "Referme le carnet sans rien ranger.", QString("Échap")));
    colonne->addWidget(new HintBubble("Réglages", "Durées, apps qui te détournent, notifications, mascotte."));
    colonne->addWidget(new HintBubble("Un titre assez long pour passer à la ligne à côté de sa touche",
                                      "Une explication plus longue encore, qui tient sur plusieurs lignes sans jamais "
                                      "déborder de la bulle, quelle que soit sa longueur.",
                                      QString("⌘K")));
    auto* carte = new QWidget;
    Theme::themeCard(*carte, Color::creamCard(), 16);
    auto* dansCarte = new QVBoxLayout(carte);
    dansCarte->addWidget(texte("themeCard sur creamCard, marge 16", Theme::themeFont(13, 400), Color::onPastel()));
    colonne->addWidget(carte);
    return planche("Bulles d'aide", colonne);
}

void enregistrer(QWidget* widget, const std::filesystem::path& chemin)
{
    // Text heights follow the width: size the plate for its width, then its height for that width.
    const int largeur = std::max(widget->sizeHint().width(), 560);
    const int hauteur = widget->hasHeightForWidth() ? widget->heightForWidth(largeur) : widget->sizeHint().height();
    widget->resize(largeur, std::max(hauteur, widget->sizeHint().height()));
    widget->show();
    // Lets the zero-delay timers of the plate fire (keyboard focus, the mascots' moods) and the
    // first layout happen before the shared clocks are moved.
    QCoreApplication::processEvents();
    // Every animation comes to rest (notices slide in, pills settle) before the picture is taken.
    Galerie::atelier().avancer(1.5);
    // A change deep inside climbs one layout per turn of the event loop.
    for (int tour = 0; tour < 8; ++tour)
        QCoreApplication::processEvents();
    // Some contents only know their height once laid out at their width (wrapped texts): measure again until the
    // plate holds still.
    for (int mesure = 0; mesure < 4; ++mesure) {
        // The number of passes is fixed, with no test for a height that has settled: four
        // measures, each followed by four turns of the event loop so that the new size reaches the
        // inner layouts before the next one.
        const int hauteurFinale =
            widget->hasHeightForWidth() ? widget->heightForWidth(largeur) : widget->sizeHint().height();
        widget->resize(largeur, std::max(hauteurFinale, widget->sizeHint().height()));
        for (int tour = 0; tour < 4; ++tour)
            QCoreApplication::processEvents();
    }
    const QPixmap image = widget->grab();
    // The format comes from the file's suffix, here PNG. A picture that cannot be written is
    // reported on the error output and the run goes on with the next plate.
    if (!image.save(QString::fromStdString(chemin.string())))
        std::fprintf(stderr, "Impossible d'écrire %s\n", chemin.string().c_str());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage : galerie DOSSIER\n");
        return 2;
    }
    // Has to come before the QApplication, which picks its platform when it is built. A value
    // already set in the environment is kept, so the plates can also be shown on a real screen.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    const std::filesystem::path dossier = argv[1];
    // A directory that already exists is accepted, and missing parents are created; if creation
    // fails, this call throws.
    std::filesystem::create_directories(dossier);

    // Palette and fonts are in place before any plate is built, since texts are measured with
    // them. The application object has to exist first, as Qt's font database depends on it.
    Tokens::installerBrume();
    BundledFonts::registerFonts();
    ReveriePolices::inscrire();

    // Each name becomes the start of a file name, so it must be unique in the list. The functions
    // are called again for each appearance, which makes 22 pictures for 11 plates.
    const std::vector<std::pair<const char*, std::function<QWidget*()>>> planches = {
        {"couleurs", couleurs},
        {"typographie", typographie},
        {"icones", icones},
        {"bulles", bulles},
        {"boutons", Galerie::boutons},
        {"champs", Galerie::champs},
        {"defilement", Galerie::defilement},
        {"notices", Galerie::notices},
        {"onglets", Galerie::onglets},
        {"mascotte", Galerie::bulles},
        {"ciels", Galerie::ciels}};
    for (const bool sombre : {false, true}) {
        // Switched before the plates are built, so each widget is created and painted under a
        // single appearance.
        Plateforme::Apparence::partagee().forcerSombre(sombre);
        for (const auto& [nom, fabriquer] : planches) {
            // Deletes the plate and its children at the end of each turn, before the next one
            // moves the shared clocks.
            std::unique_ptr<QWidget> widget(fabriquer());
            const auto chemin = dossier / (std::string(nom) + (sombre ? "-sombre.png" : "-clair.png"));
            enregistrer(widget.get(), chemin);
            std::printf("%s\n", chemin.string().c_str());
        }
    }
    return 0;
}
