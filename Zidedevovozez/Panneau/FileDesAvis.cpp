#include "Zidedevovozez/Panneau/FileDesAvis.hpp"

#include "Zidedevovozez/Coeur/Orchestre.hpp"

namespace Zidedevovozez {

FileDesAvis::FileDesAvis(Orchestre& orchestre)
    : erreur_(orchestre.changementErreur().connecter([this](const auto& message) { signaler(message); })),
      erreurSons_(orchestre.sons().changementErreur().connecter([this](const auto& message) { signaler(message); }))
{}

void FileDesAvis::signaler(const std::optional<std::string>& message)
{
    if (message && !message->empty()) notices_.error(*message);
}

} // namespace Zidedevovozez
