#pragma once

#include "Plateforme/Apparence.hpp"
#include "Plateforme/Pointeur.hpp"
#include "RozuriruveUI/Environnement.hpp"
#include "RozuriruveUI/HorlogesManuelles.hpp"

#include <QColor>
#include <QImage>
#include <QRect>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>

class QWidget;

namespace Essai {

/// A pointer that stays where the test puts it.
class PointeurFixe : public Plateforme::Pointeur
{
public:
    Fondation::Point position() const override { return position_; }
    Fondation::Point position_{0, 0};
};

/// Uniform draws in [0, 1) from a seeded generator: the same sequence at every run.
std::function<double()> aleatoireGraine(std::uint64_t graine);

/// The most frequent colour of `image` inside `zone` (not premultiplied), and how opaque the most opaque pixel
/// there is.
QColor couleurDominante(const QImage& image, const QRect& zone);
double alphaMaximal(const QImage& image, const QRect& zone);

/// The pointer comes onto `widget` (at its centre), or leaves it, as Qt tells a widget.
void entrer(QWidget& widget);
void sortir(QWidget& widget);

/// What the kit's widget tests share: its fonts registered, manual clocks and an appearance of their own.
class TestKit : public ::testing::Test
{
protected:
    static void SetUpTestSuite();

    RozuriruveUI::Environnement environnement() { return horloges_.environnement(apparence_); }
    /// Moves the scheduler and the frame clock forward together.
    void avancer(double secondes) { horloges_.avancer(secondes); }

    RozuriruveUI::HorlogesManuelles horloges_;
    Plateforme::Apparence apparence_;
};

} // namespace Essai
