// A stand-in for the application's start, for the tests that need real processes:
//   instance-essai SOCKET MESSAGE DELAI
// It holds the one instance or hands MESSAGE over to it, says which on standard output ("principale",
// "transmis", "sans-reponse", "refusee", "impossible", "occupee", "hors-seance"), and, as the primary, says each
// message received ("reçu MESSAGE") and each termination signal ("signal N") until a signal ends it with status 0.
// The primary has no session: it answers "ouvrir-carnet" as the application does then.
#include "Plateforme/InstanceUnique.hpp"
#include "Plateforme/SignauxUnix.hpp"

#include <QCoreApplication>
#include <iostream>
#include <string>

using Plateforme::InstanceUnique;

namespace {

const char* nom(InstanceUnique::Issue issue)
{
    switch (issue) {
    case InstanceUnique::Issue::principale:
        return "principale";
    case InstanceUnique::Issue::transmis:
        return "transmis";
    case InstanceUnique::Issue::sansReponse:
        return "sans-reponse";
    case InstanceUnique::Issue::refusee:
        return "refusee";
    case InstanceUnique::Issue::impossible:
        return "impossible";
    case InstanceUnique::Issue::occupee:
        return "occupee";
    case InstanceUnique::Issue::horsSeance:
        return "hors-seance";
    }
    return "?";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage : instance-essai SOCKET MESSAGE DELAI\n";
        return 2;
    }
    QCoreApplication application(argc, argv);
    const auto message = Fondation::lireCas<Plateforme::MessageInstance>(argv[2]);
    if (!message) return 2;
    Plateforme::SignauxUnix signaux;
    InstanceUnique instance(argv[1], std::stod(argv[3]));
    const auto resultat = instance.etablir(*message);
    std::cout << nom(resultat.issue) << std::endl;
    if (!resultat.message.empty()) std::cerr << resultat.message << std::endl;
    if (resultat.issue != InstanceUnique::Issue::principale)
        return resultat.issue == InstanceUnique::Issue::transmis ? 0 : 1;
    instance.definirTraitement([](Plateforme::MessageInstance recu) {
        std::cout << "reçu " << Plateforme::texte(recu) << std::endl;
        return recu == Plateforme::MessageInstance::ouvrirCarnet ? Plateforme::ReponseInstance::horsSeance
                                                                 : Plateforme::ReponseInstance::fait;
    });
    auto arret = signaux.recu.connecter([](int numero) {
        std::cout << "signal " << numero << std::endl;
        QCoreApplication::quit();
    });
    return application.exec();
}
