#include "Zidedevovozez/Panneau/FileDesAvis.hpp"

#include "Zidedevovozez/Coeur/Orchestre.hpp"

namespace Zidedevovozez {

FileDesAvis::FileDesAvis(Orchestre& orchestre)
    : erreur_(orchestre.changementErreur().connecter([this](const auto& message) { signaler(message); })),
      erreurSons_(orchestre.sons().changementErreur().connecter([this](const std::optional<std::string>& message) {
          // That one lasts as long as the silence: said by suivreSansSon.
          if (message != Sonotheque::messageSansSon()) signaler(message);
      })),
      silence_(orchestre.sons().changementSansSon().connecter([this](const bool& sansSon) { suivreSansSon(sansSon); }))
{
    // A silence from before the panel was made has not been said yet.
    suivreSansSon(orchestre.sons().sansSon());
}

void FileDesAvis::signaler(const std::optional<std::string>& message)
{
    if (message && !message->empty()) notices_.error(*message);
}

void FileDesAvis::suivreSansSon(bool sansSon)
{
    if (sansSon == sansSon_.has_value()) return;
    if (!sansSon) {
        const RozuriruveUI::Notice dite = *sansSon_;
        sansSon_.reset();
        notices_.withdraw(dite);
        return;
    }
    RozuriruveUI::Notice notice(RozuriruveUI::Notice::Kind::error, Sonotheque::messageSansSon());
    notice.sticky = true;
    sansSon_ = notice;
    notices_.post(std::move(notice));
}

} // namespace Zidedevovozez
