#pragma once

#include "Plateforme/HorlogeImages.hpp"
#include "RozuriruveUI/Motion.hpp"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <algorithm>
#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace RozuriruveUI {

/// How a value type splits into the numbers that move independently.
template <class T> struct Composantes;

template <> struct Composantes<double>
{
    static constexpr std::size_t nombre = 1;
    static std::array<double, 1> lire(double v) { return {v}; }
    static double ecrire(const std::array<double, 1>& c) { return c[0]; }
};

template <> struct Composantes<QPointF>
{
    static constexpr std::size_t nombre = 2;
    static std::array<double, 2> lire(const QPointF& p) { return {p.x(), p.y()}; }
    static QPointF ecrire(const std::array<double, 2>& c) { return {c[0], c[1]}; }
};

template <> struct Composantes<QSizeF>
{
    static constexpr std::size_t nombre = 2;
    static std::array<double, 2> lire(const QSizeF& s) { return {s.width(), s.height()}; }
    static QSizeF ecrire(const std::array<double, 2>& c) { return {c[0], c[1]}; }
};

template <> struct Composantes<QRectF>
{
    static constexpr std::size_t nombre = 4;
    static std::array<double, 4> lire(const QRectF& r) { return {r.x(), r.y(), r.width(), r.height()}; }
    static QRectF ecrire(const std::array<double, 4>& c) { return {c[0], c[1], c[2], c[3]}; }
};

template <> struct Composantes<QColor>
{
    static constexpr std::size_t nombre = 4;
    static std::array<double, 4> lire(const QColor& c) { return {c.redF(), c.greenF(), c.blueF(), c.alphaF()}; }
    static QColor ecrire(const std::array<double, 4>& c)
    {
        auto borne = [](double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); };
        return QColor::fromRgbF(borne(c[0]), borne(c[1]), borne(c[2]), borne(c[3]));
    }
};

/// A value that moves to its targets on a frame clock: what every animated component of the interface holds.
///
/// `animer` sets a new target; a spring keeps the velocity the value had, a curve starts from where the value
/// stands. The value is stepped at each frame of the clock (the clock is listened to only while it moves) and
/// `surChangement` is called after each step. Every completion given to `animer` runs exactly once: when the value
/// comes to rest at its last target, or when `fixer` puts it somewhere at once. Main thread only.
template <class T> class Animated
{
public:
    Animated(Plateforme::HorlogeImages& horloge, T initial) : horloge_(horloge), valeur_(initial), cible_(initial) {}
    Animated(const Animated&) = delete;
    Animated& operator=(const Animated&) = delete;

    const T& valeur() const { return valeur_; }
    const T& cible() const { return cible_; }
    bool enMouvement() const { return images_.estConnectee(); }

    /// Moves towards `cible` along `animation`; `fini` runs once the value rests. A curve of length 0 (reduce
    /// motion's instant fades) puts the value there at once.
    void animer(T cible, const Animation& animation, std::function<void()> fini = {})
    {
        if (fini) finis_.push_back(std::move(fini));
        if (animation.genre == Animation::Genre::courbe && !(animation.duree > 0)) {
            fixer(cible);
            return;
        }
        const double maintenant = horloge_.maintenant();
        const auto vitesses = vitessesA(maintenant);
        depart_ = Composantes<T>::lire(valeur_);
        vitesses_ = vitesses;
        debut_ = maintenant;
        cible_ = cible;
        animation_ = animation;
        if (!images_.estConnectee()) images_ = horloge_.chaqueImage([this](double t) { avancer(t); });
    }

    /// Puts the value at `valeur` at once, stopping any movement; pending completions run.
    void fixer(T valeur)
    {
        images_.deconnecter();
        valeur_ = valeur;
        cible_ = valeur;
        vitesses_ = {};
        if (surChangement) surChangement();
        terminer();
    }

    std::function<void()> surChangement;

private:
    using Tableau = std::array<double, Composantes<T>::nombre>;

    /// The velocities of the movement under way at `t` (zero at rest).
    Tableau vitessesA(double t) const
    {
        Tableau v{};
        if (!images_.estConnectee()) return v;
        const Tableau cibles = Composantes<T>::lire(cible_);
        for (std::size_t i = 0; i < v.size(); ++i)
            v[i] = etape(animation_, depart_[i], vitesses_[i], cibles[i], t - debut_).vitesse;
        return v;
    }

    void avancer(double t)
    {
        const Tableau cibles = Composantes<T>::lire(cible_);
        Tableau valeurs{};
        bool auRepos = true;
        for (std::size_t i = 0; i < valeurs.size(); ++i) {
            const Etape e = etape(animation_, depart_[i], vitesses_[i], cibles[i], t - debut_);
            valeurs[i] = e.valeur;
            auRepos = auRepos && e.auRepos;
        }
        if (auRepos) {
            images_.deconnecter();
            valeur_ = cible_;
        } else {
            valeur_ = Composantes<T>::ecrire(valeurs);
        }
        if (surChangement) surChangement();
        if (auRepos) terminer();
    }

    void terminer()
    {
        // Completions may start new movements (and add completions): run the ones pending now, once each.
        auto finis = std::exchange(finis_, {});
        for (auto& fini : finis)
            fini();
    }

    Plateforme::HorlogeImages& horloge_;
    T valeur_;
    T cible_;
    Animation animation_;
    Tableau depart_{};
    Tableau vitesses_{};
    double debut_ = 0;
    Fondation::Connexion images_;
    std::vector<std::function<void()>> finis_;
};

} // namespace RozuriruveUI
