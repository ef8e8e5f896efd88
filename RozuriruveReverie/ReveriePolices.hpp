#pragma once

#include <QFont>
#include <string>
#include <vector>

/// The sky layer's fonts: "Instrument Sans" (static faces at 400, 500 and 600; another weight takes the nearest)
/// and the serif "Instrument Serif". No letter spacing is applied here.
namespace RozuriruveReverie::ReveriePolices {

/// Registers the ".ttf" files of the bundle's "Polices" folder for this process (nothing when there are none).
/// Stops the process when the layer's bundle is missing. Call once at start-up, after the kit's fonts.
void inscrire();
/// Another name for `inscrire`.
inline void enregistrer()
{
    inscrire();
}

/// "Instrument Sans" at `taille` points and `poids` on the weight axis, built once per pair and cached (safe
/// from any thread).
QFont sansReverie(double taille, double poids);
/// Another name for `sansReverie`.
inline QFont sans(double taille, double poids)
{
    return sansReverie(taille, poids);
}
/// The serif face "InstrumentSerif-Regular" at `taille` points (not cached).
QFont serifReverie(double taille);

/// The keys of the sans fonts built so far ("13.0-500.0"…).
std::vector<std::string> clesDuCache();

} // namespace RozuriruveReverie::ReveriePolices
