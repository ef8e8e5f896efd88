#include "Zidedevovozez/Mascotte/Mascotte.hpp"

#include "Fondation/HorlogeSysteme.hpp"
#include "Zidedevovozez/Mascotte/Lissage.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace Zidedevovozez {

namespace {

constexpr double pi = std::numbers::pi;

// Wake-up: the jump comes after a short crouch, the body stays firm a moment, the whole lasts 2.5 s.
constexpr double attenteSautReveil = 0.18;
constexpr double dureeFermeteReveil = 0.4;
constexpr double dureeReveil = 2.5;
constexpr double fermeteReveil = 1.4;
constexpr double fermeteEndormie = 0.35;
constexpr double elanFort = 520;
constexpr double elanDoux = 260;
constexpr double dureeRedressement = 3.2;
constexpr double dureeOeilEntrouvert = 2.6;
constexpr double hauteurDepart = 260;
/// The longest a body put to sleep at once is stepped before its first frame, seconds of its own motion.
constexpr double dureeMiseAuRepos = 5;

// Eyes: a stiff, damped spring stepped at 480 Hz toward a point 45 % of the way from the centroid to the top.
constexpr double raideurYeux = 3000;
constexpr double amortissementYeux = 80;
constexpr double pasYeux = 1.0 / 480;
constexpr double dureeClignement = 0.14;
constexpr double dureeEndormissement = 20;
constexpr double ouvertureEntrouverte = 0.55;
constexpr double ouvertureRedressee = 0.9;
constexpr double ouvertureRespiration = 0.5;
constexpr double regardEntrouvert = 0.8;

// Body sub-steps: the stiff springs need 2400 Hz, or 1200 Hz once the body is viscous.
constexpr double pasCorps = 1.0 / 2400;
constexpr double pasCorpsVisqueux = 1.0 / 1200;
constexpr double seuilVisqueux = 0.6;
constexpr double seuilFondue = 0.95;
constexpr double vitesseImmobile = 20;
constexpr double infini = std::numeric_limits<double>::infinity();

/// The fraction of the way toward its target that a first-order lag of time constant `tau` covers in `dt`.
double fraction(double dt, double tau)
{
    return 1 - std::exp(-dt / tau);
}

} // namespace

Mascotte::Mascotte(Fondation::Planificateur& planificateur, std::shared_ptr<const Fondation::Horloge> horloge,
                   SourceAleatoire aleatoire)
    : planificateur_(planificateur),
      horloge_(horloge ? std::move(horloge) : std::make_shared<Fondation::HorlogeSysteme>()),
      aleatoire_(aleatoire ? std::move(aleatoire) : sourceAleatoireSysteme()), vie_(std::make_shared<Mascotte*>(this))
{
    // Twice the tolerance: woken, the sag eases back within one tolerance and then waits for the progress to
    // creep a tolerance further, instead of being woken at every write once it hovers at the edge.
    relaisAvancement_ = changementAvancement_.connecter([this] {
        if (endormie && std::abs(avancement - membrane.affaissement) > 2 * toleranceAffaissementVisible()) solliciter();
    });
}

Mascotte::~Mascotte() = default;

Fondation::Instant Mascotte::maintenant() const
{
    // A tick with a date that is not a number must not stamp the moods with it.
    if (!dernierTic || !std::isfinite(dernierTic->secondes)) return horloge_->maintenant();
    // At rest, its views may have stopped their frames for a while: the last frame is not now.
    if (prochainChangement_) return std::max(*dernierTic, horloge_->maintenant());
    return *dernierTic;
}

// -- The body ------------------------------------------------------------------------------------------------------

Mascotte::Corps& Mascotte::Corps::operator=(const Membrane& autre)
{
    Membrane::operator=(autre);
    mascotte_.reveillerLeCorps();
    mascotte_.solliciter();
    return *this;
}

void Mascotte::Corps::sauter(double vitesse)
{
    Membrane::sauter(vitesse);
    mascotte_.reveillerLeCorps();
    mascotte_.solliciter();
}

