/*
 * Runs a Python script as a child process that plays the requested services, and reads the log it
 * leaves. The constructor turns roles and options into a command line, then blocks until the
 * script prints its ready line or the limit passes. `evenements` parses the log file at each call
 * and `nombre` counts over it, so both depend on the file alone and still work after `arreter`.
 */
#include "e2e/support/ServiceFactice.hpp"

#include "commun/Texte.hpp"

#include <sstream>

namespace Essai {

namespace {

const std::filesystem::path programme = std::filesystem::path(ZDZ_SOURCE_DIR) / "tests/commun/bus/service-factice.py";

/// How long a fake may take to own its names: the interpreter and its modules loaded on a busy machine.
constexpr double limitePret = 10;

const char* nomDe(ServiceFactice::Maniere maniere)
{
    switch (maniere) {
    case ServiceFactice::Maniere::ok:
        return "ok";
    case ServiceFactice::Maniere::erreur:
        return "erreur";
    case ServiceFactice::Maniere::lent:
        return "lent";
    case ServiceFactice::Maniere::muet:
        return "muet";
    }
    return "ok";
}

std::string texte(double secondes)
{
    // A stream writes 5.5 as "5.5", where std::to_string would give "5.500000".
    std::ostringstream texte;
    texte << secondes;
    return texte.str();
}

} // namespace

ServiceFactice::ServiceFactice(const std::string& adresse, const std::vector<std::string>& roles,
                               std::filesystem::path journal, const Options& options)
    : journal_(std::move(journal))
{
    std::string listeRoles;
    // Roles "logind" and "barre" become "logind,barre", a single argument.
    for (const auto& role : roles)
        listeRoles += (listeRoles.empty() ? "" : ",") + role;
    // The system's interpreter, where Debian puts dbus-python and PyGObject, rather than one earlier in PATH.
    std::vector<std::string> ligne{"/usr/bin/python3", programme.string(),   "--adresse", adresse,
                                   "--roles",          listeRoles,           "--maniere", nomDe(options.maniere),
                                   "--delai",          texte(options.delai), "--journal", journal_.string()};
    if (options.activer) ligne.emplace_back("--activer");
    // Added last, so the caller's extra options follow all those set above.
    ligne.insert(ligne.end(), options.autres.begin(), options.autres.end());
    processus_ =
        std::make_unique<Processus>(ligne, std::map<std::string, std::string>{}, journal_.string() + ".erreurs");
    // Anything other than exactly this line, or no line in time, leaves `pret_` false without
    // throwing; the caller has to check `estPret`.
    pret_ = processus_->lireLigne(limitePret) == std::optional<std::string>("pret");
}

bool ServiceFactice::disponible()
{
    return executer({"/usr/bin/python3", "-c", "import dbus, gi.repository.GLib"}, {}, 10);
}

void ServiceFactice::arreter()
{
    if (processus_) processus_->arreter();
}

std::vector<ServiceFactice::Evenement> ServiceFactice::evenements() const
{
    std::vector<Evenement> liste;
    for (const auto& ligne : lignes(lireTexte(journal_))) {
        std::istringstream champs(ligne);
        Evenement evenement;
        std::string chemin;
        // All five fields must be there for a line to count: the path is read, then dropped, so a
        // line cut short before it is skipped.
        if (champs >> evenement.instant >> evenement.quoi >> evenement.membre >> evenement.interface >> chemin)
            liste.push_back(std::move(evenement));
    }
    return liste;
}

std::size_t ServiceFactice::nombre(const std::string& quoi, const std::string& membre) const
{
    std::size_t n = 0;
    // Reads the whole log again, so two successive counts can differ while the service runs.
    for (const auto& evenement : evenements())
        if (evenement.quoi == quoi && evenement.membre == membre) ++n;
    return n;
}

} // namespace Essai
