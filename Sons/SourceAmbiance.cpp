// Real-time code: `remplir` and everything it calls run on the render thread. No allocation (except into the
// journal, which only tests switch on), no lock, no exception, no system call.

#include "Sons/SourceAmbiance.hpp"

#include "Sons/Bornes.hpp"
#include "Sons/Sons.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <tuple>

namespace Sons {

namespace {

constexpr std::int64_t jamais = std::numeric_limits<std::int64_t>::max();

/// Where each layer starts: layer 0 at its first frame, the others at a drawn frame, so that layers of
/// related lengths do not start in phase. Empty layers draw nothing.
std::vector<std::int64_t> positionsDeDepart(const std::vector<TamponPartage>& couches, Hasard& hasard)
{
    std::vector<std::int64_t> positions(couches.size(), 0);
    for (std::size_t i = 1; i < couches.size(); ++i) {
        const auto longueur = static_cast<std::uint64_t>(couches[i] ? couches[i]->longueur() : 0);
        if (longueur > 0) positions[i] = static_cast<std::int64_t>(hasard.suivant32() % longueur);
    }
    return positions;
}

/// A wait in seconds as whole frames, at least one (a wait that rounds to nothing, or is not a number, still
/// waits one frame; an absurdly long one waits forever).
std::int64_t attenteEnImages(double secondes) noexcept
{
    return enImages<std::int64_t>(secondes, frequence, 1, jamais);
}

} // namespace

// The members are initialised in declaration order: the layer positions draw from `hasard` before the
// scheduler's seed does.
SourceAmbiance::SourceAmbiance(const AmbianceChargee& ambiance, std::uint64_t graine)
    : SourceAmbiance(ambiance, Hasard(graine))
{}

SourceAmbiance::SourceAmbiance(const AmbianceChargee& ambiance, Hasard hasard)
    : couches_(ambiance.couches), positions_(positionsDeDepart(couches_, hasard)), ponctuels_(ambiance.ponctuels),
      tirage_(static_cast<std::int64_t>(ponctuels_.size()), ambiance.description.reglagesPonctuels,
              Hasard(hasard.next())),
      attente_(jamais)
{
    if (!ponctuels_.empty()) tirerProchain();
}

void SourceAmbiance::activerJournal()
{
    if (!journal_) journal_.emplace();
}

void SourceAmbiance::remplir(float* gauche, float* droite, std::size_t nombre) noexcept
{
    std::fill(gauche, gauche + nombre, 0.0f);
    std::fill(droite, droite + nombre, 0.0f);

    for (std::size_t c = 0; c < couches_.size(); ++c) {
        const TamponStereo* couche = couches_[c].get();
        const std::size_t longueur = couche ? couche->longueur() : 0;
        if (longueur == 0) continue;
        const float* sourceG = couche->gauche().data();
        const float* sourceD = couche->droite().data();
        auto position = static_cast<std::size_t>(positions_[c]);
        std::size_t fait = 0;
        while (fait < nombre) {
            const std::size_t m = std::min(longueur - position, nombre - fait);
            for (std::size_t j = 0; j < m; ++j) {
                gauche[fait + j] += sourceG[position + j];
                droite[fait + j] += sourceD[position + j];
            }
            fait += m;
            position += m;
            if (position == longueur) position = 0;
        }
        positions_[c] = static_cast<std::int64_t>(position);
    }

    if (ponctuels_.empty() || nombre == 0) return;

    // In segments, so that every start falls on its exact frame.
    const auto n = static_cast<std::int64_t>(nombre);
    std::int64_t decalage = 0;
    while (decalage < n) {
        const std::int64_t k = std::min(attente_, n - decalage);
        jouerLectures(gauche + decalage, droite + decalage, k);
        decalage += k;
        attente_ -= k;
        horloge_ += k;
        if (attente_ == 0) declencher();
    }
}

void SourceAmbiance::jouerLectures(float* gauche, float* droite, std::int64_t nombre) noexcept
{
    for (int i = nombreLectures_ - 1; i >= 0; --i) {
        Lecture& lecture = lectures_[static_cast<std::size_t>(i)];
        const TamponStereo* tampon = ponctuels_[static_cast<std::size_t>(lecture.tampon)].get();
        const auto longueur = static_cast<std::int64_t>(tampon ? tampon->longueur() : 0);
        const std::int64_t m = std::min(longueur - lecture.position, nombre);
        if (m > 0) {
            const float* sourceG = tampon->gauche().data() + lecture.position;
            const float* sourceD = tampon->droite().data() + lecture.position;
            for (std::int64_t j = 0; j < m; ++j) {
                gauche[j] += lecture.gainGauche * sourceG[j];
                droite[j] += lecture.gainDroite * sourceD[j];
            }
            lecture.position += m;
        }
        if (lecture.position >= longueur) {
            // Finished: close the gap, keeping the others in their order.
            for (int j = i + 1; j < nombreLectures_; ++j) {
                lectures_[static_cast<std::size_t>(j - 1)] = lectures_[static_cast<std::size_t>(j)];
            }
            --nombreLectures_;
        }
    }
}

void SourceAmbiance::declencher() noexcept
{
    if (prochain_ && nombreLectures_ < lecturesMaximales) {
        const TirageDesPonctuels::Tirage& t = *prochain_;
        Lecture& lecture = lectures_[static_cast<std::size_t>(nombreLectures_++)];
        lecture.tampon = t.index;
        lecture.position = 0;
        std::tie(lecture.gainGauche, lecture.gainDroite) = gainsPanoramique(t.gain, t.panoramique);
        if (journal_) journal_->push_back({horloge_, t.index, t.gain, t.panoramique});
    }
    tirerProchain();
}

std::pair<float, float> SourceAmbiance::gainsPanoramique(float gain, float panoramique) noexcept
{
    const double angle = static_cast<double>(panoramique + 1.0f) * std::numbers::pi / 4.0;
    return {gain * static_cast<float>(std::cos(angle) * std::numbers::sqrt2),
            gain * static_cast<float>(std::sin(angle) * std::numbers::sqrt2)};
}

void SourceAmbiance::tirerProchain() noexcept
{
    prochain_ = tirage_.tirer();
    attente_ = attenteEnImages(prochain_->attente);
}

} // namespace Sons