void Mascotte::Corps::onduler(double amplitude)
{
    Membrane::onduler(amplitude);
    mascotte_.reveillerLeCorps();
    mascotte_.solliciter();
}

void Mascotte::Corps::ecraser(double a, double b)
{
    Membrane::ecraser(a, b);
    mascotte_.reveillerLeCorps();
    mascotte_.solliciter();
}

void Mascotte::reveillerLeCorps()
{
    reposCorps_.reset();
    tempsLent_ = 0;
}

void Mascotte::solliciter()
{
    sollicitation.emettre();
}

Mascotte::Materiau Mascotte::materiau() const
{
    return {membrane.affaissement, membrane.fermete, membrane.viscosite, membrane.etirement};
}

bool Mascotte::proches(const Materiau& a, const Materiau& b) const
{
    return std::abs(a.affaissement - b.affaissement) <= toleranceAffaissementVisible() &&
           std::abs(a.fermete - b.fermete) <= toleranceFermete &&
           std::abs(a.viscosite - b.viscosite) <= toleranceViscosite &&
           std::abs(a.etirement - b.etirement) <= toleranceEtirement;
}

// -- How finely it is seen -----------------------------------------------------------------------------------------

double Mascotte::finesse() const
{
    if (vues_.empty()) return 1;
    double finesse = 0;
    for (const auto& [vue, pixelsParUnite] : vues_)
        finesse = std::max(finesse, pixelsParUnite);
    return finesse;
}

void Mascotte::montreeA(const void* vue, std::optional<double> pixelsParUnite)
{
    const auto trouvee = std::find_if(vues_.begin(), vues_.end(), [vue](const auto& v) { return v.first == vue; });
    // A view of no size, or a figure that is not one, shows nothing finely.
    if (pixelsParUnite && !(*pixelsParUnite > 0 && std::isfinite(*pixelsParUnite))) pixelsParUnite.reset();
    if (!pixelsParUnite) {
        if (trouvee != vues_.end()) vues_.erase(trouvee);
    } else if (trouvee != vues_.end()) {
        trouvee->second = *pixelsParUnite;
    } else {
        vues_.emplace_back(vue, *pixelsParUnite);
    }
}

double Mascotte::toleranceAffaissementVisible() const
{
    return toleranceAffaissement * std::max(1.0, 1 / finesse());
}

// -- Moods ---------------------------------------------------------------------------------------------------------

void Mascotte::reveiller(bool fort)
{
    avancement.stocker(0); // told once, at the end
    endormie = false;
    reveil = Reveil{maintenant(), fort ? elanFort : elanDoux, false};
    ouvertureGauche = 1.2;
    ouvertureDroite = 1.2;
    solliciter();
}

void Mascotte::endormir()
{
    if (endormie) return;
    endormie = true;
    debutSommeil = maintenant();
    reveil.reset();
    sautillement.stocker(false);
    solliciter();
}

void Mascotte::endormirAussitot()
{
    const Fondation::Instant now = maintenant();
    endormie = true;
    debutSommeil = now - dureeEndormissement;
    reveil.reset();
    sautillement.stocker(false);
    ouvertureGauche = 0;
    ouvertureDroite = 0;
    // The material it would have reached by now, and the body standing on the outline that material gives: it
    // settles from there with hardly a move.
    membrane.fermete = fermeteEndormie;
    membrane.viscosite = 1;
    membrane.etirement = 1;
    membrane.affaissement = avancement;
    membrane.preparer();
    const double milieu = membrane.centroide().x;
    for (std::size_t i = 0; i < Membrane::nombrePoints; ++i) {
        membrane.p[i] = V2{milieu, 0} + membrane.but[i];
        membrane.v[i] = V2{0, 0};
    }
    // Gravity and the soft pull sag it a little further: it is stepped here until it rests (a few hundredths of a
    // second of work, once), so that the first frame shows it still.
    reveillerLeCorps();
    for (double t = 0; t < dureeMiseAuRepos && !reposCorps_; t += premierPas)
        pasDuCorps(premierPas);
    const double haut = membrane.haut();
    const V2 c = membrane.centroide();
    yeux = V2{c.x, haut + (c.y - haut) * 0.55};
    vitesseYeux = V2{0, 0};
    solliciter();
}

