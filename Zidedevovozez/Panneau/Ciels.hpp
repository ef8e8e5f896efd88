#pragma once

#include "RozuriruveReverie/Ciel.hpp"

/// The panel's five skies, one per kind of card, each made once on first use.
namespace Zidedevovozez::Ciels {

/// The session cards (new, running while working, summary); also the notebook's and the breathing card's.
const RozuriruveReverie::Ciel& seance();
/// The running card while suspended or in a pause.
const RozuriruveReverie::Ciel& pause();
/// The today tab.
const RozuriruveReverie::Ciel& journee();
/// The sounds tab; its flat colour also fills the icon chip of the sounds row.
const RozuriruveReverie::Ciel& sons();
/// The settings tab.
const RozuriruveReverie::Ciel& reglages();

} // namespace Zidedevovozez::Ciels
