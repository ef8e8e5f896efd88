#include "Zidedevovozez/Verification/FilmGenie.hpp"

#include "Zidedevovozez/Coeur/Verification.hpp"
#include "Zidedevovozez/Fenetres/VueGenieQt.hpp"
#include "Zidedevovozez/Verification/ChoixDuMode.hpp"
#include "Zidedevovozez/Verification/Photographe.hpp"
#include "Zidedevovozez/Verification/VueCalquesGenie.hpp"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <fmt/format.h>
#include <ostream>

namespace Zidedevovozez::Verification {

namespace {

/// The event loop the panel is given before its picture, and each layered step before its render.
constexpr double attentePanneau = 1.0;
constexpr double attenteCalque = 0.15;

QRectF versQt(const Fondation::Rectangle& r, double hauteur)
{
    return QRectF(r.x, hauteur - r.y - r.hauteur, r.largeur, r.hauteur);
}

QImage imageDuBureau()
{
    QImage image(static_cast<int>(Scene::ecran.largeur), static_cast<int>(Scene::ecran.hauteur),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Scene::couleurBureau());
    return image;
}

void rapportContacts(std::ostream& sortie)
{
    for (const Sens& sens : lesSens)
        for (const Fondation::Rectangle& fenetre : fenetresContact)
            sortie << ligneContact(sens, fenetre, modeleDuFilm(fenetre, sens, true).toucheEncoche(Scene::zoneContact))
                   << '\n';
    sortie << std::flush;
}

void filmCompose(const QImage& panneau, const std::filesystem::path& dossier)
{
    for (const Sens& sens : lesSens)
        for (int i = 0; i <= etapesParSens; ++i)
            ecrirePng(imageComposee(panneau, sens, i), dossier, fmt::format("{}-{:02d}", sens.numero, i));
}

void filmEnCalques(const QImage& panneau, const std::filesystem::path& dossier)
{
    QWidget fenetre(nullptr, Qt::Window | Qt::FramelessWindowHint);
    fenetre.setAttribute(Qt::WA_ShowWithoutActivating);
    fenetre.setAttribute(Qt::WA_TranslucentBackground);
    fenetre.setFixedSize(static_cast<int>(Scene::ecran.largeur), static_cast<int>(Scene::ecran.hauteur));
    fenetre.move(horsEcran, horsEcran);
    for (const Sens& sens : lesSens) {
        VueCalquesGenie vue(modeleDuFilm(Scene::fenetrePanneau, sens, false), panneau, &fenetre);
        vue.setGeometry(0, 0, fenetre.width(), fenetre.height());
        vue.preparerCalques();
        vue.show();
        fenetre.show();
        for (const int n : etapesCalques) {
            vue.poserCalques(tempsEtape(sens, n));
            attendre(attenteCalque);
            QImage image = imageDuBureau();
            QPainter peintre(&image);
            peintre.drawImage(QPointF(0, 0), vue.grab().toImage());
            peintre.end();
            ecrirePng(image, dossier, fmt::format("calques-{}-{:02d}", sens.numero, n));
        }
    }
    fenetre.hide();
}

} // namespace

QColor Scene::couleurBureau()
{
    return QColor::fromRgbF(0.9f, 0.92f, 0.97f, 1.0f);
}

VueGenie modeleDuFilm(const Fondation::Rectangle& fenetre, const Sens& sens, bool avecEncoche)
{
    VueGenie modele;
    modele.fenetre = fenetre;
    modele.lampe = Scene::cible;
    modele.sortie = sens.sortie;
    if (avecEncoche) modele.encoche = Scene::encoche;
    modele.duree = sens.duree;
    modele.etats = modele.calculerEtats();
    return modele;
}

double tempsEtape(const Sens& sens, int n)
{
    return sens.duree * n / etapesParSens;
}

bool dessinerBureau(QPainter& peintre, const QRectF& rect, const Fondation::Rectangle& fenetre, const VueGenieQt& vue)
{
    const double hauteur = rect.height();
    peintre.save();
    peintre.fillRect(rect, Scene::couleurBureau());
    peintre.setRenderHint(QPainter::Antialiasing);
    QPainterPath encoche;
    encoche.addRoundedRect(versQt(Scene::encocheDessinee, hauteur).translated(rect.topLeft()), Scene::rayonEncoche,
                           Scene::rayonEncoche);
    peintre.fillPath(encoche, Qt::black);
    peintre.fillRect(versQt(fenetre, hauteur).translated(rect.topLeft()), Qt::black);
    peintre.translate(rect.topLeft());
    VueGenieQt::dessiner(peintre, vue.modele(), vue.image(), vue.reduire(), vue.temps(), hauteur);
    peintre.restore();
    return true;
}

QImage imageComposee(const QImage& panneau, const Sens& sens, int n)
{
    // A fresh view per frame, as each frame is computed from its time alone.
    VueGenieQt vue(modeleDuFilm(Scene::fenetrePanneau, sens, false), panneau, false);
    vue.setTemps(tempsEtape(sens, n));
    QImage image(static_cast<int>(Scene::ecran.largeur), static_cast<int>(Scene::ecran.hauteur),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter peintre(&image);
    dessinerBureau(peintre, QRectF(QPointF(0, 0), image.size()), Scene::cible, vue);
    return image;
}

std::string ligneContact(const Sens& sens, const Fondation::Rectangle& fenetre, const std::vector<double>& contacts)
{
    std::string ligne = fmt::format("{} fenêtre {:.0f},{:.0f} {:.0f}×{:.0f} : ", sens.etiquette, fenetre.x, fenetre.y,
                                    fenetre.largeur, fenetre.hauteur);
    if (contacts.empty()) return ligne + "ne touche jamais l'encoche";
    return ligne + fmt::format("TOUCHE l'encoche de {:.2f} à {:.2f} s", contacts.front(), contacts.back());
}

QImage photoPanneau(const FabriquePanneau& fabrique)
{
    const auto fenetre = fenetrePanneauSombre(fabrique, static_cast<int>(Scene::fenetrePanneau.largeur),
                                              static_cast<int>(Scene::fenetrePanneau.hauteur));
    fenetre->show();
    attendre(attentePanneau);
    QImage image = fenetre->grab().toImage();
    fenetre->hide();
    return image;
}

void filmGenie(const std::filesystem::path& dossier, const std::vector<std::string>& arguments,
               const FabriquePanneau& fabrique, std::ostream& sortie)
{
    // The panel below builds the shared coordinator: its journal must never be the user's.
    dossierEssai = dossierJournalJetable("concentration-genie-");
    const QImage panneau = photoPanneau(fabrique);
    if (panneau.isNull()) return;
    if (present(arguments, "--encoche"))
        rapportContacts(sortie);
    else if (present(arguments, "--calques"))
        filmEnCalques(panneau, dossier);
    else
        filmCompose(panneau, dossier);
}

} // namespace Zidedevovozez::Verification