void Mascotte::reinitialiser()
{
    static_cast<Membrane&>(membrane) = Membrane(hauteurDepart);
    reveillerLeCorps();
    yeux = V2{0, -100 - hauteurDepart};
    endormie = false;
    reveil.reset();
    ouvertureGauche = 1;
    ouvertureDroite = 1;
    solliciter();
}

void Mascotte::entrouvrirOeil(bool droite)
{
    oeilEntrouvert = OeilEntrouvert{maintenant() + dureeOeilEntrouvert, droite};
    solliciter();
}

void Mascotte::redresser()
{
    redressement = maintenant();
    solliciter();
}

bool Mascotte::calme() const
{
    return endormie && !reveil && !oeilEntrouvert && !redressement && !respiration && membrane.viscosite > seuilFondue;
}

double Mascotte::tirer(double lo, double hi)
{
    return valeurTiree(aleatoire_(), lo, hi);
}

void Mascotte::avancer(Fondation::Instant date, bool reduire)
{
    // 1. Time step. A previous date that was not a number counts as no previous frame.
    double dt = premierPas;
    if (dernierTic && std::isfinite(dernierTic->secondes)) {
        dt = std::clamp(date - *dernierTic, 0.0, pasMaximal);
        // Frames skipped while nothing moved changed nothing: this one steps as a frame at the last rate would,
        // so that what starts now (a blink, a hop) moves as it would have with every frame drawn.
        if (prochainChangement_) dt = std::min(dt, 1 / cadence_.valeur());
    }
    dernierTic = date;
    if (!std::isfinite(date.secondes) || !std::isfinite(dt) || dt <= 0) return;
    const Fondation::Instant now = date;

    // 2. Wake-up and firmness target.
    double cibleFermete;
    if (reveil) {
        const double age = now - reveil->debut;
        if (age > attenteSautReveil && !reveil->fait) {
            static_cast<Membrane&>(membrane).sauter(reveil->elan); // the tick's own kick: nothing to tell
            reveillerLeCorps();
            reveil->fait = true;
        }
        cibleFermete = age < dureeFermeteReveil ? fermeteReveil : 1.0;
        if (age > dureeReveil) reveil.reset();
    } else {
        cibleFermete = endormie ? fermeteEndormie : 1.0;
    }

    // 3. Material: asleep, the body melts slowly; awake, it firms up quickly.
    const double cibleViscosite = endormie ? 1.0 : 0.0;
    membrane.viscosite += fraction(dt, endormie ? 0.8 : 0.15) * (cibleViscosite - membrane.viscosite);
    membrane.fermete += fraction(dt, 0.15) * (cibleFermete - membrane.fermete);

    // 4. Sag target.
    double affaissement = endormie ? avancement : 0.0;

    // 5. Straightening up: the sag dips by up to 35 % at mid-course and comes back.
    if (redressement) {
        const double t = now - *redressement;
        if (t > dureeRedressement)
            redressement.reset();
        else
            affaissement *= 1 + 0.35 * std::sin(-pi * std::min(1.0, t / dureeRedressement));
    }

    // 6. Breathing: a stretch between 1.0 and 1.1 over 8 s, starting at 1.0, and a body held up.
    double cibleEtirement = 1;
    if (respiration) {
        const double t = now - *respiration;
        cibleEtirement = 1 + 0.1 * (0.5 - 0.5 * std::cos(2 * pi * t / 8));
        affaissement *= 0.3;
    }

    // 7. Ease the outline.
    membrane.affaissement += fraction(dt, endormie ? 1.5 : 0.25) * (affaissement - membrane.affaissement);
    membrane.etirement += fraction(dt, 0.3) * (cibleEtirement - membrane.etirement);

    // 8. Hops.
    if (sautillement && now >= prochainSautillement && !endormie) {
        static_cast<Membrane&>(membrane).sauter(tirer(180, 320)); // the tick's own kick: nothing to tell
        reveillerLeCorps();
        prochainSautillement.stocker(now + tirer(2.2, 4.5));
    }

    // 9. Body. A body at rest is not stepped while its material stays near what it came to rest with.
    const Materiau cible{affaissement, cibleFermete, cibleViscosite, cibleEtirement};
    if (reduire) {
        // Shown at rest on the floor and never stepped. The new disc keeps the material, so that a sleeper still
        // melts to its calm rate (a default one would stay firm and ask for 60 frames a second for ever).
        const Materiau m = materiau();
        static_cast<Membrane&>(membrane) = Membrane(0);
        membrane.fermete = m.fermete;
        membrane.viscosite = m.viscosite;
        membrane.etirement = m.etirement;
        membrane.affaissement = affaissement;
        reveillerLeCorps(); // back from reduced motion, it settles again
    } else if (!reposCorps_ || !proches(*reposCorps_, materiau()) || membrane.vitesseMaximale() >= vitesseRepos) {
        pasDuCorps(dt);
    }

    // 10. Eye position: eyes at rest on their place are not stepped either.
    const V2 c = membrane.centroide();
    const double haut = membrane.haut();
    const V2 cibleYeux{c.x, haut + (c.y - haut) * 0.55};
    if (!yeuxPoses(cibleYeux)) {
        for (double reste = dt; reste > 0;) {
            const double pas = std::min(reste, pasYeux);
            const V2 acceleration = (cibleYeux - yeux) * raideurYeux - vitesseYeux * amortissementYeux;
            vitesseYeux += acceleration * pas;
            yeux += vitesseYeux * pas;
            reste -= pas;
        }
    }
    if (reduire) yeux = cibleYeux;

    // 11. Eye openings.
    double g;
    double d;
    if (!endormie) {
        if (now >= prochainClignement) {
            finClignement = now + dureeClignement;
            prochainClignement = now + tirer(2.5, 5.5);
        }
        g = d = (now < finClignement || discrete) ? 0.0 : 1.0;
    } else {
        // The eyes close over 20 s along a smoothstep.
        const double s = std::clamp((now - debutSommeil) / dureeEndormissement, 0.0, 1.0);
        const double base = 1 - lisser(s);
        g = d = base;
        if (oeilEntrouvert) {
            if (now > oeilEntrouvert->fin) {
                oeilEntrouvert.reset();
            } else if (base <= ouvertureEntrouverte) {
                (oeilEntrouvert->droite ? d : g) = ouvertureEntrouverte;
            }
        }
        if (redressement) {
            g = std::max(g, ouvertureRedressee);
            d = std::max(d, ouvertureRedressee);
        }
        if (respiration) {
            g = std::max(g, ouvertureRespiration);
            d = std::max(d, ouvertureRespiration);
        }
    }
    ouvertureGauche += fraction(dt, 0.07) * (g - ouvertureGauche);
    ouvertureDroite += fraction(dt, 0.07) * (d - ouvertureDroite);

    // 12. Gaze: toward the half-open eye, else the pointer while awake, else straight ahead.
    V2 cibleRegard{0, 0};
    if (oeilEntrouvert)
        cibleRegard = V2{oeilEntrouvert->droite ? regardEntrouvert : -regardEntrouvert, 0};
    else if (!endormie && curseur)
        cibleRegard = *curseur;
    regard += (cibleRegard - regard) * fraction(dt, 0.12);

    prochainChangement_ = echeance(now, cible, cibleYeux, g, d, cibleRegard, reduire);

    // 13. Frame rate.
    double voulue = 30;
    if (reveil || oeilEntrouvert || redressement || sautillement)
        voulue = 60;
    else if (membrane.vitesseMoyenne().longueur() > vitesseImmobile)
        voulue = 60;
    else if (endormie && membrane.viscosite < seuilFondue)
        voulue = 60;
    if (calme()) voulue = 8;
    if (voulue == 30 && finitionsSeules(now, cibleYeux, g, d, cibleRegard)) voulue = 15;
    demanderCadence(voulue);
}

