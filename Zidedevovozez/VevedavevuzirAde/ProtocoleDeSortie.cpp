#include "Zidedevovozez/VevedavevuzirAde/ProtocoleDeSortie.hpp"

namespace Zidedevovozez {

ProtocoleDeSortie::ProtocoleDeSortie(Fondation::Planificateur& planificateur, Parties parties)
    : planificateur_(planificateur), parties_(std::move(parties))
{}

ProtocoleDeSortie::~ProtocoleDeSortie()
{
    securite_.annuler();
    vie_.finir();
}

void ProtocoleDeSortie::demander()
{
    if (enAttente_ || fini_) return;
    if (parties_.verificationEnCours()) {
        finirMaintenant(false);
        return;
    }
    if (extinction_) {
        finirMaintenant(true);
        return;
    }
    enAttente_ = true;
    // Both paths share one flag: the first to arrive takes the final step, the other finds it taken.
    auto fait = std::make_shared<bool>(false);
    const auto temoin = vie_.temoin();
    parties_.rentrerFenetres([this, temoin, fait] {
        temoin.pendant([&] {
            if (*fait) return;
            parties_.retirerCompagnon([this, temoin, fait] { temoin.pendant([&] { etapeFinale(fait); }); });
        });
    });
    securite_ =
        planificateur_.apres(delaiDeSecurite, [this, temoin, fait] { temoin.pendant([&] { etapeFinale(fait); }); });
}

void ProtocoleDeSortie::etapeFinale(const std::shared_ptr<bool>& fait)
{
    if (*fait) return;
    *fait = true;
    securite_.annuler();
    finirMaintenant(true);
}

void ProtocoleDeSortie::finirMaintenant(bool terminerLaSeance)
{
    enAttente_ = false;
    fini_ = true;
    // The end of the session writes the day file and starts the end shortcut before it returns: both are done
    // before the process is allowed to go.
    if (terminerLaSeance && parties_.enSeance()) parties_.terminer();
    parties_.reessayerJournal();
    parties_.viderPreferences();
    parties_.finir();
}

} // namespace Zidedevovozez
