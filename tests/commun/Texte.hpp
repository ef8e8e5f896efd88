#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

/// Text files and lines, as the tests read what a program wrote.
namespace Essai {

/// The whole file; empty when it cannot be read.
inline std::string lireTexte(const std::filesystem::path& chemin)
{
    std::ifstream f(chemin, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

/// The lines of `texte`, without their line feeds.
inline std::vector<std::string> lignes(const std::string& texte)
{
    std::vector<std::string> l;
    std::istringstream flux(texte);
    for (std::string ligne; std::getline(flux, ligne);)
        l.push_back(ligne);
    return l;
}

} // namespace Essai