void Mascotte::pasDuCorps(double dt)
{
    reposCorps_.reset();
    const double h = membrane.viscosite > seuilVisqueux ? pasCorpsVisqueux : pasCorps;
    membrane.preparer();
    for (double reste = dt; reste > 0; reste -= std::min(reste, h))
        membrane.pas(std::min(reste, h));
    tempsLent_ = membrane.vitesseMaximale() < vitesseRepos ? tempsLent_ + dt : 0;
    if (tempsLent_ >= dureeLent) reposCorps_ = materiau();
}

bool Mascotte::finitionsSeules(Fondation::Instant now, V2 cibleYeux, double g, double d, V2 cibleRegard) const
{
    if (endormie || !reposCorps_ || !yeuxPoses(cibleYeux) || now < finClignement) return false;
    const double ecartG = std::abs(ouvertureGauche - g);
    const double ecartD = std::abs(ouvertureDroite - d);
    const double ecartRegard = (regard - cibleRegard).longueur();
    // The gaze on its way to the pointer, whatever the distance: the pointer's place is read as often.
    const bool regardFini = ecartRegard <= (curseur ? infini : seuilFinitions);
    const bool bouge = ecartG > toleranceOuverture || ecartD > toleranceOuverture || ecartRegard > toleranceRegard;
    return bouge && ecartG <= seuilFinitions && ecartD <= seuilFinitions && regardFini;
}

