#pragma once

#include "Fondation/Geometrie.hpp"
#include "Plateforme/Ecrans.hpp"
#include "Zidedevovozez/Coeur/Preferences.hpp"

#include <optional>
#include <vector>

/// The notch of the first screen and the wing beside it: the geometry every floating window is placed by, read
/// afresh from the screens at each call (a change of screens or of the bar's height counts at the next call).
/// Screen points, origin bottom-left, y up. The first screen of the list is the primary one, where the desktop's
/// bar is; a notch only ever lives there.
namespace Zidedevovozez::Encoche {

/// How far the wing reaches back behind the notch, and its width.
inline constexpr double retraitAile = 16;
inline constexpr double largeurAile = 69;
/// The part of the wing right of the notch, where the pours aim.
inline constexpr double largeurCible = 46;

/// The width of the first screen's notch: its frame's width less the two top areas beside the notch; 0 without
/// screens or when the first screen has no notch (no top inset, or a top area missing).
double largeur(const std::vector<Plateforme::Ecran>& ecrans);

/// The wing's rectangle: from 16 points inside the notch's right edge, 69 wide, as high as the bar, at the top of
/// the first screen. None without screens or when the first screen has no top inset or no right top area.
std::optional<Fondation::Rectangle> cadreAile(const std::vector<Plateforme::Ecran>& ecrans);

/// The notch itself: between the two top areas, at the top of the first screen, as high as its top inset; none
/// when the notch width is 0.
std::optional<Fondation::Rectangle> rectangle(const std::vector<Plateforme::Ecran>& ecrans);

/// The one rule of where the mascot lives: in the notch when the placement is not `fenetre` and the first
/// screen has a notch; everywhere else (the default on a desktop without one) in its window.
bool mode(Preferences::Emplacement emplacement, const std::vector<Plateforme::Ecran>& ecrans);

/// What a pour aims at in notch mode: the part of the wing right of the notch.
Fondation::Rectangle cible(const Fondation::Rectangle& aile);

} // namespace Zidedevovozez::Encoche
