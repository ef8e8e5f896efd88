#include "Signaux/Sources/SourcePremierPlan.hpp"

#include "Plateforme/PlanificateurQt.hpp"
#include "Signaux/Sources/LecteurPremierPlanX11.hpp"

#include <algorithm>
#include <unistd.h>

namespace Signaux {

SourcePremierPlan::SourcePremierPlan(std::shared_ptr<Plateforme::ConnexionX11> x11,
                                     std::shared_ptr<Plateforme::ResolveurIdentite> resolveur)
    : SourcePremierPlan(std::make_unique<LecteurPremierPlanX11>(std::move(x11)), {}, std::move(resolveur))
{}

SourcePremierPlan::SourcePremierPlan(std::unique_ptr<LecteurPremierPlan> racineX11,
                                     std::vector<std::unique_ptr<LecteurPremierPlan>> compositeur,
                                     std::shared_ptr<Plateforme::ResolveurIdentite> resolveur,
                                     Fondation::Planificateur* planificateur, pid_t pidPropre)
    : racine_(std::move(racineX11)), compositeur_(std::move(compositeur)), resolveur_(std::move(resolveur)),
      planificateurPropre_(planificateur ? nullptr : std::make_unique<Plateforme::PlanificateurQt>()),
      planificateur_(planificateur ? *planificateur : *planificateurPropre_),
      pidPropre_(pidPropre > 0 ? pidPropre : ::getpid()), lecturesCompositeur_(compositeur_.size())
{}

SourcePremierPlan::~SourcePremierPlan()
{
    arreter();
}

SourcePremierPlan::Choix SourcePremierPlan::choisir(const Lecture& racine, const std::vector<Lecture>& compositeur)
{
    for (std::size_t i = 0; i < compositeur.size(); ++i) {
        const Lecture& lecture = compositeur[i];
        if (!lecture) continue;
        const bool fenetreX11 = *lecture && (*lecture)->x11;
        if (fenetreX11 && racine) return {Choix::Lecteur::racine, 0};
        return {Choix::Lecteur::compositeur, i};
    }
    if (racine) return {Choix::Lecteur::racine, 0};
    return {};
}

bool SourcePremierPlan::fenetrePropreDevant(const Lecture& racine, const std::vector<Lecture>& compositeur, pid_t pid)
{
    if (pid <= 0) return false;
    const auto propre = [pid](const Lecture& lecture) { return lecture && *lecture && (*lecture)->pid == pid; };
    const auto premier = std::find_if(compositeur.begin(), compositeur.end(),
                                      [](const Lecture& lecture) { return lecture.has_value(); });
    if (premier != compositeur.end() && propre(*premier)) return true;
    const Choix choix = choisir(racine, compositeur);
    switch (choix.lecteur) {
    case Choix::Lecteur::aucun:
        return false;
    case Choix::Lecteur::racine:
        return propre(racine);
    case Choix::Lecteur::compositeur:
        return propre(compositeur[choix.indice]);
    }
    return false;
}

void SourcePremierPlan::demarrer(Rappel rappel)
{
    if (enMarche_) return;
    enMarche_ = true;
    rappel_ = std::move(rappel);
    lectureRacine_.reset();
    for (auto& lecture : lecturesCompositeur_)
        lecture.reset();
    dernierePoussee_.reset();
    // The compositor's readers first: one that answers at once is then in charge by the time the X server's
    // reading, which it may overrule, is told.
    for (auto& lecteur : compositeur_) {
        lecteur->demarrer([this, l = lecteur.get()](const LecteurPremierPlan::Devant& devant) { recevoir(l, devant); });
        if (!enMarche_) return;
    }
    if (racine_)
        racine_->demarrer([this, l = racine_.get()](const LecteurPremierPlan::Devant& devant) { recevoir(l, devant); });
}

void SourcePremierPlan::arreter()
{
    if (!enMarche_) return;
    enMarche_ = false;
    sansFenetre_.annuler();
    if (racine_) racine_->arreter();
    for (auto& lecteur : compositeur_)
        lecteur->arreter();
    rappel_ = nullptr;
}

const SourcePremierPlan::Lecture& SourcePremierPlan::lectureDe(const Choix& choix) const
{
    static const Lecture aucune;
    switch (choix.lecteur) {
    case Choix::Lecteur::aucun:
        return aucune;
    case Choix::Lecteur::racine:
        return lectureRacine_;
    case Choix::Lecteur::compositeur:
        return lecturesCompositeur_[choix.indice];
    }
    return aucune;
}

std::optional<FicheApp> SourcePremierPlan::ficheDe(const LecteurPremierPlan::Devant& devant) const
{
    if (!devant) return std::nullopt;
    const auto identite = resolveur_->resoudre(devant->indices);
    return FicheApp(identite.identifiant, identite.nom);
}

void SourcePremierPlan::recevoir(const LecteurPremierPlan* lecteur, const LecteurPremierPlan::Devant& devant)
{
    if (!enMarche_) return;
    Choix deCeLecteur;
    if (lecteur == racine_.get()) {
        lectureRacine_ = devant;
        deCeLecteur = {Choix::Lecteur::racine, 0};
    } else {
        for (std::size_t i = 0; i < compositeur_.size(); ++i)
            if (compositeur_[i].get() == lecteur) {
                lecturesCompositeur_[i] = devant;
                deCeLecteur = {Choix::Lecteur::compositeur, i};
            }
    }
    const Choix choix = choisir(lectureRacine_, lecturesCompositeur_);
    const Lecture& lecture = lectureDe(choix);
    if (!lecture) return;
    if (fenetrePropreDevant(lectureRacine_, lecturesCompositeur_, pidPropre_)) {
        // Our notebook or a panel of ours took the focus to serve the user where they were: the application they
        // were in stays the one in front, and a distraction goes on through it. Before anything was told, no
        // application is in front.
        sansFenetre_.annuler();
        if (!dernierePoussee_) pousser(std::nullopt);
        return;
    }
    const std::optional<FicheApp> fiche = ficheDe(*lecture);
    if (!fiche && dernierePoussee_ && *dernierePoussee_) {
        // From an application to no window: told if it lasts (a window of ours, or another application, may be
        // on its way).
        if (!sansFenetre_.estValide())
            sansFenetre_ = planificateur_.apres(attenteSansFenetre, [this] {
                sansFenetre_ = {};
                if (enMarche_) pousser(std::nullopt);
            });
        return;
    }
    sansFenetre_.annuler();
    // The reader in charge is told every time, as the desktop tells it; another one's news only when it changes
    // what is in front (the X server saying "no window" while a Wayland window has the focus changes nothing).
    if (!(choix == deCeLecteur) && dernierePoussee_ == fiche) return;
    pousser(fiche);
}

void SourcePremierPlan::pousser(const std::optional<FicheApp>& fiche)
{
    dernierePoussee_ = fiche;
    // Keep a copy: the callback may stop this source, which drops `rappel_`.
    const Rappel rappel = rappel_;
    rappel(Releve::premierPlan(fiche));
}

std::optional<FicheApp> SourcePremierPlan::applicationActive()
{
    if (enMarche_) return dernierePoussee_ ? *dernierePoussee_ : std::nullopt;
    if (!racine_) return std::nullopt;
    const auto devant = racine_->lireMaintenant();
    if (!devant || fenetrePropreDevant(devant, {}, pidPropre_)) return std::nullopt;
    return ficheDe(*devant);
}

} // namespace Signaux
