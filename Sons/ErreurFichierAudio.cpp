/*
 * Composes the description at construction, from the members because the parameters have been
 * moved from; only `lecture` gives "lu".
 */
#include "Sons/ErreurFichierAudio.hpp"

namespace Sons {

ErreurFichierAudio::ErreurFichierAudio(Cas cas, std::string nom, std::string detail)
    : cas_(cas), nom_(std::move(nom)), detail_(std::move(detail))
{
    const char* verbe = cas_ == Cas::lecture ? "lu" : "écrit";
    description_ = "Le fichier « " + nom_ + " » ne peut pas être " + verbe + " : " + detail_ + ".";
}

} // namespace Sons