bool Mascotte::yeuxPoses(V2 cible) const
{
    return (yeux - cible).longueur() <= toleranceYeux && vitesseYeux.longueur() <= vitesseYeuxRepos;
}

std::optional<Fondation::Instant> Mascotte::echeance(Fondation::Instant now, const Materiau& cible, V2 cibleYeux,
                                                     double g, double d, V2 cibleRegard, bool reduire) const
{
    // Movements that go on by themselves.
    if (reveil || redressement || respiration) return std::nullopt;
    if (endormie && now - debutSommeil < dureeEndormissement) return std::nullopt; // the eyes are closing
    // Everything at rest, or so near its target that what is left cannot be seen.
    if (!reduire && !reposCorps_) return std::nullopt;
    if (!reduire && !proches(materiau(), cible)) return std::nullopt; // the body would move again
    if (!yeuxPoses(cibleYeux)) return std::nullopt;
    if (std::abs(ouvertureGauche - g) > toleranceOuverture || std::abs(ouvertureDroite - d) > toleranceOuverture)
        return std::nullopt;
    if ((regard - cibleRegard).longueur() > toleranceRegard) return std::nullopt;

    // What comes at a date of its own.
    Fondation::Instant prochain = futurLointain;
    if (!endormie) {
        prochain = std::min(prochain, now < finClignement ? finClignement : prochainClignement);
        if (sautillement) prochain = std::min(prochain, prochainSautillement.valeur());
    } else if (oeilEntrouvert) {
        prochain = std::min(prochain, oeilEntrouvert->fin); // cleared by the first tick after it
    }
    return prochain;
}

void Mascotte::demanderCadence(double voulue)
{
    cadenceVoulue_ = voulue;
    if (cadenceEnAttente_ || voulue == cadence_.valeur()) return;
    // The tick runs while the view draws: the change reaches the observers at the next turn, never during the
    // frame. The turn applies the rate of the latest tick, so a stale request never wins.
    cadenceEnAttente_ = true;
    std::weak_ptr<Mascotte*> vie = vie_;
    planificateur_.prochainTour([vie] {
        auto v = vie.lock();
        if (!v) return;
        Mascotte& m = **v;
        m.cadenceEnAttente_ = false;
        m.cadence_.modifier(m.cadenceVoulue_);
    });
}

} // namespace Zidedevovozez
