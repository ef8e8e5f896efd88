#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Essai {

/// A process in a generated /proc: `<racine>/<pid>/comm` and one link per open file in `<racine>/<pid>/fd`,
/// numbered from 0 (the links need not lead anywhere: only their text is read).
inline void ajouterProcessus(const std::filesystem::path& racine, int pid, const std::string& commande,
                             const std::vector<std::string>& fichiersOuverts)
{
    const auto dossier = racine / std::to_string(pid);
    std::filesystem::create_directories(dossier / "fd");
    std::ofstream(dossier / "comm") << commande << '\n';
    for (std::size_t i = 0; i < fichiersOuverts.size(); ++i)
        std::filesystem::create_symlink(fichiersOuverts[i], dossier / "fd" / std::to_string(i));
}

/// The files an ordinary desktop process holds open: a terminal, sockets, pipes, libraries, an inotify.
inline std::vector<std::string> fichiersOrdinaires(std::size_t nombre)
{
    static const std::vector<std::string> modeles{"/dev/null",
                                                  "/dev/pts/3",
                                                  "socket:[48213]",
                                                  "pipe:[91234]",
                                                  "anon_inode:inotify",
                                                  "/usr/lib/x86_64-linux-gnu/libc.so.6",
                                                  "/home/utilisateur/.cache/fichier.db",
                                                  "/dev/dri/renderD128"};
    std::vector<std::string> fichiers;
    for (std::size_t i = 0; i < nombre; ++i)
        fichiers.push_back(modeles[i % modeles.size()]);
    return fichiers;
}

} // namespace Essai
